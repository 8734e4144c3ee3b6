/*
 * Moves a grounded character by the stick at a speed picked anew each update. The order in
 * UpdateAbility matters: the Shift toggle comes before the speed, and the speed before the lens,
 * which compares it with sprintSpeed. Since the switch is static, a toggle, wake or revive on one
 * character changes the choice for the others too.
 */
#include "game/character/abilities/Locomotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/character/health/Health.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Locomotion, fields.Base<AbstractAbility>()
                             .Add("walkSpeed", &Locomotion::walkSpeed)
                             .Add("sprintSpeed", &Locomotion::sprintSpeed)
                             .Add("movementByKey", &Locomotion::movementByKey)
                             .Add("groundedAnimBlendState", &Locomotion::groundedAnimBlendState)
                             .Add("playerCamera", &Locomotion::playerCamera)
                             .Add("walkFOV", &Locomotion::walkFOV)
                             .Add("runFOV", &Locomotion::runFOV)
                             .Add("fovTransitionSpeed", &Locomotion::fovTransitionSpeed)
                             .Add("particle", &Locomotion::particle));

namespace {
// A stick shorter than 0.00001 falls under this, as 0.00001 squared is 1e-10.
constexpr float kZeroStick = 1e-10f;  // squared stick length that counts as released
}

void Locomotion::Awake() {
    isWalking = false;
    _mover = GetComponent<Components::IMover>();
    _health = GetComponent<Components::Health>();
    _animIDSpeed = vl::StringToHash("Speed");
}

void Locomotion::OnEnable() {
    // Relies on Awake having found the health; the lambda holds a raw this, so the connection is
    // kept for OnDisable to drop.
    if (Components::Health* health = _health.get())
        reviveConnection = health->OnRevive.Subscribe(this, [this] { ResetState(); });
}

void Locomotion::OnDisable() { reviveConnection = vl::Connection(); }

void Locomotion::ResetState() { isWalking = false; }

bool Locomotion::ReadyToRun() { return _mover && _mover->IsGrounded(); }

void Locomotion::OnStartAbility() {
    SetAnimationState(groundedAnimBlendState, 0.25f);
    // With the stick nearly at rest, clears a blend value left from earlier movement.
    if (_action && _action->move.magnitude() < 0.1f && _animator) _animator->SetFloat(_animIDSpeed, 0.f);
}

float Locomotion::ChooseSpeed() const {
    switch (movementByKey) {
        case MovementStyle::DoNothing:
            return sprintSpeed;
        case MovementStyle::HoldToRun:
            return isWalking ? sprintSpeed : walkSpeed;
        case MovementStyle::HoldToWalk:
            break;
    }
    // HoldToWalk arrives here through its break: 5.3 by default, 2 once the switch is on.
    return isWalking ? walkSpeed : sprintSpeed;
}

void Locomotion::UpdateAbility() {
    // GetKeyDown is true only in the frame of the press, so holding Shift does not keep flipping
    // the switch.
    if (vl::Input::GetKeyDown(vl::KeyCode::LeftShift)) isWalking = !isWalking;
    targetSpeed = ChooseSpeed();
    if (_mover && _action) _mover->Move(_action->move, targetSpeed, true);
    UpdateTrail();
    UpdateFieldOfView();
}

void Locomotion::UpdateTrail() {
    vl::ParticleSystem* trail = particle.get();
    if (!trail || !_action) return;
    const bool stickAtZero = _action->move.sqrMagnitude() < kZeroStick;
    // The state checks keep Stop and Play from being repeated every frame.
    if (stickAtZero || !isWalking) {
        if (trail->isEmitting()) trail->Stop();
    } else if (!trail->isPlaying()) {
        trail->Play();
    }
}

void Locomotion::UpdateFieldOfView() {
    vl::VirtualCamera* camera = playerCamera.get();
    if (!camera || !_action) return;
    // The exact float comparison works because ChooseSpeed returns sprintSpeed itself, without
    // arithmetic.
    const bool running = _action->move.sqrMagnitude() >= kZeroStick && targetSpeed == sprintSpeed;
    const float target = running ? runFOV : walkFOV;
    // The velocity member carries the easing from frame to frame; a larger fovTransitionSpeed
    // makes it slower.
    camera->fieldOfView =
        vl::Mathf::SmoothDamp(camera->fieldOfView, target, currentFOVVelocity, fovTransitionSpeed,
                              vl::Mathf::Infinity, vl::Time::deltaTime());
}

}  // namespace Tarvick::Abilities
