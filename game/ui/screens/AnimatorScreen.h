#pragma once
// AnimatorScreen: a screen animated by its animator's states `animationIn` and `animationOut`; each
// animation lasts the current state's length on layer 0 (scaled time).
#include <string>

#include "engine/async/Routine.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class Animator;
class Coroutine;
}  // namespace vl

namespace ScreenMgr {

class AnimatorScreen : public BaseScreen {
public:
    vl::Ref<vl::Animator> animator;  // editor; the screen's own animator when not set
    std::string animationIn = "In";
    std::string animationOut = "Out";

    void Awake() override;
    void OnAnimationIn() override;
    void OnAnimationOut() override;

private:
    vl::Routine PlayThen(std::string state, bool in);
    vl::Ref<vl::Coroutine> inRoutine_, outRoutine_;
};

}  // namespace ScreenMgr
