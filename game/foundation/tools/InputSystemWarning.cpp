/*
 * Registers the component type so that scene data can name it.
 */
#include "game/foundation/tools/InputSystemWarning.h"

#include "engine/data/ComponentRegistry.h"

namespace MainGame {

VL_COMPONENT(InputSystemWarning);

}  // namespace MainGame
