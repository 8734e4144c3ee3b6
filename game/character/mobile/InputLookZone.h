#pragma once
// InputLookZone: the right screen area that turns the camera. Each drag event sends the pointer's
// movement since the last one (pixels x sensitivity) to the player as "OnLook"; the controller keeps the
// last delta until the lift (or a death) sends zero. The look hint shows after idleThreshold untouched.
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "game/foundation/ports/IPingPongMoveUI.h"

namespace Tarvick::Components {
class Health;
}

namespace Tarvick::Mobile {

class InputLookZone : public vl::Component,
                      public vl::IPointerDownHandler,
                      public vl::IInitializePotentialDragHandler,
                      public vl::IDragHandler,
                      public vl::IPointerUpHandler {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(vl::PointerEventData& eventData) override;
    // Every movement turns: no drag threshold.
    void OnInitializePotentialDrag(vl::PointerEventData& eventData) override;
    void OnDrag(vl::PointerEventData& eventData) override;
    void OnPointerUp(vl::PointerEventData& eventData) override;
    // Not touching any more; zero look sent.
    void Stop();

    bool IsTouching() const { return isTouching; }

    // Editor-set.
    vl::Ref<vl::GameObject> player;  // the "Player"-tagged object when unset
    float sensitivity = 1.f;         // look units per pixel
    bool InvertX = false;
    bool InvertY = false;
    vl::Ref<Components::Health> _health;                    // the player's when unset
    vl::Ref<MainGame::UI::IPingPongMoveUI> pingPongMoveUI;  // the look hint; none: the scene's published one
    float idleThreshold = 3.f;                              // seconds untouched before the hint

private:
    // The hint set in data, else the one the scene's in-game screen published.
    MainGame::UI::IPingPongMoveUI* Hint() const {
        if (auto* set = pingPongMoveUI.get()) return set;
        return MainGame::UI::IPingPongMoveUI::Instance.get();
    }
    void SendLook(vl::Vector2 value);

    vl::Vector2 lastPointerPosition;  // screen pixels
    bool isTouching = false;
    float idleTimer = 0.f;
    vl::Connection deathConnection;
};

}  // namespace Tarvick::Mobile
