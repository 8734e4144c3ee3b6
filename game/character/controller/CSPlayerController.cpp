/*
 * Receivers store input in fields, Update copies those fields into the scheduler's action record,
 * and the scheduler's update event then clears the one-shot requests. Look takes another path:
 * LateUpdate turns it into stored yaw and pitch and writes them to the camera target. Health
 * events stop the scheduler, movement and collision at death and bring them back at revive. Awake
 * has to find the components before OnEnable can subscribe to them.
 */
#include "game/character/controller/CSPlayerController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/health/Health.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"
#include "game/character/settings/CameraSensSlider.h"
#include "game/foundation/prefs/GamePreference.h"

namespace Tarvick::Controller {

VL_COMPONENT(CSPlayerController, fields.Add("hideCursor", &CSPlayerController::hideCursor)
                                     .Add("CameraTarget", &CSPlayerController::CameraTarget)
                                     .Add("TopClamp", &CSPlayerController::TopClamp)
                                     .Add("BottomClamp", &CSPlayerController::BottomClamp)
                                     .Add("CameraAngleOverride", &CSPlayerController::CameraAngleOverride)
                                     .Add("CameraTurnSpeed", &CSPlayerController::CameraTurnSpeed)
                                     .Add("LockCameraPosition", &CSPlayerController::LockCameraPosition)
                                     .Add("camSensSlider", &CSPlayerController::camSensSlider));

CSPlayerController::CSPlayerController()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {
    // By name for the on-screen controls; each goes through the virtual slot, so a subclass's receiver
    // hears the message too.
    RegisterReceiver("OnMove", &CSPlayerController::OnMove);
    RegisterReceiver("OnLook", &CSPlayerController::OnLook);
    RegisterReceiver("OnJump", &CSPlayerController::OnJump);
    RegisterReceiver("OnWalk", &CSPlayerController::OnWalk);
    RegisterReceiver("OnRoll", &CSPlayerController::OnRoll);
    RegisterReceiver("OnCrouch", &CSPlayerController::OnCrouch);
    RegisterReceiver("OnCrawl", &CSPlayerController::OnCrawl);
    RegisterReceiver("OnZoom", &CSPlayerController::OnZoom);
    RegisterReceiver("OnInteract", &CSPlayerController::OnInteract);
    RegisterReceiver("OnDrop", &CSPlayerController::OnDrop);
    RegisterReceiver("OnSprint", &CSPlayerController::OnSprint);
}

void CSPlayerController::Awake() {
    _scheduler = GetComponent<AbilityScheduler>();
    _health = GetComponent<Components::Health>();
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    vl::Cursor::set_visible(!hideCursor);
    vl::Cursor::set_lockState(hideCursor ? vl::CursorLockMode::Locked : vl::CursorLockMode::None);
    // Starts from the target's present heading, so the first LateUpdate does not swing the view
    // round to yaw 0.
    if (vl::GameObject* target = CameraTarget.get()) _cameraTargetYaw = target->transform()->eulerAngles().y;
}

void CSPlayerController::Start() {
    // Without the service camSens stays 0 and the camera turns at the base CameraTurnSpeed.
    if (preferenceService) camSens = preferenceService->GetCameraSens();
}

void CSPlayerController::OnEnable() {
    // Dropping old connections first keeps a repeated enable from piling up a second set of
    // handlers.
    connections.clear();
    if (AbilityScheduler* scheduler = _scheduler.get())
        connections.push_back(
            scheduler->OnUpdatedAbilities.Subscribe(this, [this] { ResetOneFrameInputs(); }));
    if (UI::CameraSensSlider* slider = camSensSlider.get())
        connections.push_back(
            slider->OnSensChanged.Subscribe(this, [this](float value) { HandleCamSensChanged(value); }));
    if (Components::Health* health = _health.get()) {
        connections.push_back(health->OnDead.Subscribe(this, [this] { OnDeath(); }));
        connections.push_back(health->OnRevive.Subscribe(this, [this] { OnRevived(); }));
    }
}

void CSPlayerController::OnDisable() { connections.clear(); }

void CSPlayerController::Update() {
    AbilityScheduler* scheduler = _scheduler.get();
    if (!scheduler) return;
    CharacterActions& actions = *scheduler->characterActions();
    // Look is not copied, since RotateCamera reads it straight from the field.
    actions.move = Move;
    actions.jump = Jump;
    actions.walk = Walk;
    actions.roll = Roll;
    actions.crouch = Crouch;
    actions.interact = Interact;
    actions.crawl = Crawl;
    actions.drop = Drop;
    actions.zoom = Zoom;
}

void CSPlayerController::LateUpdate() { RotateCamera(); }

// Runs on the scheduler's event and not at the end of Update, so a request stays set, and is
// copied again each frame, until a scheduler update has had the chance to see it.
void CSPlayerController::ResetOneFrameInputs() {
    Jump = false;
    Roll = false;
    Interact = false;
    Crawl = false;
    Drop = false;
    Sprint = false;
}

// Shifts by one turn at most and then clamps: with limits -30 and 70, an angle of 75 gives 70, and
// 365 becomes 5 and stays there.
float CSPlayerController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return angle < min ? min : (angle > max ? max : angle);
}

