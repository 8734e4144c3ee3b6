/*
 * Turns finger movement into look input for the player. OnPointerDown stores the starting point,
 * OnDrag sends each step through SendLook, and Stop, reached by a lift or by the player's death,
 * ends the touch with a zero. The isTouching flag separates the two modes: drags count only while
 * it is set, and the idle clock in Update runs only while it is clear.
 */
#include "game/character/mobile/InputLookZone.h"

#include "engine/core/Time.h"
#include "game/character/health/Health.h"
#include "game/foundation/tools/Elapsed.h"

namespace Tarvick::Mobile {

VL_COMPONENT(InputLookZone, fields.Add("player", &InputLookZone::player)
                                .Add("sensitivity", &InputLookZone::sensitivity)
                                .Add("InvertX", &InputLookZone::InvertX)
                                .Add("InvertY", &InputLookZone::InvertY)
                                .Add("_health", &InputLookZone::_health)
                                .Add("pingPongMoveUI", &InputLookZone::pingPongMoveUI)
                                .Add("idleThreshold", &InputLookZone::idleThreshold));

void InputLookZone::Awake() {
    if (!player) player = vl::GameObject::FindWithTag("Player");
    // Must follow the player lookup, since the health is taken from that object.
    if (!_health) {
        if (vl::GameObject* p = player.get()) _health = p->GetComponent<Components::Health>();
    }
}

void InputLookZone::OnEnable() {
    if (Components::Health* health = _health.get())
        deathConnection = health->OnDead.Subscribe(this, [this] { Stop(); });
}

void InputLookZone::OnDisable() { deathConnection = vl::Connection(); }

void InputLookZone::OnPointerDown(vl::PointerEventData& eventData) {
    idleTimer = 0.f;
    isTouching = true;
    if (MainGame::UI::IPingPongMoveUI* hint = Hint(); hint && hint->shown()) hint->Hide();
    // Without this, the first drag would be measured from where the previous touch ended, and the
    // view would jump.
    lastPointerPosition = eventData.position;
}

void InputLookZone::OnInitializePotentialDrag(vl::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void InputLookZone::OnDrag(vl::PointerEventData& eventData) {
    // A death clears isTouching while the finger may still be down; its further drags are ignored
    // until a new press.
    if (!isTouching) return;
    // A move from (100, 50) to (110, 46) at sensitivity 0.5 gives (5, -2); with InvertY it becomes
    // (5, 2).
    vl::Vector2 delta = (eventData.position - lastPointerPosition) * sensitivity;
    if (InvertX) delta.x = -delta.x;
    if (InvertY) delta.y = -delta.y;
    lastPointerPosition = eventData.position;
    SendLook(delta);
}

void InputLookZone::OnPointerUp(vl::PointerEventData& /*eventData*/) { Stop(); }

void InputLookZone::Stop() {
    isTouching = false;
    SendLook(vl::Vector2::zero);
}

void InputLookZone::SendLook(vl::Vector2 value) {
    if (vl::GameObject* target = player.get()) target->SendMessage("OnLook", vl::MessageArg(value));
}

void InputLookZone::Update() {
    if (isTouching) return;
    idleTimer += vl::Time::deltaTime();
    MainGame::UI::IPingPongMoveUI* hint = Hint();
    // The timer is not reset when the hint appears, so the shown() test is what keeps Show from
    // being called every frame.
    if (hint && !hint->shown() && MainGame::HasElapsed(idleTimer, idleThreshold)) hint->Show();
}

}  // namespace Tarvick::Mobile
