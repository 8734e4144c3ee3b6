#pragma once
// MobileJoystick: the floating on-screen stick. The move zone places it under the thumb and forwards the
// finger to it; every frame while it shows it sends its deflection (each axis in -1..1) to the player as
// "OnMove" (or "OnLook" for a camera stick). A character death hides it.
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace vl {
class Canvas;
class RectTransform;
}  // namespace vl

namespace Tarvick::Components {
class Health;
}

namespace Tarvick::Mobile {

class MobileJoystick : public vl::Component,
                       public vl::IPointerDownHandler,
                       public vl::IDragHandler,
                       public vl::IPointerUpHandler {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows the stick with its base centred on the screen point.
    void SetJoystickPosition(vl::Vector2 screenPoint);
    void OnPointerDown(vl::PointerEventData& eventData) override;
    void OnDrag(vl::PointerEventData& eventData) override;
    void OnPointerUp(vl::PointerEventData& eventData) override;
    // Deflection zero, knob centred.
    void JoyReset();
    // Deflection zero, knob centred, the zero sent once, the stick hidden.
    void DisableObj();

    vl::Vector2 TargetPoint() const { return targetPoint; }
    // The value sent: the deflection clamped per axis, inverted where asked.
    vl::Vector2 Value() const;

    // Editor-set.
    vl::Ref<vl::GameObject> player;  // the "Player"-tagged object when unset
    float m_MoveRange = 100.f;       // knob offset at full deflection, in half sizes of the base
    bool IsCameraJoystick = false;   // sends "OnLook" instead of "OnMove"
    bool InvertX = false;
    bool InvertY = false;
    vl::Ref<vl::RectTransform> m_BackgroundRect;   // the base, moved under the thumb
    vl::Ref<vl::RectTransform> m_HandleStickRect;  // the knob
    vl::Ref<Components::Health> _health;           // the player's when unset

private:
    void Send(vl::Vector2 value);
    void CentreKnob();
    vl::Camera* EventCamera() const;

    vl::Ref<vl::Canvas> m_Canvas;
    vl::Vector2 targetPoint;
    vl::Connection deathConnection;
};

}  // namespace Tarvick::Mobile
