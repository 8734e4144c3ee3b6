/*
 * Registers Pet with the component registry under GameUnit's fields, adding none.
 */
#include "game/foundation/outfits/Pet.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Pet, fields.Base<GameUnit>());
