/*
 * Turns pointer events into widget state, button clicks and slider values. The base class keeps
 * two flags, pointer inside and pointer down, and works out the visual state and tint from them
 * when asked, so nothing has to be refreshed when a canvas group changes. A slider sends value
 * changes through Set, which clamps, stores, redraws and then notifies. Changes of its range or
 * direction redraw separately, because the same value may then belong at another place.
 */
#include "engine/ui/Selectable.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEventFields.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_STRUCT(ColorBlock, fields.Add("normalColor", &ColorBlock::normalColor)
                          .Add("highlightedColor", &ColorBlock::highlightedColor)
                          .Add("pressedColor", &ColorBlock::pressedColor)
                          .Add("selectedColor", &ColorBlock::selectedColor)
                          .Add("disabledColor", &ColorBlock::disabledColor)
                          .Add("colorMultiplier", &ColorBlock::colorMultiplier)
                          .Add("fadeDuration", &ColorBlock::fadeDuration));
VL_ENUM(Selectable::Transition, {"None", Selectable::Transition::None},
        {"ColorTint", Selectable::Transition::ColorTint}, {"SpriteSwap", Selectable::Transition::SpriteSwap},
        {"Animation", Selectable::Transition::Animation});
VL_ENUM(Slider::Direction, {"LeftToRight", Slider::Direction::LeftToRight},
        {"RightToLeft", Slider::Direction::RightToLeft}, {"BottomToTop", Slider::Direction::BottomToTop},
        {"TopToBottom", Slider::Direction::TopToBottom});

VL_COMPONENT(Selectable, fields.Add("interactable", &Selectable::interactable_)
                             .Add("transition", &Selectable::transition)
                             .Add("colors", &Selectable::colors)
                             .Add("targetGraphic", &Selectable::targetGraphic));
VL_COMPONENT(Button, fields.Base<Selectable>().Add("onClick", &Button::onClick));
VL_COMPONENT(Slider, fields.Base<Selectable>()
                         .Add("fillRect", &Slider::fillRect)
                         .Add("handleRect", &Slider::handleRect)
                         .Add("direction", &Slider::direction_)
                         .Add("minValue", &Slider::minValue_)
                         .Add("maxValue", &Slider::maxValue_)
                         .Add("wholeNumbers", &Slider::wholeNumbers_)
                         .Add("value", &Slider::value_)
                         .Add("onValueChanged", &Slider::onValueChanged));

// ---- Selectable ----
void Selectable::Awake() {
    ui::detail::EnsureRectTransform(this);
    // A graphic chosen beforehand is kept; otherwise the one on the same object is used, if there
    // is one.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

// Without this, a widget disabled in the middle of a press would still count as pressed when
// enabled again.
void Selectable::OnDisable() {
    isPointerInside_ = false;
    isPointerDown_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority: a widget that is not interactable reads Disabled even
// while held, and a held one stays Pressed when the pointer slides off it. Selected is not
// produced here.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTintColor() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Selectable::OnPointerDown(PointerEventData& e) {
    // Other buttons leave the flag alone, so a right click does not show as pressed.
    if (e.button == InputButton::Left) isPointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button == InputButton::Left) isPointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }

// ---- Button ----
void Button::OnPointerClick(PointerEventData& e) {
    // Checked at the click itself, since the widget may have been switched off after the press.
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Slider ----
void Slider::Awake() { Selectable::Awake(); }

void Slider::OnEnable() {
    // Values set in data are put in range without telling anyone, as a freshly loaded slider would be.
    CheckRange();
    // Set returns early when the value is already in range, so the visuals need their own update
    // after it.
    Set(value_, false);
    UpdateVisuals();
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// Reports a reversed range once rather than at every call, and is armed again as soon as the range
// is in order. The limits themselves are left as they are.
void Slider::CheckRange() {
    if (minValue_ > maxValue_) {
        if (!rangeErrorLogged_) {
            LogErrorFormat(
                gameObject(),
                "Slider '{}': minValue {:.6f} is above maxValue {:.6f}; the value is kept between them",
                gameObject()->name(), minValue_, maxValue_);
            rangeErrorLogged_ = true;
        }
    } else {
        rangeErrorLogged_ = false;
    }
}

float Slider::Clamp(float v) const {
    // Sorting the limits keeps clamping meaningful for a reversed range: with a minimum of 10 and
    // a maximum of 0, a value of 12 becomes 10.
    const float lo = Mathf::Min(minValue_, maxValue_), hi = Mathf::Max(minValue_, maxValue_);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) c = Mathf::Round(c);
    return c;
}

// The single way to change the value after loading. A value that is not finite is refused, as it
// could not be clamped or drawn.
void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        LogErrorFormat(gameObject(), "Slider '{}': value is not finite; kept {:.6f}", gameObject()->name(),
                       value_);
        return;
    }
    const float c = Clamp(v);
    // No change means no redraw and no event. It also ends the recursion when a listener sets the
    // same value again.
    if (c == value_) return;
    // Stored and drawn before the event, so a listener sees the slider in its new state.
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(c);
}

