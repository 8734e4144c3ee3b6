#include "game/character/abilities/AirControlAbility.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Handheld.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventFields.h"
#include "game/character/abilities/Locomotion.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/health/IDamage.h"
#include "game/character/movers/IMover.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/prefs/GamePreference.h"

namespace Tarvick::Abilities {

VL_COMPONENT(AirControlAbility, fields.Base<AbstractAbility>()
                                    .Add("maxJumpCount", &AirControlAbility::maxJumpCount)
                                    .Add("animJumpState", &AirControlAbility::animJumpState)
                                    .Add("animDoubleJumpState", &AirControlAbility::animDoubleJumpState)
                                    .Add("animRollJump", &AirControlAbility::animRollJump)
                                    .Add("animHardLandState", &AirControlAbility::animHardLandState)
                                    .Add("jumpHeight", &AirControlAbility::jumpHeight)
                                    .Add("scalejumpHeight", &AirControlAbility::scalejumpHeight)
                                    .Add("speedOnAir", &AirControlAbility::speedOnAir)
                                    .Add("airControl", &AirControlAbility::airControl)
                                    .Add("heightForHardLand", &AirControlAbility::heightForHardLand)
                                    .Add("heightForKillOnLand", &AirControlAbility::heightForKillOnLand)
                                    .Add("OnLanded", &AirControlAbility::OnLanded)
                                    .Add("_playerController", &AirControlAbility::_playerController));

namespace {

using MainGame::Services::Interfaces::IAudioService;

constexpr float kJumpFade = 0.1f;           // seconds of cross-fade into a jump clip
constexpr float kRollJumpFade = 0.25f;      // seconds of cross-fade into the air roll
constexpr float kFastTakeOff = 3.5f;        // m/s; a walk-off faster than this counts as a jump's speed
constexpr float kLandingEventSpeed = -3.f;  // m/s; an ordinary landing faster than this raises OnLanded
constexpr float kZeroStick = 1e-10f;        // squared stick length that counts as released

}  // namespace

AirControlAbility::AirControlAbility()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {
    RegisterReceiver("HardLand", &AirControlAbility::HardLand);
}

void AirControlAbility::Awake() {
    _mover = GetComponent<Components::IMover>();
    _damage = GetComponent<Components::IDamage>();
    if (vl::Camera* camera = vl::Camera::main()) _camera = camera->gameObject();
    _locomotion = GetComponent<Locomotion>();
}

float AirControlAbility::CameraYaw() {
    if (!_camera) {
        if (vl::Camera* camera = vl::Camera::main()) _camera = camera->gameObject();
    }
    vl::GameObject* camera = _camera.get();
    return camera ? camera->transform()->eulerAngles().y : 0.f;
}

bool AirControlAbility::ReadyToRun() {
    if (!_mover || !_action) return false;
    const bool reallyGrounded = _mover->IsReallyGrounded();
    if (_action->jump && reallyGrounded) return true;
    // Off the ground also by the ground test: the coyote flag is only kept up to date while the mover
    // steps by itself, so a character standing after a spawn or a root-motion move may still carry a
    // stale "not really grounded".
    return !reallyGrounded && !_mover->IsGrounded() && !_isFalling;
}

bool AirControlAbility::AllowRestart() {
    return _mover && _action && !_mover->IsReallyGrounded() && _jumpCount < maxJumpCount && _action->jump;
}

void AirControlAbility::OnStartAbility() {
    // The scheduler's restart stops and starts in one frame; nothing else starts in the frame of a stop.
    const bool restart = stoppedFrame == vl::Time::frameCount();
    _isFalling = true;
    _targetRotation = CameraYaw();
    vl::Transform* body = transform();
    body->set_rotation(vl::Quaternion::Euler(0.f, body->eulerAngles().y, 0.f));

    const float height = body->position().y;
    if (_mover && _mover->IsGrounded()) _jumpCount = 0;
    if (!restart) {
        // In the air too: a walk-off starts here after the coyote time, and an older take-off (or a
        // highest point of 0) would misjudge the fall that follows.
        _highestPosition = _lowestPosition = _startPosition = height;
    } else {
        // A second jump keeps the first one's take-off and carries on tracking its highest point.
        _highestPosition = std::max(highestBeforeStop, height);
    }

    if (_action && _action->jump) {
        PerformJump();
    } else {
        RollAir();
        if (_startSpeed > kFastTakeOff) _startSpeed = speedOnAir;
    }
    _hardLanding = false;
}

void AirControlAbility::PerformJump() {
    ++_jumpCount;
    if (_mover) {
        vl::Vector3 velocity = _mover->GetVelocity();
        velocity.y = std::sqrt(std::max(0.f, jumpHeight * scalejumpHeight * -2.f * _mover->GetGravity()));
        _mover->SetVelocity(velocity);
    }
    // Unlike SetAnimationState this does not look the state up first: a missing jump clip is the
    // animator's warning, once per name.
    if (!_animator) _animator = GetComponent<vl::Animator>();
    if (_animator)
        _animator->CrossFadeInFixedTime(_jumpCount > 1 ? animDoubleJumpState : animJumpState, kJumpFade, 0);
    _startSpeed = speedOnAir;
    if (gameObject()->CompareTag("Player")) {
        if (IAudioService* audio = IAudioService::instance.get()) audio->PlaySfx(SoundFXData::Jump);
    }
}

void AirControlAbility::RollAir() {
    SetAnimationState(animRollJump, kRollJumpFade);
    _startSpeed = _mover ? _mover->GetVelocity().magnitude() : 0.f;
}

void AirControlAbility::UpdateAbility() {
    if (!_mover) return;
    if (_hardLanding) {
        _mover->ApplyRootMotion(vl::Vector3::one, false);
        if (HasFinishedAnimation(animHardLandState)) StopAbility();
        return;
    }

    const float height = transform()->position().y;
    // Before the landing test, so a long fall that ends on the ground in this frame still kills.
    if (_startPosition - height >= heightForKillOnLand) {
        if (_damage) _damage->Damage(0);
        return;
    }

    if (_mover->IsGrounded()) {
        if (_highestPosition - height >= heightForHardLand) {
            _hardLanding = true;
            if (gameObject()->CompareTag("Player")) {
                if (IAudioService* audio = IAudioService::instance.get()) audio->PlaySfx(SoundFXData::Jump);
                Vibrate();
            }
        }
        StopAbility();
        if (!IsAbilityRunning()) return;
    }

    _highestPosition = std::max(_highestPosition, height);
    _lowestPosition = std::min(_lowestPosition, height);

    if (_action) _mover->Move(_action->move, _locomotion ? _locomotion->TargetSpeed() : 0.f, true);
}

void AirControlAbility::OnStopAbility() {
    _isFalling = false;
    stoppedFrame = vl::Time::frameCount();
    highestBeforeStop = _highestPosition;
    if (_mover) {
        const bool grounded = _mover->IsGrounded();
        if (grounded && !_hardLanding && _mover->GetVelocity().y < kLandingEventSpeed) OnLanded.Invoke();
        // No air jumps for a walk-off; a jump within the coyote time still starts the ability.
        if (grounded) _jumpCount = 2;
        _mover->StopRootMotion();
    }
    _highestPosition = 0.f;
}

void AirControlAbility::Vibrate() {
    if (preferenceService && preferenceService->IsEnableVibrate()) vl::Handheld::Vibrate();
}

void AirControlAbility::HardLand() {
    if (Controller::CSPlayerController* controller = _playerController.get()) controller->OnRoll(true);
}

void AirControlAbility::TurnTowardTargetRotation() {
    if (!_action || _action->move.sqrMagnitude() < kZeroStick) return;
    vl::Transform* body = transform();
    const float yaw = vl::Mathf::SmoothDampAngle(body->eulerAngles().y, _targetRotation, _angleVel,
                                                 airControl, vl::Mathf::Infinity, vl::Time::deltaTime());
    body->set_rotation(vl::Quaternion::Euler(0.f, yaw, 0.f));
}

}  // namespace Tarvick::Abilities
