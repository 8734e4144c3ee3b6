/*
 * Registers Character as a component, with no data-set fields.
 */
#include "game/foundation/outfits/Character.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Character);
