#pragma once
// TPSPlayerController: the keyboard-and-mouse controller. It reads the engine's named axes and buttons
// every frame into the same action record as the touch controller, and turns the camera target the
// same way without the sensitivity setting. At death it hands the body to the animation.
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector2.h"

namespace Tarvick {
class AbilityScheduler;
namespace Components {
class Health;
class IMover;
class ICapsule;
}  // namespace Components
}  // namespace Tarvick

namespace Tarvick::Controller {

class TPSPlayerController : public vl::Component {
public:
    static constexpr float kLookThreshold = 0.01f;  // squared length of Look below which it does not turn

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    float CameraTargetYaw() const { return _cameraTargetYaw; }
    float CameraTargetPitch() const { return _cameraTargetPitch; }

    // Editor-set.
    bool hideCursor = true;
    vl::Ref<vl::GameObject> CameraTarget;
    float TopClamp = 70.f;      // degrees
    float BottomClamp = -30.f;  // degrees
    float CameraAngleOverride = 0.f;
    vl::Vector2 CameraTurnSpeed{300.f, 200.f};  // degrees a second per look unit: yaw (x), pitch (y)
    bool LockCameraPosition = false;

    // Input state of this frame.
    vl::Vector2 Move;
    vl::Vector2 Look;
    bool Jump = false;
    bool Walk = false;
    bool Roll = false;
    bool Crouch = false;
    bool Interact = false;
    bool Crawl = false;
    bool Zoom = false;

private:
    void ReadInput();
    void OnDeath();
    void OnRevived();

    vl::Ref<AbilityScheduler> _scheduler;
    vl::Ref<Components::Health> _health;
    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    float _cameraTargetYaw = 0.f;
    float _cameraTargetPitch = 0.f;
    std::vector<vl::Connection> connections;
};

}  // namespace Tarvick::Controller
