/*
 * Registers the trigger's three protected fields by name; the getters that read them are inline in
 * the header.
 */
#include "game/character/climbing/WallRunTrigger.h"

namespace Tarvick::Climbing {

VL_COMPONENT(WallRunTrigger, fields.Add("wallContact", &WallRunTrigger::wallContact)
                                 .Add("wallMovementDirection", &WallRunTrigger::wallMovementDirection)
                                 .Add("isRightMove", &WallRunTrigger::isRightMove));

}  // namespace Tarvick::Climbing
