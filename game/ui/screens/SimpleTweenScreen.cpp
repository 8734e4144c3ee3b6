/*
 * Animates the root's scale in both directions and calls the base class's version of each hook
 * when the tween completes, so the base step waits for the animation.
 */
#include "game/ui/screens/SimpleTweenScreen.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace ScreenMgr {

VL_COMPONENT(SimpleTweenScreen, fields.Base<BaseScreen>());

void SimpleTweenScreen::OnAnimationIn() {
    // Starts at zero whatever scale the template has.
    transform()->set_localScale(vl::Vector3::zero);
    vl::DOScale(transform(), 1.f, 0.5f).SetEase(vl::Ease::OutBack).OnComplete([this] {
        BaseScreen::OnAnimationIn();
    });
}

void SimpleTweenScreen::OnAnimationOut() {
    vl::DOScale(transform(), 0.f, 0.3f).SetEase(vl::Ease::OutCubic).OnComplete([this] {
        BaseScreen::OnAnimationOut();
    });
}

}  // namespace ScreenMgr
