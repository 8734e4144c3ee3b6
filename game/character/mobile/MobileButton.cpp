/*
 * Turns presses of an on-screen button into messages to the player. The pointer handlers set the
 * two flags and call Send, which picks the message and the flag that goes with it. Update then
 * ends the one-frame wasPressed and colours the graphic by the held state.
 */
#include "game/character/mobile/MobileButton.h"

#include "engine/ui/Image.h"
#include "game/character/abilities/Locomotion.h"

namespace Tarvick::Mobile {

VL_COMPONENT(MobileButton, fields.Add("Button", &MobileButton::Button)
                               .Add("player", &MobileButton::player)
                               .Add("m_TargetGraphic", &MobileButton::m_TargetGraphic)
                               .Add("NormalColor", &MobileButton::NormalColor)
                               .Add("PressedColor", &MobileButton::PressedColor));

void MobileButton::Awake() {
    if (!player) player = vl::GameObject::FindWithTag("Player");
}

void MobileButton::Update() {
    // Clearing it here is what makes a release in a later frame send false for buttons such as
    // Jump.
    wasPressed = false;
    if (vl::Image* graphic = m_TargetGraphic.get()) graphic->color = pressing ? PressedColor : NormalColor;
}

void MobileButton::OnPointerDown(vl::PointerEventData& /*eventData*/) {
    wasPressed = true;
    pressing = true;
    Send();
}

void MobileButton::OnPointerUp(vl::PointerEventData& /*eventData*/) {
    pressing = false;
    Send();
}

void MobileButton::Send() {
    // Writes a static member of Locomotion, so this branch needs no player object and sends no
    // message.
    if (Button == InputButton::Sprint) {
        Abilities::Locomotion::isWalking = wasPressed;
        return;
    }
    const char* message = nullptr;
    bool value = wasPressed;
    switch (Button) {
        case InputButton::Jump:
            message = "OnJump";
            break;
        case InputButton::Roll:
            message = "OnRoll";
            break;
        case InputButton::Crouch:
            message = "OnCrouch";
            // Crouch and zoom are held: true goes out on the press and false on the release,
            // whatever Update did in between.
            value = pressing;
            break;
        case InputButton::Crawl:
            message = "OnCrawl";
            break;
        case InputButton::Zoom:
            message = "OnZoom";
            value = pressing;
            break;
        case InputButton::Interact:
            message = "OnInteract";
            break;
        case InputButton::Drop:
            message = "OnDrop";
            break;
        case InputButton::Pause:
            message = "MobilePause";
            break;
        // Already dealt with by the early return; listed so that the switch names every
        // InputButton value.
        case InputButton::Sprint:
            break;
    }
    vl::GameObject* target = player.get();
    // The message stays null for a Button value outside the enum, and then nothing is sent.
    if (message && target) target->SendMessage(message, vl::MessageArg(value));
}

}  // namespace Tarvick::Mobile
