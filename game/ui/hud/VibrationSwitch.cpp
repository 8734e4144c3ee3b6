/*
 * Keeps the flag in memory, the stored preference and the slider's position in step. Start and the
 * toggle both go through SetVibrationEnabled, which sets the flag, stores it and then calls
 * GetValue to start the slide.
 */
#include "game/ui/hud/VibrationSwitch.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/input/Handheld.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Slider.h"
#include "game/foundation/prefs/GamePreference.h"

namespace MainGame::UI {

VL_COMPONENT(VibrationSwitch, fields.Add("IsVibrationEnabled", &VibrationSwitch::IsVibrationEnabled)
                                  .Add("slider", &VibrationSwitch::slider));

namespace {
constexpr float kSlideSeconds = 0.5f;
}

VibrationSwitch::VibrationSwitch()
    : preferenceService(Scripts::GameService::Preference::GamePreference::Instance()) {
    RegisterReceiver("SwitchVibration", &VibrationSwitch::SwitchVibration);
}

void VibrationSwitch::Awake() {
    if (!slider) slider = GetComponent<vl::Slider>();
}

void VibrationSwitch::Start() {
    IsVibrationEnabled = preferenceService->IsEnableVibrate();
    // Storing the value just read changes nothing; the call is needed for the slide that brings
    // the slider to it.
    SetVibrationEnabled(IsVibrationEnabled);
}

void VibrationSwitch::OnDestroy() { tween_.Kill(); }

void VibrationSwitch::SwitchVibration() {
    SetVibrationEnabled(!IsVibrationEnabled);
    Vibrate();
}

void VibrationSwitch::SetVibrationEnabled(bool enabled) {
    IsVibrationEnabled = enabled;
    preferenceService->SetEnableVibrate(enabled);
    GetValue();
}

void VibrationSwitch::Vibrate() {
    if (IsVibrationEnabled) vl::Handheld::Vibrate();
}

void VibrationSwitch::GetValue() {
    // The running slide is stopped first; otherwise two quick clicks would leave one tween pulling
    // towards 1 and another towards 0.
    tween_.Kill();
    vl::Slider* s = slider.get();
    if (!s) return;
    tween_ = vl::DOValue(s, IsVibrationEnabled ? 1.f : 0.f, kSlideSeconds).SetEase(vl::Ease::OutQuad);
}

}  // namespace MainGame::UI
