/*
 * Registers Trail with the component registry under GameUnit's fields, adding none.
 */
#include "game/foundation/outfits/Trail.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Trail, fields.Base<GameUnit>());
