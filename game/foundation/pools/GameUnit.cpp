/*
 * Registers the pool type of a unit as editable data.
 */
#include "game/foundation/pools/GameUnit.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(GameUnit, fields.Add("poolType", &GameUnit::poolType));
