#pragma once
// CSPlayerController: turns the player's input into the character's shared action record and turns the
// third-person camera target. One receiver per action: the on-screen controls reach them by message
// ("OnMove", "OnJump", ...), bots by virtual call. It also stops the character at death and brings it
// back at revive. The bot controller is a subclass.
#include <memory>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace Tarvick {
class AbilityScheduler;
namespace Components {
class Health;
class IMover;
class ICapsule;
}  // namespace Components
}  // namespace Tarvick

namespace Tarvick::UI {
class CameraSensSlider;
}

namespace Tarvick::Controller {

class CSPlayerController : public vl::Component {
public:
    static constexpr float kLookThreshold = 0.01f;  // squared length of Look below which it does not turn
    // Degrees a second added to the base turn rate per unit of sensitivity (camSens 0..1).
    static constexpr float kSensitivityTurn = 50.f;

    CSPlayerController();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Receivers: each stores its value in the input field of the same name.
    virtual void OnMove(vl::Vector2 value) { Move = value; }
    virtual void OnLook(vl::Vector2 value) { Look = value; }
    virtual void OnJump(bool value) { Jump = value; }
    virtual void OnWalk(bool value) { Walk = value; }
    virtual void OnRoll(bool value) { Roll = value; }
    virtual void OnCrouch(bool value) { Crouch = value; }
    virtual void OnCrawl(bool value) { Crawl = value; }
    virtual void OnZoom(bool value) { Zoom = value; }
    virtual void OnInteract(bool value) { Interact = value; }
    virtual void OnDrop(bool value) { Drop = value; }
    virtual void OnSprint(bool value) { Sprint = value; }

    // Puts the camera behind the character: yaw = the character's, pitch 10, applied at once. Nothing
    // without a camera target.
    void ResetCameraToPlayerDirection();
    // The sensitivity slider's shown percentage (1..100); kept as the stored fraction.
    void HandleCamSensChanged(float value);

    float CameraTargetYaw() const { return _cameraTargetYaw; }
    float CameraTargetPitch() const { return _cameraTargetPitch; }
    void SetCameraAngles(float yaw, float pitch) {
        _cameraTargetYaw = yaw;
        _cameraTargetPitch = pitch;
    }
    float CamSens() const { return camSens; }

    // Editor-set.
    bool hideCursor = true;                // when made: the cursor hidden and locked, else shown and free
    vl::Ref<vl::GameObject> CameraTarget;  // what the camera rig follows; its rotation is the view's
    float TopClamp = 70.f;                 // degrees; highest pitch
    float BottomClamp = -30.f;             // degrees; lowest pitch
    float CameraAngleOverride = 0.f;       // degrees added to the pitch when applied
    vl::Vector2 CameraTurnSpeed{300.f, 200.f};    // degrees a second per look unit: yaw (x), pitch (y)
    bool LockCameraPosition = false;              // look input ignored
    vl::Ref<UI::CameraSensSlider> camSensSlider;  // may be absent

    // Input state, as last received.
    vl::Vector2 Move;
    vl::Vector2 Look;
    bool Jump = false;
    bool Walk = false;
    bool Roll = false;
    bool Crouch = false;
    bool Interact = false;
    bool Crawl = false;
    bool Zoom = false;
    bool Drop = false;
    bool Sprint = false;

protected:
    VL_FIELDS_ACCESS(CSPlayerController);

    virtual void OnDeath();
    virtual void OnRevived();
    // After every scheduler update: the requests are over; held inputs stay.
    virtual void ResetOneFrameInputs();
    void RotateCamera();

    vl::Ref<AbilityScheduler> _scheduler;
    vl::Ref<Components::Health> _health;
    Components::IMover* _mover = nullptr;      // same object as this controller
    Components::ICapsule* _capsule = nullptr;  // same object as this controller
    float _cameraTargetYaw = 0.f;
    float _cameraTargetPitch = 0.f;
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
    float camSens = 0.f;  // stored fraction 0..1

private:
    static float ClampAngle(float angle, float min, float max);
    std::vector<vl::Connection> connections;  // while enabled
};

}  // namespace Tarvick::Controller
