#pragma once
// LoadingIngameScreen: a short loading overlay over the current screen while a resume ad is prepared.
// Its bar runs from 0.05 to full in 0.6 s of real time (it runs while the game is paused) and then
// stays full until the overlay is hidden.
#include "engine/tween/Tween.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class Slider;
}

namespace MainGame::UI {

class LoadingIngameScreen final : public ScreenMgr::BaseScreen {
public:
    vl::Ref<vl::Slider> loadingSlider;

    void Start() override;  // its first frame after activation: ShowLoadingScreen(0.6)
    void ShowLoadingScreen(float timeLoading);
    float value() const { return _value; }

private:
    float _value = 0.05f;
    vl::Tween tween_;
};

}  // namespace MainGame::UI