void CSPlayerController::RotateCamera() {
    if (Look.sqrMagnitude() >= kLookThreshold && !LockCameraPosition) {
        const float dt = vl::Time::deltaTime();
        // Sensitivity adds to the base rate and does not scale it: with Look.x 1, base 300 and
        // camSens 0.5 the rate is 300 + 25 = 325 degrees a second, or 6.5 degrees in a 0.02 second
        // frame.
        _cameraTargetYaw += Look.x * (CameraTurnSpeed.x + camSens * kSensitivityTurn) * dt;
        _cameraTargetPitch += Look.y * (CameraTurnSpeed.y + camSens * kSensitivityTurn) * dt;
    }
    // The yaw is unlimited: it is only brought once toward one turn either way.
    _cameraTargetYaw = ClampAngle(_cameraTargetYaw, vl::Mathf::NegativeInfinity, vl::Mathf::Infinity);
    // The stored pitch is clamped without CameraAngleOverride, which is added only when the
    // rotation is applied. A pitch of 70 with an override of 10 therefore shows as 80.
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    if (vl::GameObject* target = CameraTarget.get())
        target->transform()->set_rotation(
            vl::Quaternion::Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.f));
}

void CSPlayerController::ResetCameraToPlayerDirection() {
    vl::GameObject* target = CameraTarget.get();
    if (!target) return;
    // The stored angles must change along with the rotation, or the next LateUpdate would turn the
    // camera back to the old ones.
    _cameraTargetYaw = transform()->eulerAngles().y;
    _cameraTargetPitch = 10.f;
    target->transform()->set_rotation(
        vl::Quaternion::Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.f));
}

// A shown 50 becomes 0.5, the same scale as the stored value read in Start. Only the running value
// changes here; nothing is written to the preferences.
void CSPlayerController::HandleCamSensChanged(float value) { camSens = value / 100.f; }

void CSPlayerController::OnDeath() {
    if (AbilityScheduler* scheduler = _scheduler.get()) {
        scheduler->StopScheduler();
        // Update never writes slide, so it would keep its value through death unless cleared here.
        scheduler->characterActions()->slide = false;
    }
    // The mover and capsule are optional, and a character lacking either skips that step.
    if (_mover) _mover->StopMovement();
    if (_capsule) _capsule->DisableCollision();
}

void CSPlayerController::OnRevived() {
    if (AbilityScheduler* scheduler = _scheduler.get()) {
        // The ability the character died in is over: left current, it would carry on from where the
        // death caught it (a push block's snap back, an air ability's old take-off height).
        scheduler->StopCurrentAbility();
        scheduler->StartScheduler();
        scheduler->characterActions()->slide = false;
    }
    // Gravity kept building while dead; the revived character starts at rest.
    if (_mover) _mover->SetVelocity(vl::Vector3::zero);
    // Pairs with DisableCollision in OnDeath; a subclass that overrides one of the two handlers
    // has to keep the pair matched.
    if (_capsule) _capsule->EnableCollision();
}

}  // namespace Tarvick::Controller
