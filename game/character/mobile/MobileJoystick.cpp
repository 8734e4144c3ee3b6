/*
 * Turns the finger's place on the stick into a direction of length 1 at most and sends it to the
 * player every frame. OnPointerDown and OnDrag write targetPoint, Value applies the inversion, and
 * Update sends the result. SetJoystickPosition has to come before the press, because the finger is
 * measured from the centre of the base. DisableObj ends a touch by sending zero and switching the
 * object off.
 */
#include "game/character/mobile/MobileJoystick.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/character/health/Health.h"

namespace Tarvick::Mobile {

VL_COMPONENT(MobileJoystick, fields.Add("player", &MobileJoystick::player)
                                 .Add("m_MoveRange", &MobileJoystick::m_MoveRange)
                                 .Add("IsCameraJoystick", &MobileJoystick::IsCameraJoystick)
                                 .Add("InvertX", &MobileJoystick::InvertX)
                                 .Add("InvertY", &MobileJoystick::InvertY)
                                 .Add("m_BackgroundRect", &MobileJoystick::m_BackgroundRect)
                                 .Add("m_HandleStickRect", &MobileJoystick::m_HandleStickRect)
                                 .Add("_health", &MobileJoystick::_health));

void MobileJoystick::Awake() {
    if (!player) player = vl::GameObject::FindWithTag("Player");
    if (!_health) {
        if (vl::GameObject* p = player.get()) _health = p->GetComponent<Components::Health>();
    }
    m_Canvas = GetComponentInParent<vl::Canvas>();
}

void MobileJoystick::Start() {
    // With the pivot in the middle, the base's position is its centre, which OnDrag takes as the
    // zero point.
    if (vl::RectTransform* base = m_BackgroundRect.get()) base->set_pivot({0.5f, 0.5f});
    if (vl::RectTransform* knob = m_HandleStickRect.get()) {
        // Centred anchors and pivot make an anchored position of zero the resting place, which
        // CentreKnob relies on.
        knob->set_anchorMin({0.5f, 0.5f});
        knob->set_anchorMax({0.5f, 0.5f});
        knob->set_pivot({0.5f, 0.5f});
    }
    CentreKnob();
}

void MobileJoystick::OnEnable() {
    if (Components::Health* health = _health.get())
        deathConnection = health->OnDead.Subscribe(this, [this] { DisableObj(); });
}

void MobileJoystick::OnDisable() { deathConnection = vl::Connection(); }

// Placing the base and reading the finger must go through the same camera, or the two would
// disagree about where the centre is.
vl::Camera* MobileJoystick::EventCamera() const {
    const vl::Canvas* canvas = m_Canvas.get();
    return canvas && canvas->renderMode == vl::RenderMode::ScreenSpaceCamera ? canvas->worldCamera.get()
                                                                             : nullptr;
}

void MobileJoystick::SetJoystickPosition(vl::Vector2 screenPoint) {
    // Needed because DisableObj leaves the object inactive after a touch. It stays on even when
    // the point cannot be mapped below; the base then keeps its old place.
    gameObject()->SetActive(true);
    vl::RectTransform* base = m_BackgroundRect.get();
    if (!base) return;
    auto* area = dynamic_cast<vl::RectTransform*>(base->parent());
    vl::Vector2 local;
    if (!area || !vl::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screenPoint,
                                                                               EventCamera(), local))
        return;
    base->set_localPosition(vl::Vector3(local.x, local.y, 0.f));
}

void MobileJoystick::OnPointerDown(vl::PointerEventData& eventData) { OnDrag(eventData); }

void MobileJoystick::OnDrag(vl::PointerEventData& eventData) {
    vl::RectTransform* base = m_BackgroundRect.get();
    if (!base) return;
    const vl::Vector2 centre = vl::RectTransformUtility::WorldToScreenPoint(EventCamera(), base->position());
    const vl::Rect rect = base->rect();
    const vl::Vector2 half(rect.width / 2.f, rect.height / 2.f);
    const float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.f;
    const vl::Vector2 offset = eventData.position - centre;
    // Half the base, in screen pixels, counts as full push. For a base 200 wide at scale 2 that is
    // 200 pixels, so a finger 50 pixels to the right gives 0.25 and one at 300 gives 1.5. A base
    // without size gives 0 instead of a division by zero.
    targetPoint = vl::Vector2(half.x > 0.f ? offset.x / (half.x * scale) : 0.f,
                              half.y > 0.f ? offset.y / (half.y * scale) : 0.f);
    // Shortening the whole vector keeps its direction: (1.2, 1.6) has length 2 and becomes (0.6,
    // 0.8), where cutting each axis to 1 would turn it to (1, 1).
    if (targetPoint.magnitude() > 1.f) targetPoint = targetPoint.normalized();
    // The knob is placed in the base's own units, so the canvas scale is left out: 0.25 with a
    // half width of 100 and a range of 0.5 puts it 12.5 to the right.
    if (vl::RectTransform* knob = m_HandleStickRect.get())
        knob->set_anchoredPosition(
            vl::Vector2(targetPoint.x * half.x * m_MoveRange, targetPoint.y * half.y * m_MoveRange));
}

void MobileJoystick::OnPointerUp(vl::PointerEventData& /*eventData*/) { JoyReset(); }

void MobileJoystick::CentreKnob() {
    if (vl::RectTransform* knob = m_HandleStickRect.get()) knob->set_anchoredPosition(vl::Vector2::zero);
}

void MobileJoystick::JoyReset() {
    targetPoint = vl::Vector2::zero;
    CentreKnob();
}

void MobileJoystick::DisableObj() {
    // The order matters: the reset makes Value() zero, and that zero must go out before the object
    // is switched off, as Update no longer sends anything afterwards. Otherwise the player would
    // keep the last direction.
    JoyReset();
    Send(Value());
    gameObject()->SetActive(false);
}

vl::Vector2 MobileJoystick::Value() const {
    vl::Vector2 value(vl::Mathf::Clamp(targetPoint.x, -1.f, 1.f), vl::Mathf::Clamp(targetPoint.y, -1.f, 1.f));
    // Inverting here and not in targetPoint leaves the knob under the finger while the player gets
    // the mirrored value.
    if (InvertX) value.x = -value.x;
    if (InvertY) value.y = -value.y;
    return value;
}

void MobileJoystick::Send(vl::Vector2 value) {
    if (vl::GameObject* target = player.get())
        target->SendMessage(IsCameraJoystick ? "OnLook" : "OnMove", vl::MessageArg(value));
}

// Runs every frame because a finger held still brings no drag events, yet its direction still has
// to reach the player.
void MobileJoystick::Update() { Send(Value()); }

}  // namespace Tarvick::Mobile
