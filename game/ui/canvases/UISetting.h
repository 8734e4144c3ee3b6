#pragma once
// UISetting: the settings canvas. Continue closes it; the sound, vibration and home buttons have no
// action on this canvas.
#include "engine/data/ComponentRegistry.h"
#include "game/ui/canvases/UICanvas.h"

class UISetting final : public UICanvas {
public:
    void Awake() override;  // the button receivers
    void Setup() override;

    void ContinueButton();
    void SoundButton() {}
    void VibrateButton() {}
    void HomeButton() {}
};
