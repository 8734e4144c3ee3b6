#pragma once
// MobileButton: one on-screen action button. A press and a release each send the button's message to
// the player (see Send); requests send whether the button went down this frame, held inputs whether it is
// down now. The sprint button sets the shared walk switch instead.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEventData.h"

namespace vl {
class Image;
}

namespace Tarvick::Mobile {

enum class InputButton : std::int32_t {
    Jump = 0,
    Roll = 1,
    Crouch = 2,
    Crawl = 3,
    Zoom = 4,
    Interact = 5,
    Drop = 6,
    Pause = 7,
    Sprint = 8,
};

class MobileButton : public vl::Component, public vl::IPointerDownHandler, public vl::IPointerUpHandler {
public:
    void Awake() override;
    void Update() override;

    void OnPointerDown(vl::PointerEventData& eventData) override;
    void OnPointerUp(vl::PointerEventData& eventData) override;

    bool WasPressed() const { return wasPressed; }
    bool Pressing() const { return pressing; }

    // Editor-set.
    InputButton Button = InputButton::Jump;
    vl::Ref<vl::GameObject> player;  // the "Player"-tagged object when unset
    vl::Ref<vl::Image> m_TargetGraphic;
    vl::Color NormalColor = vl::Color::white;
    vl::Color PressedColor = vl::Color::white;

private:
    void Send();

    bool wasPressed = false;  // went down in this frame
    bool pressing = false;    // held
};

VL_ENUM(InputButton, {"Jump", InputButton::Jump}, {"Roll", InputButton::Roll},
        {"Crouch", InputButton::Crouch}, {"Crawl", InputButton::Crawl}, {"Zoom", InputButton::Zoom},
        {"Interact", InputButton::Interact}, {"Drop", InputButton::Drop}, {"Pause", InputButton::Pause},
        {"Sprint", InputButton::Sprint});

}  // namespace Tarvick::Mobile
