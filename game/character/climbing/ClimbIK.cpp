/*
 * Four blend weights are eased here: the global one, one for each hand and their speeds. Callers
 * only set a target and a speed; Update then moves the weights by frame time. A hand weight of 0
 * means the ledge and 1 means the hop target, whose position is stored in a separate object. Each
 * speed is worked out from the distance still to go at the moment of the call, so a blend takes
 * the same time from wherever it begins.
 */
#include "game/character/climbing/ClimbIK.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/abilities/ClimbAbility.h"

namespace Tarvick::Climbing {

VL_COMPONENT(ClimbIK, fields.Add("handIKOffset", &ClimbIK::handIKOffset)
                          .Add("handIKRotation", &ClimbIK::handIKRotation)
                          .Add("footOffset", &ClimbIK::footOffset)
                          .Add("applyIK", &ClimbIK::applyIK));

void ClimbIK::Awake() {
    _animator = GetComponent<vl::Animator>();
    _climbAbility = GetComponent<Abilities::ClimbAbility>();
    // The container has to exist before the Child calls below, since Child parents each new object
    // to _effectors.
    vl::GameObject* container = vl::GameObject::Create("Climb IK Effectos", transform());
    container->transform()->set_localPosition(vl::Vector3::zero);
    container->transform()->set_localRotation(vl::Quaternion::identity);
    _effectors = container->transform();
    _leftHandEffector = Child("Left Hand IK - Effector");
    _rightHandEffector = Child("Right Hand IK - Effector");
    _leftHandJumpEffector = Child("Left Hand IK For Climb Jump - Effector");
    _rightHandJumpEffector = Child("Right Hand IK For Climb Jump - Effector");
    _currentLeftHand = Child("Current Left Hand IK");
    _currentRightHand = Child("Current Right Hand IK");
    _rightFootEffector = Child("Right Foot IK Effector");
    _leftFootEffector = Child("Left Foot IK Effector");
    // Created without a parent, so a hop target keeps its place in the world while the character
    // moves away from it.
    _leftHandJumpTarget = vl::GameObject::Create("LH Jump IK Target")->transform();
    _rightHandJumpTarget = vl::GameObject::Create("RH Jump IK Target")->transform();
}

void ClimbIK::Start() {
    // The ability may come after the IK in component order.
    if (!_climbAbility) _climbAbility = GetComponent<Abilities::ClimbAbility>();
    if (!_animator) _animator = GetComponent<vl::Animator>();
}

vl::Transform* ClimbIK::Child(const char* name) {
    vl::GameObject* child = vl::GameObject::Create(name, _effectors.get());
    child->transform()->set_localPosition(vl::Vector3::zero);
    child->transform()->set_localRotation(vl::Quaternion::identity);
    return child->transform();
}

// Lands exactly on the target instead of passing it: from 0.95 toward 1 with a step of 0.08 the
// result is 1, while from 0.5 with a step of 0.2 it is 0.7. The step must not be negative, as the
// direction comes from comparing the two values.
void ClimbIK::MoveToward(float& value, float target, float step) {
    if (value == target) return;
    value = std::abs(target - value) <= step ? target : value + (target > value ? step : -step);
}

void ClimbIK::Update() {
    const float dt = vl::Time::deltaTime();
    MoveToward(_weightIK, _weightTarget, _weightStep * dt);
    MoveToward(_leftHandIKWeight, _lhTargetWeight, _lhStep * dt);
    MoveToward(_rightHandIKWeight, _rhTargetWeight, _rhStep * dt);
}

void ClimbIK::RunIK() {
    _weightTarget = 1.f;
    // A climb that starts while the weight is still falling continues from there: at 0.4 the speed
    // is 0.6 / 0.12 = 5 per second, which again takes the full kRiseTime.
    _weightStep = (1.f - _weightIK) / kRiseTime;
    _lhTargetWeight = 0.f;
    _rhTargetWeight = 0.f;
    _lhStep = std::abs(_leftHandIKWeight) / kHandTime;
    _rhStep = std::abs(_rightHandIKWeight) / kHandTime;
}

// Hand targets are left alone, so a hand blend under way carries on while the global weight falls.
void ClimbIK::StopIK() {
    _weightTarget = 0.f;
    _weightStep = _weightIK / kRiseTime;
}

// The position is written before the hand starts to blend toward it. The weight goes to 1 even if
// the target object no longer exists.
void ClimbIK::SetLeftHandJumpEffector(const vl::Vector3& position) {
    if (vl::Transform* target = _leftHandJumpTarget.get()) target->set_position(position);
    _lhTargetWeight = 1.f;
    _lhStep = std::abs(1.f - _leftHandIKWeight) / kHandTime;
}

void ClimbIK::SetRightHandJumpEffector(const vl::Vector3& position) {
    if (vl::Transform* target = _rightHandJumpTarget.get()) target->set_position(position);
    _rhTargetWeight = 1.f;
    _rhStep = std::abs(1.f - _rightHandIKWeight) / kHandTime;
}

// Call this once per change. A repeated call recomputes the speed from the shorter distance left,
// so calling it every frame would slow the hand down as it nears its target. It chooses only the
// weight; the hop position stays the one last set.
void ClimbIK::SetLeftHandIKTarget(TargetHandIK target) {
    _lhTargetWeight = target == TargetHandIK::OnJump ? 1.f : 0.f;
    _lhStep = std::abs(_leftHandIKWeight - _lhTargetWeight) / kHandTime;
}

void ClimbIK::SetRightHandIKTarget(TargetHandIK target) {
    _rhTargetWeight = target == TargetHandIK::OnJump ? 1.f : 0.f;
    _rhStep = std::abs(_rightHandIKWeight - _rhTargetWeight) / kHandTime;
}

void ClimbIK::UpdateIKReferences(const vl::RaycastHit& horizontalHit, vl::LayerMask climbMask,
                                 vl::LayerMask footMask) {
    _currentHorizontalHit = horizontalHit;
    _climbMask = climbMask;
    _footMask = footMask;
}

}  // namespace Tarvick::Climbing
