/*
 * Places a content rectangle inside a viewport from two sides: the drag handlers set its position
 * from the pointer, and LateUpdate springs, glides or clamps it once the drag is over. Both depend
 * on viewBounds_ and contentBounds_, boxes in the viewport's local space, so UpdateBounds has to
 * run before CalculateOffset or the normalized position reads them. While a drag lasts, LateUpdate
 * also measures the speed that the glide starts from. It raises onValueChanged at its end, by
 * comparing with the position and bounds it stored last time.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIEventFields.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_ENUM(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped});
VL_COMPONENT(ScrollRect, fields.Add("content", &ScrollRect::content)
                             .Add("viewport", &ScrollRect::viewport)
                             .Add("horizontal", &ScrollRect::horizontal)
                             .Add("vertical", &ScrollRect::vertical)
                             .Add("movementType", &ScrollRect::movementType)
                             .Add("elasticity", &ScrollRect::elasticity)
                             .Add("inertia", &ScrollRect::inertia)
                             .Add("decelerationRate", &ScrollRect::decelerationRate)
                             .Add("scrollSensitivity", &ScrollRect::scrollSensitivity)
                             .Add("onValueChanged", &ScrollRect::onValueChanged));

namespace {
// Compared exactly, so even a tiny change of a box counts as a change.
bool SameBounds(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
    return a0.x == b0.x && a0.y == b0.y && a1.x == b1.x && a1.y == b1.y;
}
// How far an over-stretched drag shows: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches viewSize but stays below it: 100 past the edge of a 200 wide view
    // gives (1 - 1 / 1.275) * 200, about 43. The sign keeps the direction of the pull.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::Awake() { ui::detail::EnsureRectTransform(this); }
// Forgetting the stored state makes the first LateUpdate with content report the position, even if
// nothing moved.
void ScrollRect::OnEnable() { hasPrev_ = false; }
void ScrollRect::OnDisable() {
    // A drag cut off here does not resume on enabling: OnDrag ignores the pointer until another
    // OnBeginDrag.
    dragging_ = false;
    velocity_ = Vector2::zero;
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Const because the getters refresh the bounds too; the boxes are mutable for that reason. Without
// a view the old boxes stay, and without content its box is emptied.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners seen from the viewport.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = view->worldToLocalMatrix();
    // Starting from the infinities lets the first corner replace both. The box is upright in the
    // viewport's space, so rotated content is measured by its outer extent.
    Vector2 mn = Vector2::positiveInfinity, mx = Vector2::negativeInfinity;
    for (const Vector3& w : corners) {
        const Vector2 p = toView.MultiplyPoint3x4(w).xy();
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    const Vector2 excess = viewBounds_.size() - size;
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view of 0..100 and content of 40..100 whose pivot is 1, excess is 40: the centre
        // goes from 70 to 50 and the box becomes 0..100. Content resting at its pivot's edge thus
        // needs no correction.
        if (excess[a] > 0) {
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// How far the content must still move, after a shift by delta, to leave no gap at an edge. With a
// view of 0..100 and content of 0..300, a delta of 20 opens a gap of 20 at the low edge and the
// offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        const float maxOffset = viewBounds_.max.x - mx.x, minOffset = viewBounds_.min.x - mn.x;
        // The content box is at least as large as the view, so there is a gap at one edge at most.
        // The small tolerance keeps rounding noise from starting the spring.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = viewBounds_.max.y - mx.y, minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // An axis that is switched off keeps its current position, whatever the caller worked out.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        c->set_anchoredPosition(position);
        // The boxes describe the old place once the content has moved, and the caller may still
        // read them.
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    UpdateBounds();
    const float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
    // Nothing to scroll on this axis, so the answer is one end or the other; this also keeps the
    // division below away from zero.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.f : 0.f;
    // With a view of 0..100 and content of -100..200 this is 100 / 200, the middle.
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
}

// Works on either axis even when dragging along it is switched off, and a value outside 0..1 puts
// the content past its edge. The event is left to the next LateUpdate.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    // Pending layout has to be applied first, or the sizes measured below could be out of date.
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    const float contentMin = viewBounds_.min[axis] - value * hidden;
    // With a view of 0..100, content of 0..300 and a value of 0.5, hidden is 200 and contentMin is
    // -100, so the content moves by -100 from where it is.
    const float target = c->anchoredPosition()[axis] + contentMin - contentBounds_.min[axis];
    Vector2 ap = c->anchoredPosition();
    if (std::fabs(ap[axis] - target) > 0.01f) {
        ap[axis] = target;
        c->set_anchoredPosition(ap);
        // A glide still running would carry the content away from the position just set.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::set_horizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::set_verticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // Pressing stops a glide at once, before it is known whether a drag follows.
    if (e.button == InputButton::Left) velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // The start stays zero if the pointer cannot be converted to the viewport's space.
    pointerStartLocalCursor_ = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             pointerStartLocalCursor_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                  e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so corrections at the
    // edges do not add up and the content stays under the pointer.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The boxes belong to the content's current position, so the shift is taken from there and not
    // from the start.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has already put the content at the edge; subtracting the rubber amount lets it
    // show part of the pull. At 100 past the edge of a 200 wide view it rests about 43 past it.
    // Clamped content stays at the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    // Unscaled time, so scrolling goes on while the game's time is slowed or paused.
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    // Motion needs elapsed time, and the speed below is divided by it; the change check at the end
    // runs regardless.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
            Vector2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (movementType == MovementType::Elastic && offset[a] != 0) {
                    // The glide's speed is handed to the spring, so content thrown past an edge
                    // slows and returns without a jolt.
                    float speed = velocity_[a];
                    position[a] =
                        Mathf::SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a],
                                          speed, elasticity, Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    velocity_[a] = speed;
                } else if (inertia) {
                    // The power makes the decay independent of the frame rate: at 0.135 a speed of
                    // 1000 falls to about 367 after half a second, in however many frames. Below 1
                    // it is cut to zero so the glide ends.
                    velocity_[a] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                    position[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // The glide may have passed an edge in this step, so the new position is corrected
                // before it is applied.
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
            // Blended over several frames, so one uneven frame does not decide the throw: at a dt
            // of 0.02 the speed takes up a fifth of the difference.
            velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
        }
    }
    const Vector2 ap = c->anchoredPosition();
    // A resized view or content counts as a change too, since it alters the normalized position
    // while the content stays put.
    if (!hasPrev_ ||
        !SameBounds(viewBounds_.min, viewBounds_.max, prevViewBounds_.min, prevViewBounds_.max) ||
        !SameBounds(contentBounds_.min, contentBounds_.max, prevContentBounds_.min, prevContentBounds_.max) ||
        ap.x != prevPosition_.x || ap.y != prevPosition_.y) {
        onValueChanged.Invoke(normalizedPosition());
        // This is the position read before the event, so a listener that moves the content causes
        // another event on the next LateUpdate.
        prevPosition_ = ap;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        hasPrev_ = true;
    }
}

}  // namespace vl
