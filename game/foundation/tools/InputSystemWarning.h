#pragma once
// A component the game's scenes carry without behaviour: all of its hooks are empty, so it overrides
// none (a component that overrides no per-frame hook costs nothing per frame).
#include "engine/core/Component.h"

namespace MainGame {

class InputSystemWarning final : public vl::Component {};

}  // namespace MainGame
