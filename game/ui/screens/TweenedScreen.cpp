/*
 * Grows the screen's elements with random timing and fades the whole screen out through a canvas
 * group. The base step of the way in follows a fixed delay, while that of the way out follows the
 * end of the fade.
 */
#include "game/ui/screens/TweenedScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ScreenMgr {

VL_COMPONENT(TweenedScreen, fields.Base<BaseScreen>());

namespace {
vl::CanvasGroup* GroupOf(BaseScreen& screen) {
    // Looked up once and kept in canvasGroup; a group is added when the object has none.
    if (!screen.canvasGroup) {
        vl::CanvasGroup* group = screen.GetComponent<vl::CanvasGroup>();
        screen.canvasGroup = group ? group : screen.gameObject()->AddComponent<vl::CanvasGroup>();
    }
    return screen.canvasGroup.get();
}
}  // namespace

void TweenedScreen::OnAnimationIn() {
    GroupOf(*this)->set_alpha(1.f);
    for (vl::RectTransform* rect : GetComponentsInChildren<vl::RectTransform>(false)) {
        // The root is in the list too; scaling it would shrink every element along with it.
        if (rect == transform()) continue;
        rect->set_localScale(vl::Vector3::zero);
        const float duration = vl::Random::Range(0.2f, 0.7f);
        const float delay = vl::Random::Range(0.f, 0.6f);
        vl::DOScale(rect, 1.f, duration).SetDelay(delay).SetEase(vl::Ease::OutBack);
    }
    // Does not wait for the last element: one with a 0.6 s delay and a 0.7 s duration would finish
    // at about 1.3 s.
    vl::Tweens::DelayedCall(0.5f, [this] { BaseScreen::OnAnimationIn(); }).SetTarget(this);
}

void TweenedScreen::OnAnimationOut() {
    vl::CanvasGroup* group = GroupOf(*this);
    group->set_alpha(1.f);
    vl::DOFade(group, 0.f, 0.5f).SetEase(vl::Ease::OutCubic).OnComplete([this] {
        BaseScreen::OnAnimationOut();
    });
}

}  // namespace ScreenMgr
