/*
 * Runs the shared fade and scale tweens on a screen's canvas group and transform, then hands over
 * to BaseScreen's own animation step, which clears the transition flag and raises the screen's
 * event.
 */
#include "game/ui/lobby/ScreenTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"

namespace MainGame::UI {

namespace {
// Returns the screen's canvas group, looking for one on its object and adding one if there is
// none, and caches it in the screen so both fades work on the same group.
vl::CanvasGroup* GroupOf(ScreenMgr::BaseScreen& screen) {
    if (!screen.canvasGroup) {
        vl::CanvasGroup* group = screen.GetComponent<vl::CanvasGroup>();
        screen.canvasGroup = group ? group : screen.gameObject()->AddComponent<vl::CanvasGroup>();
    }
    return screen.canvasGroup.get();
}
}  // namespace

void FadeScaleIn(ScreenMgr::BaseScreen& screen) {
    vl::CanvasGroup* group = GroupOf(screen);
    group->set_alpha(0.f);
    // Start values are set before the tween is built, so the screen does not appear at full size
    // and opacity first.
    screen.transform()->set_localScale(vl::Vector3::one * kScreenInScale);
    vl::Ref<ScreenMgr::BaseScreen> self(&screen);
    vl::Tweens::Sequence()
        .Append(vl::DOFade(group, 1.f, kScreenInTime))
        .Join(vl::DOScale(screen.transform(), 1.f, kScreenInTime))
        .SetTarget(&screen)
        .OnComplete([self] {
            // The qualified call bypasses the virtual override; a plain OnAnimationIn() would
            // re-enter a screen whose override calls FadeScaleIn and restart the tween without
            // end.
            if (ScreenMgr::BaseScreen* s = self.get()) s->BaseScreen::OnAnimationIn();
        });
}

void FadeOut(ScreenMgr::BaseScreen& screen) {
    vl::Ref<ScreenMgr::BaseScreen> self(&screen);
    // Fades from the current alpha, so a screen hidden halfway through its fade-in does not jump
    // to full opacity first.
    vl::DOFade(GroupOf(screen), 0.f, kScreenOutTime).OnComplete([self] {
        if (ScreenMgr::BaseScreen* s = self.get()) s->BaseScreen::OnAnimationOut();
    });
}

}  // namespace MainGame::UI
