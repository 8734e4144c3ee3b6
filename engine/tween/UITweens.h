#pragma once
// Tweens of UI properties: anchored position, size, canvas-group alpha, slider value, graphic colour and
// image fill. Each targets its component: destroying it kills the tween without completion, and
// Tweens::Kill(component) kills them. A library of its own: link engine::tween_ui.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace vl {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

Tween DOAnchorPos(RectTransform* rt, Vector2 endValue, float duration);
Tween DOAnchorPosX(RectTransform* rt, float endValue, float duration);
Tween DOAnchorPosY(RectTransform* rt, float endValue, float duration);
Tween DOSizeDelta(RectTransform* rt, Vector2 endValue, float duration);
Tween DOShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);
Tween DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10,
                       float elasticity = 1.f);
Tween DOFade(CanvasGroup* group, float endValue, float duration);
Tween DOFade(Graphic* graphic, float endAlpha, float duration);
Tween DOColor(Graphic* graphic, Color endValue, float duration);
Tween DOFillAmount(Image* image, float endValue, float duration);
// Through the slider's value setter, so onValueChanged hears every step.
Tween DOValue(Slider* slider, float endValue, float duration);

}  // namespace vl
