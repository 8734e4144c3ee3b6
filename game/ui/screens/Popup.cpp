#include "game/ui/screens/Popup.h"

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ScreenMgr {

VL_COMPONENT(Popup,
             fields.Base<BaseScreen>().Add("closeTime", &Popup::closeTime).Add("openTime", &Popup::openTime));

vl::Transform* Popup::Body() const {
    return transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
}

void Popup::Init() {
    if (vl::Transform* body = Body()) animator = body->gameObject()->GetComponent<vl::Animator>();
    ReadClipTimes();
}

void Popup::ReadClipTimes() {
    vl::Animator* anim = animator.get();
    if (!anim || timesRead_) return;
    // The popup wakes before its child's animator has loaded the controller named in data.
    std::shared_ptr<const vl::AnimatorController> controller = anim->runtimeAnimatorController();
    if (!controller && !anim->controllerPath.empty())
        controller = vl::AnimationAssets::LoadController(anim->controllerPath);
    if (!controller) return;
    timesRead_ = true;
    for (const auto& clip : controller->animationClips()) {
        if (!clip) continue;
        if (clip->name == "PopupClose") closeTime = clip->length;
        if (clip->name == "PopupOpen") openTime = clip->length;
    }
}

void Popup::OnAnimationIn() {
    vl::Animator* anim = animator.get();
    if (!anim) {
        // Nothing would ever end the animation and the queue would wait for it for good.
        vl::LogError("Popup '" + gameObject()->name() +
                         "' has no animator on its second child; shown without animation",
                     this);
        BaseScreen::OnAnimationIn();
        return;
    }
    ReadClipTimes();
    vl::Transform* body = Body();
    bodyScale_ = body->localScale();
    body->set_localScale(vl::Vector3::zero);
    anim->Play("Open", -1, 0.f);
    vl::StartCoroutine(this, RunPopup(openTime, [this] {
                           // The open clip ends at full size; our clips carry no scale curves, so the
                           // end pose is put in place here, else the body stays too small to touch.
                           if (vl::Transform* b = Body()) b->set_localScale(bodyScale_);
                           BaseScreen::OnAnimationIn();
                       }));
}

void Popup::OnAnimationOut() {
    vl::Animator* anim = animator.get();
    if (!anim) {
        vl::LogError("Popup '" + gameObject()->name() +
                         "' has no animator on its second child; hidden without animation",
                     this);
        BaseScreen::OnAnimationOut();
        return;
    }
    anim->Play("Close", -1, 0.f);
    vl::StartCoroutine(this, RunPopup(closeTime, [this] { BaseScreen::OnAnimationOut(); }));
}

vl::Routine Popup::RunPopup(float waitTime, std::function<void()> onComplete) {
    co_await vl::WaitForSecondsRealtime{waitTime};
    if (onComplete) onComplete();
}

}  // namespace ScreenMgr
