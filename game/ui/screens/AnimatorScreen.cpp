/*
 * Plays a named animator state for each direction in a coroutine, waits for its length and then
 * runs BaseScreen's matching step. Starting one direction stops the coroutine of the other, so the
 * step of an interrupted animation does not run late. Without an animator the base step runs at
 * once.
 */
#include "game/ui/screens/AnimatorScreen.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ScreenMgr {

VL_COMPONENT(AnimatorScreen, fields.Base<BaseScreen>()
                                 .Add("animator", &AnimatorScreen::animator)
                                 .Add("animationIn", &AnimatorScreen::animationIn)
                                 .Add("animationOut", &AnimatorScreen::animationOut));

void AnimatorScreen::Awake() {
    if (!animator) animator = GetComponent<vl::Animator>();
}

void AnimatorScreen::OnAnimationIn() {
    // A leftover out-coroutine would end in BaseScreen::OnAnimationOut and destroy the screen that
    // is being shown.
    if (vl::Coroutine* out = outRoutine_.get()) vl::StopCoroutine(out);
    if (!animator) {
        // Nothing would end the animation, and the queue would wait for it for good.
        vl::LogError("AnimatorScreen '" + gameObject()->name() + "' has no animator; shown without animation",
                     this);
        BaseScreen::OnAnimationIn();
        return;
    }
    inRoutine_ = vl::StartCoroutine(this, PlayThen(animationIn, true));
}

void AnimatorScreen::OnAnimationOut() {
    // Stopped so that a screen hidden during its entry does not raise onShow in the middle of its
    // exit.
    if (vl::Coroutine* in = inRoutine_.get()) vl::StopCoroutine(in);
    if (!animator) {
        vl::LogError(
            "AnimatorScreen '" + gameObject()->name() + "' has no animator; hidden without animation", this);
        BaseScreen::OnAnimationOut();
        return;
    }
    outRoutine_ = vl::StartCoroutine(this, PlayThen(animationOut, false));
}

vl::Routine AnimatorScreen::PlayThen(std::string state, bool in) {
    animator->Play(state, -1, 0.f);
    // The state's length is read a frame after Play, when the animator has had a chance to enter
    // the state; read at once it could still be that of the previous one.
    co_await vl::NextFrame{};
    // Checked again because the animator may be destroyed during the wait; a length of 0 still
    // lets the base step run and end the transition.
    const float length = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.f;
    co_await vl::WaitForSeconds{length};
    if (in)
        BaseScreen::OnAnimationIn();
    else
        BaseScreen::OnAnimationOut();
}

}  // namespace ScreenMgr
