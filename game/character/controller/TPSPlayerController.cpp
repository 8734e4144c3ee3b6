/*
 * Update polls the input axes into fields and copies them to the scheduler's action record;
 * LateUpdate then uses the same frame's Look to turn the camera target. Awake finds the components
 * that OnEnable subscribes to and that the death and revive handlers act on. Those two handlers
 * mirror each other: what OnDeath switches off or hands over, OnRevived has to restore.
 */
#include "game/character/controller/TPSPlayerController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputAxes.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/health/Health.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Controller {

VL_COMPONENT(TPSPlayerController, fields.Add("hideCursor", &TPSPlayerController::hideCursor)
                                      .Add("CameraTarget", &TPSPlayerController::CameraTarget)
                                      .Add("TopClamp", &TPSPlayerController::TopClamp)
                                      .Add("BottomClamp", &TPSPlayerController::BottomClamp)
                                      .Add("CameraAngleOverride", &TPSPlayerController::CameraAngleOverride)
                                      .Add("CameraTurnSpeed", &TPSPlayerController::CameraTurnSpeed)
                                      .Add("LockCameraPosition", &TPSPlayerController::LockCameraPosition));

void TPSPlayerController::Awake() {
    _scheduler = GetComponent<AbilityScheduler>();
    _health = GetComponent<Components::Health>();
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    vl::Cursor::set_visible(!hideCursor);
    vl::Cursor::set_lockState(hideCursor ? vl::CursorLockMode::Locked : vl::CursorLockMode::None);
    // Takes over the target's heading so that the view does not jump at the first LateUpdate; the
    // pitch starts at 0.
    if (vl::GameObject* target = CameraTarget.get()) _cameraTargetYaw = target->transform()->eulerAngles().y;
}

void TPSPlayerController::OnEnable() {
    connections.clear();
    if (AbilityScheduler* scheduler = _scheduler.get()) {
        // Clears the one-shot requests in this controller's fields only; the shared record keeps
        // its values until the next Update copies them over.
        connections.push_back(scheduler->OnUpdatedAbilities.Subscribe(this, [this] {
            Jump = false;
            Roll = false;
            Interact = false;
            Crawl = false;
        }));
    }
    if (Components::Health* health = _health.get()) {
        connections.push_back(health->OnDead.Subscribe(this, [this] { OnDeath(); }));
        connections.push_back(health->OnRevive.Subscribe(this, [this] { OnRevived(); }));
    }
}

void TPSPlayerController::OnDisable() { connections.clear(); }

void TPSPlayerController::ReadInput() {
    Move = vl::Vector2(vl::InputAxes::GetAxis("Horizontal"), vl::InputAxes::GetAxis("Vertical"));
    Look = vl::Vector2(vl::InputAxes::GetAxis("Mouse X"), vl::InputAxes::GetAxis("Mouse Y"));
    // GetButton is used for states that last while held, GetButtonDown for requests made by a
    // press.
    Walk = vl::InputAxes::GetButton("Walk");
    Jump = vl::InputAxes::GetButtonDown("Jump");
    Roll = vl::InputAxes::GetButtonDown("Roll");
    Crouch = vl::InputAxes::GetButton("Crouch");
    Crawl = vl::InputAxes::GetButtonDown("Crawl");
    Zoom = vl::InputAxes::GetButton("Zoom");
    Interact = vl::InputAxes::GetButtonDown("Interact");
}

void TPSPlayerController::Update() {
    // Comes before the scheduler check, so Look stays current and the camera still turns on an
    // object without a scheduler.
    ReadInput();
    AbilityScheduler* scheduler = _scheduler.get();
    if (!scheduler) return;
    CharacterActions& actions = *scheduler->characterActions();
    // Record fields not assigned here, such as drop and slide, keep whatever they held.
    actions.move = Move;
    actions.jump = Jump;
    actions.walk = Walk;
    actions.roll = Roll;
    actions.crouch = Crouch;
    actions.interact = Interact;
    actions.crawl = Crawl;
    actions.zoom = Zoom;
}

void TPSPlayerController::LateUpdate() {
    if (Look.sqrMagnitude() >= kLookThreshold && !LockCameraPosition) {
        const float dt = vl::Time::deltaTime();
        // Scaled by frame time: Look.x 1 at 300 degrees a second turns 6 degrees in a 0.02 second
        // frame.
        _cameraTargetYaw += Look.x * CameraTurnSpeed.x * dt;
        _cameraTargetPitch += Look.y * CameraTurnSpeed.y * dt;
    }
    // Brings an angle back by a single turn, so 370 becomes 10 but 725 becomes 365. The yaw is
    // left at that, while the pitch is clamped afterwards.
    auto towardRange = [](float angle) {
        if (angle < -360.f) return angle + 360.f;
        if (angle > 360.f) return angle - 360.f;
        return angle;
    };
    _cameraTargetYaw = towardRange(_cameraTargetYaw);
    _cameraTargetPitch = vl::Mathf::Clamp(towardRange(_cameraTargetPitch), BottomClamp, TopClamp);
    if (vl::GameObject* target = CameraTarget.get())
        target->transform()->set_rotation(
            vl::Quaternion::Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.f));
}

void TPSPlayerController::OnDeath() {
    if (AbilityScheduler* scheduler = _scheduler.get()) scheduler->StopScheduler();
    if (_mover) {
        // Gravity goes off and movement stops before root motion is applied, so that neither adds
        // to the animation's motion.
        _mover->DisableGravity();
        _mover->StopMovement();
        _mover->ApplyRootMotion(vl::Vector3(1.f, 1.f, 1.f), false);
    }
    if (_capsule) _capsule->DisableCollision();
}

void TPSPlayerController::OnRevived() {
    // Undoes the death: without it a revived character would stay on animation, weightless and stopped.
    if (AbilityScheduler* scheduler = _scheduler.get()) {
        // Ended before the scheduler starts again, so the ability that was current at death is not
        // carried on.
        scheduler->StopCurrentAbility();
        scheduler->StartScheduler();
    }
    if (_mover) {
        // Reverses the three mover steps of OnDeath; a step added there needs its counterpart
        // here. The zero velocity makes the character start from rest.
        _mover->StopRootMotion();
        _mover->EnableGravity();
        _mover->SetVelocity(vl::Vector3::zero);
    }
    if (_capsule) _capsule->EnableCollision();
}

}  // namespace Tarvick::Controller
