/*
 * Registers Balo as a component, including its GameUnit base's fields.
 */
#include "game/foundation/outfits/Balo.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Balo, fields.Base<GameUnit>());
