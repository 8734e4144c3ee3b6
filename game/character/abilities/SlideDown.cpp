/*
 * Holds a character in a lowered, turning slide for as long as the action record's slide flag is
 * set. SetState writes that flag, ReadyToRun starts on it and UpdateAbility stops once it is
 * cleared. The slide direction is set separately and read afresh on every update, so it can change
 * mid-slide. isDone is cleared at the start and raised at the stop.
 */
#include "game/character/abilities/SlideDown.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(SlideDown, fields.Base<AbstractAbility>()
                            .Add("capsuleHeightWhileSliding", &SlideDown::capsuleHeightWhileSliding)
                            .Add("rotationSpeed", &SlideDown::rotationSpeed)
                            .Add("styleSlide", &SlideDown::styleSlide));

namespace {
constexpr float kShortestDirection = 1e-5f;  // metres; a direction this short or shorter is none
constexpr float kSlideFade = 0.1f;           // seconds of cross-fade into the slide
}  // namespace

void SlideDown::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
}

void SlideDown::SetSlideDirection(vl::Vector3 dir) {
    // The length test keeps a near-zero vector from being scaled up into a meaningless heading.
    _slideDirection = dir.magnitude() > kShortestDirection ? dir.normalized() : vl::Vector3::zero;
}

bool SlideDown::GetState() const { return _action && _action->slide; }

void SlideDown::SetState(bool on, std::int32_t style) {
    // The style is stored even without a record, and is read only when a slide starts, so changing
    // it mid-slide does not switch the animation.
    styleSlide = style;
    if (_action) _action->slide = on;
}

bool SlideDown::ReadyToRun() { return _action && _action->slide; }

void SlideDown::OnStartAbility() {
    isDone = false;
    SetAnimationState(styleSlide == 1 ? kSecondSlideState : kSlideState, kSlideFade);
    // Only the height changes; the current radius is passed back in. OnStopAbility resets the
    // size.
    if (_capsule) _capsule->SetCapsuleSize(capsuleHeightWhileSliding, _capsule->GetCapsuleRadius());
    if (_mover) _mover->StopMovement();
}

void SlideDown::UpdateAbility() {
    if (!_action) return;
    if (!_action->slide) {
        StopAbility();
        // If the stop took effect, the rest is skipped so that an ended slide no longer turns or
        // moves the character.
        if (!IsAbilityRunning()) return;
    }
    // LookRotation of a zero direction is the identity, which is where a zero slide direction turns.
    const vl::Quaternion target = vl::Quaternion::LookRotation(_slideDirection, vl::Vector3::up);
    // Each frame covers a share of the remaining turn, so it eases out: at speed 10 and a 0.02 s
    // frame, a fifth of what is left.
    transform()->set_rotation(
        vl::Quaternion::Slerp(transform()->rotation(), target, rotationSpeed * vl::Time::deltaTime()));
    if (_mover) _mover->Move(vl::Vector2::zero, 0.f, true);
}

void SlideDown::OnStopAbility() {
    isDone = true;
    if (_capsule) _capsule->ResetCapsuleSize();
}

}  // namespace Tarvick::Abilities
