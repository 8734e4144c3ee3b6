/*
 * Plays a panel's opening and closing as one tween at a time, held in tween_. Awake records the
 * open scale or finds the canvas group and puts the panel in its closed state; Show and Hide then
 * move between the two ends. Show activates the object before tweening, while Hide deactivates it
 * only once its tween has completed.
 */
#include "game/ui/effects/UIEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "game/ui/effects/EaseField.h"

namespace MainGame::UI {

VL_ENUM(UIEffect::EffectType, {"Scale", UIEffect::EffectType::Scale}, {"Fade", UIEffect::EffectType::Fade});
// originalScale and canvasGroup are left out because Awake derives them from the object.
VL_COMPONENT(UIEffect, fields.Add("backGround", &UIEffect::backGround)
                           .Add("effectType", &UIEffect::effectType)
                           .Add("duration", &UIEffect::duration)
                           .Add("scaleStart", &UIEffect::scaleStart)
                           .Add("scaleEaseIn", &UIEffect::scaleEaseIn)
                           .Add("scaleEaseOut", &UIEffect::scaleEaseOut)
                           .Add("fadeStart", &UIEffect::fadeStart)
                           .Add("fadeEnd", &UIEffect::fadeEnd));

void UIEffect::Awake() {
    if (effectType == EffectType::Fade) {
        vl::CanvasGroup* group = GetComponent<vl::CanvasGroup>();
        // A fading panel needs no canvas group of its own; one is added when it is missing.
        if (!group) group = gameObject()->AddComponent<vl::CanvasGroup>();
        canvasGroup = group;
        group->set_alpha(fadeStart);
    } else {
        // Must be read before the next line overwrites it: with the default scaleStart of zero,
        // Show would otherwise grow the panel from zero to zero.
        originalScale = transform()->localScale();
        transform()->set_localScale(scaleStart);
    }
}

void UIEffect::SetBackground(bool active) {
    if (vl::GameObject* bg = backGround.get()) bg->SetActive(active);
}

void UIEffect::Show(std::function<void()> completion) {
    tween_.Kill();
    gameObject()->SetActive(true);  // wakes a panel that starts inactive: Awake takes its scale first
    SetBackground(true);
    if (effectType == EffectType::Fade) {
        vl::CanvasGroup* group = canvasGroup.get();
        if (!group) return;
        // Starts over from fadeStart even when a hide was cut off halfway.
        group->set_alpha(fadeStart);
        tween_ = vl::DOFade(group, fadeEnd, duration);
    } else {
        transform()->set_localScale(scaleStart);
        tween_ = vl::DOScale(transform(), originalScale, duration).SetEase(scaleEaseIn);
    }
    tween_.OnComplete([completion = std::move(completion)] {
        if (completion) completion();
    });
}

void UIEffect::Hide(std::function<void()> completion) {
    tween_.Kill();
    if (effectType == EffectType::Fade) {
        vl::CanvasGroup* group = canvasGroup.get();
        if (!group) return;
        // No reset here: a hide that interrupts a show at alpha 0.5 fades on from 0.5.
        tween_ = vl::DOFade(group, fadeStart, duration);
    } else {
        tween_ = vl::DOScale(transform(), scaleStart, duration).SetEase(scaleEaseOut);
    }
    // The callback holds a Ref instead of `this`, so a panel destroyed meanwhile is skipped while
    // the completion still runs. The panel is switched off before the completion, which may
    // therefore call Show again without being undone.
    vl::Ref<UIEffect> self(this);
    tween_.OnComplete([self, completion = std::move(completion)] {
        if (UIEffect* effect = self.get()) {
            effect->gameObject()->SetActive(false);
            effect->SetBackground(false);
        }
        if (completion) completion();
    });
}

}  // namespace MainGame::UI