void Slider::set_minValue(float v) {
    if (!std::isfinite(v)) {
        LogErrorFormat(gameObject(), "Slider '{}': minValue is not finite; kept {:.6f}", gameObject()->name(),
                       minValue_);
        return;
    }
    if (v == minValue_) return;
    minValue_ = v;
    CheckRange();
    // Raises the event if the new limit pushes the value: raising the minimum to 4 turns a value
    // of 2 into 4.
    Set(value_, true);
    // Needed even when the value stayed: 5 lies at 0.5 of 0..10 but at about 0.17 of 4..10.
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    if (!std::isfinite(v)) {
        LogErrorFormat(gameObject(), "Slider '{}': maxValue is not finite; kept {:.6f}", gameObject()->name(),
                       maxValue_);
        return;
    }
    if (v == maxValue_) return;
    maxValue_ = v;
    CheckRange();
    // Lowering the maximum to 3 turns a value of 5 into 3, with an event.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    // Switching it on rounds the current value at once, so 2.4 becomes 2 and listeners are told.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // A range without length has no fractions; 0 is returned instead of dividing by it.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(minValue_, maxValue_, v)); }

// Places the fill and handle through their anchors, which are fractions of the parent, so they
// stay right when the parent is resized. Both axes are written, so anchors set by hand on these
// rectangles are lost.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->gameObject()->GetComponent<Image>();
        // A filled image draws part of itself, so its rectangle is not resized.
        if (image && image->type == Image::Type::Filled) {
            image->set_fillAmount(n);
        } else {
            Vector2 mn = Vector2::zero, mx = Vector2::one;
            // A reversed slider grows from the far end: at 0.25 the fill spans 0.75 to 1, and the
            // handle below sits at 0.75.
            if (reversed())
                mn[a] = 1 - n;
            else
                mx[a] = n;
            fill->set_anchorMin(mn);
            fill->set_anchorMax(mx);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        // Equal anchors on the slider's axis pin the handle to a point, while on the other axis it
        // spans the parent.
        mn[a] = mx[a] = reversed() ? 1 - n : n;
        handle->set_anchorMin(mn);
        handle->set_anchorMax(mx);
    }
}

// Asked at the press and again for each drag event, so a slider switched off while held stops
// following the pointer.
bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Cleared first, so a press on the track does not reuse the offset of an earlier grab.
    offset_ = Vector2::zero;
    RectTransform* handle = handleRect.get();
    const Vector2 at = e.pointerPressRaycast.screenPosition;
    Vector2 local;
    if (handle && handle->parent() &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, at, e.enterEventCamera())) {
        // Grabbing the handle off its centre must not make it jump.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, at, e.pressEventCamera(), local))
            offset_ = local;
    } else {
        // A press away from the handle moves the value straight to the pointer.
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (MayDrag(e)) UpdateDrag(e);
}

// Lets the handle follow from the first movement instead of waiting for the pointer to travel the
// drag distance.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's parent is the track the pointer is measured along; the fill's parent serves
    // when there is no such handle. With neither, dragging does nothing.
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) {
        if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    }
    if (!area) return;
    const int a = axis();
    const Rect r = area->rect();
    // Written as a negation so that a size that is not a number is turned away along with zero and
    // negative ones, before the division.
    if (!(r.size()[a] > 0)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(),
                                                                  local))
        return;
    // Local points are relative to the pivot; this makes them relative to the rectangle's
    // lower-left corner.
    local -= r.position();
    // On a track 200 long, a pointer 150 along it that grabbed the handle 10 past its pivot gives
    // 140 / 200 = 0.7, or 0.3 when reversed.
    const float v = Mathf::Clamp01((local - offset_)[a] / r.size()[a]);
    set_normalizedValue(reversed() ? 1 - v : v);
}

}  // namespace vl
