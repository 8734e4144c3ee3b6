#pragma once
// SimpleTweenScreen: grows from nothing in 0.5 s (out-back) and shrinks away in 0.3 s (out-cubic).
#include "game/ui/screens/BaseScreen.h"

namespace ScreenMgr {

class SimpleTweenScreen : public BaseScreen {
public:
    void OnAnimationIn() override;
    void OnAnimationOut() override;
};

}  // namespace ScreenMgr
