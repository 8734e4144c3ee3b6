/*
 * Registers the component type so that data can name it.
 */
#include "game/foundation/tools/TestScript.h"

#include "engine/data/ComponentRegistry.h"

namespace MainGame {

VL_COMPONENT(TestScript);

}  // namespace MainGame
