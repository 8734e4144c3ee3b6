/*
 * Registers ItemEquipper with the component registry, declaring no fields.
 */
#include "game/foundation/player/ItemEquipper.h"

#include "engine/data/ComponentRegistry.h"

namespace MainGame {

VL_COMPONENT(ItemEquipper);

}  // namespace MainGame
