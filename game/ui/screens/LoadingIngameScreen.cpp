/*
 * Fills a slider with a tween that keeps the progress in _value and copies it to the bar, so the
 * progress runs on even when no slider is set.
 */
#include "game/ui/screens/LoadingIngameScreen.h"

#include "engine/ui/Slider.h"

namespace MainGame::UI {

VL_COMPONENT(LoadingIngameScreen,
             fields.Base<ScreenMgr::BaseScreen>().Add("loadingSlider", &LoadingIngameScreen::loadingSlider));

namespace {
constexpr float kStart = 0.05f;
}

void LoadingIngameScreen::Start() { ShowLoadingScreen(0.6f); }

void LoadingIngameScreen::ShowLoadingScreen(float timeLoading) {
    // Ends the former run first, or two tweens would write _value at once; a repeated call
    // restarts the bar from 0.05.
    tween_.Kill();
    _value = kStart;
    if (vl::Slider* bar = loadingSlider.get()) bar->set_value(_value);
    tween_ = vl::Tweens::To([this] { return _value; },
                            [this](float v) {
                                _value = v;
                                if (vl::Slider* bar = loadingSlider.get()) bar->set_value(v);
                            },
                            1.f, timeLoading)
                 .SetUpdate(true)
                 .SetTarget(this);
}

}  // namespace MainGame::UI
