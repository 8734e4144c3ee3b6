#include "game/character/climbing/ClimbStateContext.h"

#include "engine/core/Time.h"
#include "game/character/abilities/ClimbAbility.h"

namespace Tarvick::Climbing {

void ClimbStateContext::SetState(ClimbStateBase& newState) {
    ClimbStateBase* previous = _current;
    // Current before the exit runs, so a state set from inside the exit or the enter is not overwritten
    // by this call afterwards.
    _current = &newState;
    if (previous) previous->ExitState(*this);
    if (_current == &newState) newState.EnterState(*this);
}

void ClimbIdleState::EnterState(ClimbStateContext& context) {
    if (_everLeft && vl::Time::time() - _exitTime <= kRestartAfter) return;
    if (context.climb) context.climb->SetAnimationState(climbIdleState, 0.1f);
}

void ClimbIdleState::ExitState(ClimbStateContext&) {
    _exitTime = vl::Time::time();
    _everLeft = true;
}

}  // namespace Tarvick::Climbing
