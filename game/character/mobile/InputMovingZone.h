#pragma once
// InputMovingZone: the left screen area that steers. A touch puts the stick under the thumb and hands the
// finger to it; lifting hides the stick. While nobody touches it, the joystick hint shows every
// tutorialDelay seconds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "game/foundation/ports/IJoystickTutorial.h"

namespace Tarvick::Mobile {

class MobileJoystick;

class InputMovingZone : public vl::Component,
                        public vl::IPointerDownHandler,
                        public vl::IInitializePotentialDragHandler,
                        public vl::IDragHandler,
                        public vl::IPointerUpHandler {
public:
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(vl::PointerEventData& eventData) override;
    // The stick follows the thumb from its first movement, with no drag threshold.
    void OnInitializePotentialDrag(vl::PointerEventData& eventData) override;
    void OnDrag(vl::PointerEventData& eventData) override;
    void OnPointerUp(vl::PointerEventData& eventData) override;
    // Lets go of the stick as a lift does; before a popup covers the controls.
    void JoyReset();

    bool IsTouching() const { return isTouching; }

    // Editor-set.
    vl::Ref<MobileJoystick> joystick;
    vl::Ref<MainGame::UI::IJoystickTutorial> joystickTutorial;  // none: the scene's published hint, if any
    float tutorialDelay = 5.f;  // seconds untouched before the hint shows, and between showings

private:
    // The hint set in data, else the one the scene's in-game screen published (a template cannot point
    // into a screen that is made at run time).
    MainGame::UI::IJoystickTutorial* Hint() const {
        if (auto* set = joystickTutorial.get()) return set;
        return MainGame::UI::IJoystickTutorial::Instance.get();
    }
    float timeSinceLastTouch = 0.f;
    bool isTouching = false;
};

}  // namespace Tarvick::Mobile
