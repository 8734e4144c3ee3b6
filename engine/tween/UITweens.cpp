/*
 * Builds tweens that move one property of a UI component through a getter and a setter that
 * capture the component's raw pointer. Tweens::To, Shake or Punch makes the tween first, then
 * Bound ties it to the component or, for a null one, kills it. The start is read through the
 * getter at the tween's first step, so a delayed tween sets out from the value held then, not from
 * the one at the call.
 */
#include "engine/tween/UITweens.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace vl {

namespace {
// The tween dies with `owner`, so the accessors may hold its raw pointer.
Tween Bound(Tween t, Object* owner, const char* verb) {
    // The tween already exists here, because arguments are made before the call. Killing it turns
    // its handle stale at once, so a null component yields a stale handle and not a tween that
    // plays on nothing.
    if (!owner) {
        LogWarningFormat("{} on a null component; the tween is killed at once", verb);
        t.Kill();
        return t;
    }
    return t.SetTarget(owner);
}
}  // namespace

Tween DOAnchorPos(RectTransform* rt, Vector2 endValue, float duration) {
    // The null test covers a tween made for a null component, which exists until Bound kills it.
    // It cannot notice a destroyed component, since the captured pointer does not change; that
    // case rests on the target set in Bound.
    return Bound(Tweens::To([rt] { return rt ? rt->anchoredPosition() : Vector2(); },
                            [rt](Vector2 v) {
                                if (rt) rt->set_anchoredPosition(v);
                            },
                            endValue, duration),
                 rt, "DOAnchorPos");
}

Tween DOAnchorPosX(RectTransform* rt, float endValue, float duration) {
    return Bound(Tweens::To([rt] { return rt ? rt->anchoredPosition().x : 0.f; },
                            [rt](float x) {
                                // y is read afresh at each write, so an X tween and a Y tween can
                                // run on the same rect. With x at 30 and y just moved to 45 by the
                                // other, this writes (30, 45).
                                if (rt) rt->set_anchoredPosition({x, rt->anchoredPosition().y});
                            },
                            endValue, duration),
                 rt, "DOAnchorPosX");
}

Tween DOAnchorPosY(RectTransform* rt, float endValue, float duration) {
    return Bound(Tweens::To([rt] { return rt ? rt->anchoredPosition().y : 0.f; },
                            [rt](float y) {
                                if (rt) rt->set_anchoredPosition({rt->anchoredPosition().x, y});
                            },
                            endValue, duration),
                 rt, "DOAnchorPosY");
}

Tween DOSizeDelta(RectTransform* rt, Vector2 endValue, float duration) {
    return Bound(Tweens::To([rt] { return rt ? rt->sizeDelta() : Vector2(); },
                            [rt](Vector2 v) {
                                if (rt) rt->set_sizeDelta(v);
                            },
                            endValue, duration),
                 rt, "DOSizeDelta");
}

// Takes no end value: a shake moves around the start and comes back to it. The duration comes
// before the strength here, while DOPunchAnchorPos takes the punch first.
Tween DOShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato, float randomness,
                       bool fadeOut) {
    return Bound(Tweens::Shake([rt] { return rt ? rt->anchoredPosition() : Vector2(); },
                               [rt](Vector2 v) {
                                   if (rt) rt->set_anchoredPosition(v);
                               },
                               duration, strength, vibrato, randomness, fadeOut),
                 rt, "DOShakeAnchorPos");
}

Tween DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato, float elasticity) {
    return Bound(Tweens::Punch([rt] { return rt ? rt->anchoredPosition() : Vector2(); },
                               [rt](Vector2 v) {
                                   if (rt) rt->set_anchoredPosition(v);
                               },
                               punch, duration, vibrato, elasticity),
                 rt, "DOPunchAnchorPos");
}

Tween DOFade(CanvasGroup* group, float endValue, float duration) {
    return Bound(Tweens::To([group] { return group ? group->alpha() : 0.f; },
                            [group](float a) {
                                // set_alpha clamps to 0..1, so an ease that overshoots is
                                // flattened at the ends: 1.1 is stored as 1.
                                if (group) group->set_alpha(a);
                            },
                            endValue, duration),
                 group, "DOFade");
}

Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
    return Bound(Tweens::To([graphic] { return graphic ? graphic->color.a : 0.f; },
                            [graphic](float a) {
                                // Touches alpha alone, so the red, green and blue set elsewhere
                                // survive the fade.
                                if (graphic) graphic->color.a = a;
                            },
                            endAlpha, duration),
                 graphic, "DOFade");
}

Tween DOColor(Graphic* graphic, Color endValue, float duration) {
    return Bound(Tweens::To([graphic] { return graphic ? graphic->color : Color(); },
                            [graphic](Color c) {
                                // Writes all four channels, alpha included. Run together with
                                // DOFade on the same graphic, the two overwrite each other's
                                // alpha, and the later write of a frame stands.
                                if (graphic) graphic->color = c;
                            },
                            endValue, duration),
                 graphic, "DOColor");
}

Tween DOFillAmount(Image* image, float endValue, float duration) {
    return Bound(Tweens::To([image] { return image ? image->fillAmount() : 0.f; },
                            [image](float f) {
                                if (image) image->set_fillAmount(f);
                            },
                            endValue, duration),
                 image, "DOFillAmount");
}

Tween DOValue(Slider* slider, float endValue, float duration) {
    return Bound(Tweens::To([slider] { return slider ? slider->value() : 0.f; },
                            [slider](float v) {
                                if (slider) slider->set_value(v);
                            },
                            endValue, duration),
                 slider, "DOValue");
}

}  // namespace vl
