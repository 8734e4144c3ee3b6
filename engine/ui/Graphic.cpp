/*
 * Answers what the event system and drawing ask of a graphic: its rectangle, its canvas, its faded
 * colour and whether a screen point hits it. The hit test climbs the transform chain so that masks
 * on the way can reject the point.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_COMPONENT(Graphic, fields.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget));
VL_COMPONENT(RectMask2D, );
VL_COMPONENT(Mask, fields.Add("showMaskGraphic", &Mask::showMaskGraphic));
VL_COMPONENT(GraphicRaycaster,
             fields.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics));

void Graphic::Awake() { ui::detail::EnsureRectTransform(this); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

// Works on a copy, so the stored colour keeps its own alpha: 0.8 under groups of 0.5 gives 0.4.
Color Graphic::renderColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, camera)) return false;
    // The walk starts at the graphic's own object, so a mask beside it clips too. Masks clip by
    // rectangle; a disabled one, or one without a RectTransform, lets the point through.
    for (Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!dynamic_cast<RectMask2D*>(c.get()) && !dynamic_cast<Mask*>(c.get())) continue;
            if (!c->isActiveAndEnabled()) continue;
            auto* maskRect = dynamic_cast<RectTransform*>(t);
            if (maskRect &&
                !RectTransformUtility::RectangleContainsScreenPoint(maskRect, screenPoint, camera))
                return false;
        }
    }
    return true;
}

void RectMask2D::Awake() { ui::detail::EnsureRectTransform(this); }
void Mask::Awake() { ui::detail::EnsureRectTransform(this); }

}  // namespace vl
