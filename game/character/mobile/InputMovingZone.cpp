/*
 * Hands touches on the zone to the joystick and times the hint between them. A press places the
 * stick and then presses it, drags pass straight through, and a lift, JoyReset or disabling the
 * zone hides it again through DisableObj. Update counts time only while isTouching is clear.
 */
#include "game/character/mobile/InputMovingZone.h"

#include "engine/core/Time.h"
#include "game/character/mobile/MobileJoystick.h"
#include "game/foundation/tools/Elapsed.h"

namespace Tarvick::Mobile {

VL_COMPONENT(InputMovingZone, fields.Add("joystick", &InputMovingZone::joystick)
                                  .Add("joystickTutorial", &InputMovingZone::joystickTutorial)
                                  .Add("tutorialDelay", &InputMovingZone::tutorialDelay));

void InputMovingZone::OnPointerDown(vl::PointerEventData& eventData) {
    if (MainGame::UI::IJoystickTutorial* hint = Hint()) hint->HideTutorial();
    timeSinceLastTouch = 0.f;
    isTouching = true;
    if (MobileJoystick* stick = joystick.get()) {
        // The stick must be moved before it is pressed: its OnPointerDown measures the finger from
        // the stick's centre, so at the old place the press would read as a push.
        stick->SetJoystickPosition(eventData.position);
        stick->OnPointerDown(eventData);
    }
}

void InputMovingZone::OnInitializePotentialDrag(vl::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void InputMovingZone::OnDrag(vl::PointerEventData& eventData) {
    if (MobileJoystick* stick = joystick.get()) stick->OnDrag(eventData);
}

void InputMovingZone::OnPointerUp(vl::PointerEventData& eventData) {
    isTouching = false;
    timeSinceLastTouch = 0.f;
    if (MobileJoystick* stick = joystick.get()) {
        stick->DisableObj();
        stick->OnPointerUp(eventData);
    }
}

void InputMovingZone::JoyReset() {
    isTouching = false;
    timeSinceLastTouch = 0.f;
    if (MobileJoystick* stick = joystick.get()) {
        stick->DisableObj();
        stick->JoyReset();
    }
}

// A zone switched off in mid-touch lets go here, so that neither the touch flag nor the last
// direction stays on.
void InputMovingZone::OnDisable() { JoyReset(); }

void InputMovingZone::Update() {
    if (isTouching) return;
    timeSinceLastTouch += vl::Time::deltaTime();
    if (!MainGame::HasElapsed(timeSinceLastTouch, tutorialDelay)) return;
    // Restarting the clock makes the hint repeat: with a delay of 5, it is asked to show after
    // about 5, 10 and 15 seconds untouched.
    timeSinceLastTouch = 0.f;
    if (MainGame::UI::IJoystickTutorial* hint = Hint()) hint->ShowTutorial();
}

}  // namespace Tarvick::Mobile
