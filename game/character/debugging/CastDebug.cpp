/*
 * Registers CastDebug as a component, with no editor-set fields listed.
 */
#include "game/character/debugging/CastDebug.h"

namespace Tarvick::Debugging {

VL_COMPONENT(CastDebug);

}  // namespace Tarvick::Debugging
