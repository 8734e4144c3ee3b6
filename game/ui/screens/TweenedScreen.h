#pragma once
// TweenedScreen: its elements pop in one by one (each after a random delay, for a random time) and the
// whole screen fades out in 0.5 s.
#include "game/ui/screens/BaseScreen.h"

namespace ScreenMgr {

class TweenedScreen : public BaseScreen {
public:
    void OnAnimationIn() override;
    void OnAnimationOut() override;
};

}  // namespace ScreenMgr
