/*
 * Registers the settings buttons by name on top of the base canvas, whose Awake must also run
 * because ContinueButton closes through it.
 */
#include "game/ui/canvases/UISetting.h"

VL_COMPONENT(UISetting, fields.Base<UICanvas>());

void UISetting::Awake() {
    UICanvas::Awake();
    RegisterReceiver("ContinueButton", &UISetting::ContinueButton);
    RegisterReceiver("SoundButton", &UISetting::SoundButton);
    RegisterReceiver("VibrateButton", &UISetting::VibrateButton);
    RegisterReceiver("HomeButton", &UISetting::HomeButton);
}

void UISetting::Setup() { UICanvas::Setup(); }

void UISetting::ContinueButton() { Close(0.f); }
