#pragma once
// The climbing state machine: while the ledge climbing ability holds a ledge, the current state decides
// what each intent (idle tick, climb up, drop, hop, corner out, corner in) does. An intent a state does not
// handle is ignored. The context holds the states and the copies of the ability's values the states read;
// the ability refreshes those copies (ClimbAbility::UpdateContextVars).
#include <string>

#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"

namespace vl {
class Animator;
class Collider;
class Transform;
}  // namespace vl

namespace Tarvick::Abilities {
class ClimbAbility;
}

namespace Tarvick::Climbing {

class ClimbIK;
class ClimbStateContext;

class ClimbStateBase {
public:
    virtual ~ClimbStateBase() = default;
    virtual void Idle(ClimbStateContext&) {}
    virtual void ClimbUp(ClimbStateContext&) {}
    virtual void Drop(ClimbStateContext&) {}
    virtual void Jump(ClimbStateContext&) {}
    virtual void CornerOut(ClimbStateContext&) {}
    virtual void CornerIn(ClimbStateContext&) {}
    virtual void EnterState(ClimbStateContext& context) = 0;
    virtual void ExitState(ClimbStateContext& context) = 0;
};

// Hanging still (or shuffling: the idle animation is a blend on "Horizontal").
class ClimbIdleState : public ClimbStateBase {
public:
    // The ability asks for an inner corner every frame, which leaves and re-enters idle when none is
    // taken; the animation restarts only after the state has been left for longer than this (seconds).
    static constexpr float kRestartAfter = 0.1f;

    void EnterState(ClimbStateContext& context) override;
    void ExitState(ClimbStateContext& context) override;

    std::string climbIdleState = "Climb.Brace Idle";  // animator state of hanging idle
    float _exitTime = 0.f;                            // game time the state was last left
    bool _everLeft = false;                           // the first entry always plays the animation
};

class ClimbStateContext {
public:
    ClimbStateBase* CurrentClimbState() const { return _current; }
    // Exits the current state (if any), makes `newState` current and enters it; setting the current state
    // again exits and re-enters it. A state may set another from its enter or exit: the latest call wins.
    void SetState(ClimbStateBase& newState);

    ClimbIdleState Idle;

    // Copies refreshed by the ability.
    vl::Animator* animator = nullptr;
    vl::Transform* transform = nullptr;
    vl::Transform* grabReference = nullptr;
    vl::Collider* currentCollider = nullptr;
    vl::RaycastHit horizontalHit;
    vl::RaycastHit topHit;
    vl::Vector2 input;
    Abilities::ClimbAbility* climb = nullptr;
    ClimbIK* ik = nullptr;

private:
    ClimbStateBase* _current = nullptr;
};

}  // namespace Tarvick::Climbing
