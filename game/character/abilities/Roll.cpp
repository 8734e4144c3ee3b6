/*
 * Rolls the character along one direction fixed at the start, at a speed limited by the ground
 * ahead. ReadyToRun turns a hard landing or a finished slide into an ordinary roll request,
 * OnStartAbility chooses the direction and then probes along it, and UpdateAbility repeats the
 * same move until the clip has finished.
 */
#include "game/character/abilities/Roll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/character/abilities/AirControlAbility.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Roll, fields.Base<AbstractAbility>()
                       .Add("rollSpeed", &Roll::rollSpeed)
                       .Add("rollSpeedCurrent", &Roll::rollSpeedCurrent)
                       .Add("capsuleHeightOnRoll", &Roll::capsuleHeightOnRoll)
                       .Add("stepWarning", &Roll::stepWarning));

namespace {

constexpr const char* kRollState = "Roll";
constexpr float kRollFade = 0.25f;    // seconds of cross-fade into the roll
constexpr float kZeroStick = 1e-10f;  // squared stick length that counts as released
constexpr float kProbesPerMetre = 1.f / Roll::kProbeStep;

}  // namespace

void Roll::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    if (vl::Camera* camera = vl::Camera::main()) _camera = camera->gameObject();
}

void Roll::Start() {
    AbstractAbility::Start();
    _air = GetComponent<AirControlAbility>();
    _slide = GetComponent<ISlideDone>();
}

float Roll::CameraYaw() {
    // Looks again whenever no camera is held, so a main camera that appears after Awake is still
    // found.
    if (!_camera) {
        if (vl::Camera* camera = vl::Camera::main()) _camera = camera->gameObject();
    }
    vl::GameObject* camera = _camera.get();
    return camera ? camera->transform()->eulerAngles().y : 0.f;
}

bool Roll::ReadyToRun() {
    if (!_mover || !_action) return false;
    if (AirControlAbility* air = _air.get(); air && air->HardLanding()) {
        air->ClearHardLanding();
        _action->roll = true;
    }
    // A slide that finishes in the air keeps its flag until a later call on the ground, whereas
    // the hard landing above is cleared whether grounded or not.
    const bool grounded = _mover->IsGrounded();
    if (_slide && grounded && _slide->IsSlideDone()) {
        _slide->ClearSlideDone();
        _action->roll = true;
    }
    return _action->roll && grounded;
}

void Roll::OnStartAbility() {
    rollSpeedCurrent = rollSpeed;
    SetAnimationState(kRollState, kRollFade);
    if (_capsule) _capsule->SetCapsuleSize(capsuleHeightOnRoll, _capsule->GetCapsuleRadius());

    vl::Transform* body = transform();
    _rollDirection = body->forward();
    _targetRotation = body->eulerAngles().y;
    if (_action && _action->move.sqrMagnitude() >= kZeroStick) {
        // With x first, atan2 measures from straight ahead toward the right: stick (1, 0) gives 90
        // degrees, and a camera yaw of 30 makes it 120.
        _targetRotation = std::atan2(_action->move.x, _action->move.y) * vl::Mathf::Rad2Deg + CameraYaw();
        _rollDirection = vl::Quaternion::Euler(0.f, _targetRotation, 0.f) * vl::Vector3::forward;
    }
    _rollDirection = _rollDirection.normalized();

    // The probed metres become metres per second, so the limit holds for a roll of up to one
    // second.
    rollSpeedCurrent = SafeRollDistance(_rollDirection, rollSpeed);
}

float Roll::SafeRollDistance(const vl::Vector3& direction, float limit) const {
    // Written as a negation so that NaN also returns 0 instead of reaching the integer cast.
    if (!(limit >= 0.f)) return 0.f;
    const vl::Vector3 origin = transform()->position() + vl::Vector3::up * kProbeLift;
    // Whole steps, counted as integers: adding 0.1 in floats would drift past the last step.
    const int lastStep = static_cast<int>(std::floor(limit * kProbesPerMetre + 1e-3f));
    float lastSafe = 0.f;
    // A limit of 7 gives lastStep 70, hence 71 probes from 0 to 7 m.
    for (int step = 0; step <= lastStep; ++step) {
        const float distance = static_cast<float>(step) / kProbesPerMetre;
        // A first miss at step 43 leaves lastSafe at 4.2, and a stepWarning of 2 makes the result
        // 4.0; a miss at step 0 gives 0.
        if (!vl::Physics::Raycast(origin + direction * distance, vl::Vector3::down, kProbeLength,
                                  vl::Physics::kAllLayers, vl::QueryTriggerInteraction::Ignore))
            return std::max(0.f, lastSafe - static_cast<float>(stepWarning) * kProbeStep);
        lastSafe = distance;
    }
    return lastSafe;
}

void Roll::UpdateAbility() {
    if (_mover) _mover->Move(_rollDirection * rollSpeedCurrent);
    vl::Transform* body = transform();
    // Turns a tenth of the remaining angle per update, so 90 degrees shrinks by 9, then 8.1; the
    // pace follows the frame count, not the time.
    body->set_rotation(vl::Quaternion::Slerp(
        body->rotation(), vl::Quaternion::Euler(0.f, _targetRotation, 0.f), kTurnPerFrame));
    if (HasFinishedAnimation(kRollState)) StopAbility();
}

void Roll::OnStopAbility() {
    // Keeps the roll's speed from carrying on into whatever runs next.
    if (_mover) _mover->Move(vl::Vector3::zero);
    if (_capsule) _capsule->ResetCapsuleSize();
}

}  // namespace Tarvick::Abilities
