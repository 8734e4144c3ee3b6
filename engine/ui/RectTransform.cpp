/*
 * Keeps two copies of the rectangle's values: the fields, which setters and data write, and
 * applied_, which rect_ and the local position are computed from. Setters store a field and call
 * SyncChain, which brings the RectTransform ancestors up to date before this object. Applying a
 * difference runs Recompute, which derives the size, writes the local position and passes a
 * changed rectangle down to the children. Moves made through the plain transform arrive in
 * OnTransformChanged and are turned back into an anchored position; writing_ keeps the class's own
 * writes out of that path.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
namespace {

// Exact comparison: Vector2's operator== is approximate, and a change of 1e-6 must still be applied.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
std::string Text(Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

}  // namespace

// Data writes these members directly, past the setters, so nothing is applied at that moment;
// Pending finds the difference at the next sync.
VL_COMPONENT(RectTransform, fields.Add("anchorMin", &RectTransform::anchorMin_)
                                .Add("anchorMax", &RectTransform::anchorMax_)
                                .Add("pivot", &RectTransform::pivot_)
                                .Add("anchoredPosition", &RectTransform::anchoredPosition_)
                                .Add("sizeDelta", &RectTransform::sizeDelta_));

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->ReplaceTransform<RectTransform>();
    // Installing the transform derives the anchored position from the old local position, which
    // need not be zero when the parent's pivot is off centre.
    rt->set_anchoredPosition(Vector2::zero);
    return rt;
}

// NaN compares unequal even to itself, so such a field counts as pending until ApplyFields puts
// the last good value back.
bool RectTransform::Pending() const {
    return !Same(anchorMin_, applied_.anchorMin) || !Same(anchorMax_, applied_.anchorMax) ||
           !Same(pivot_, applied_.pivot) || !Same(anchoredPosition_, applied_.anchoredPosition) ||
           !Same(sizeDelta_, applied_.sizeDelta);
}

// Const so that rect() can apply pending values on demand. Ancestors go first because this size
// depends on the parent's rect_; a parent that changes may already apply this object through
// ParentRectChanged, and then nothing is pending here.
void RectTransform::SyncChain() const {
    auto* self = const_cast<RectTransform*>(this);
    if (self->parentRect_) self->parentRect_->SyncChain();
    if (self->Pending()) self->ApplyFields();
}

// Without a RectTransform parent the anchors have nothing to span: the size is the size delta
// alone and the anchor point is the parent's origin.
Rect RectTransform::ParentRect() const { return parentRect_ ? parentRect_->rect_ : Rect::zero; }

// The pivot picks a point between the two anchors. With a parent from x = -50 to 50, anchors 0 and
// 1 and pivot 0.25, the fraction is 0.25 and the reference is -50 + 100 * 0.25 = -25.
Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 a = applied_.anchorMin + Vector2::Scale(applied_.anchorMax - applied_.anchorMin, applied_.pivot);
    return p.position() + Vector2::Scale(p.size(), a);
}

void RectTransform::ApplyFields() {
    // A value that is not finite would poison every position below it: keep the last good one.
    auto check = [this](Vector2& field, Vector2 good, const char* name) {
        if (Finite(field)) return;
        LogErrorFormat(gameObject(), "RectTransform '{}': {} {} is not finite; kept {}", this->name(), name,
                       Text(field), Text(good));
        field = good;
    };
    check(anchorMin_, applied_.anchorMin, "anchorMin");
    check(anchorMax_, applied_.anchorMax, "anchorMax");
    check(pivot_, applied_.pivot, "pivot");
    check(anchoredPosition_, applied_.anchoredPosition, "anchoredPosition");
    check(sizeDelta_, applied_.sizeDelta, "sizeDelta");
    // Must come before Recompute, which reads only applied_.
    applied_ = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    Recompute();
}

// Example: parent width 200, anchors 0.25 to 0.75 and size delta -20 give 200 * 0.5 - 20 = 80;
// with pivot 0.5 the rectangle starts at x = -40.
void RectTransform::Recompute() {
    Rect p = ParentRect();
    Vector2 size = Vector2::Scale(p.size(), applied_.anchorMax - applied_.anchorMin) + applied_.sizeDelta;
    // Reported by ReportBadSize once the canvas uses it: setting anchors one by one passes through
    // inverted spans that are not mistakes.
    negative_ = size.x < 0 || size.y < 0;
    if (negative_) {
        negativeSize_ = size;
        size = Vector2::Max(size, Vector2::zero);
    }
    Rect r(-applied_.pivot.x * size.x, -applied_.pivot.y * size.y, size.x, size.y);
    // Written even when the rectangle keeps its size, since a change of anchors or of the parent's
    // rectangle can move the anchor point alone.
    WritePosition();
    if (!SameRect(r, rect_)) {
        // Stored before the children are told, because they read it through ParentRect.
        rect_ = r;
        for (Transform* c : children()) {
            if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ParentRectChanged();
        }
    }
}

void RectTransform::ParentRectChanged() {
    if (Pending()) {
        ApplyFields();
    } else {
        Recompute();
    }
}

void RectTransform::WritePosition() {
    Vector2 local = AnchorReference() + applied_.anchoredPosition;
    // Remembered so that OnTransformChanged can tell a later outside move from the position
    // written here.
    syncedLocal_ = local;
    const Vector3& lp = localPosition();
    if (lp.x == local.x && lp.y == local.y) return;
    writing_ = true;
    set_localPosition(Vector3(local, lp.z));
    writing_ = false;
}

// Tells apart four causes, in this order: first installation, rect values still pending, a local
// position moved from outside, and a new parent with the local pose unchanged.
void RectTransform::OnTransformChanged() {
    if (writing_) return;
    const Transform* p = parent();
    const bool parentChanged = !initialized_ || p != knownParent_;
    if (parentChanged) {
        knownParent_ = p;
        parentRect_ = dynamic_cast<RectTransform*>(const_cast<Transform*>(p));
    }
    const Vector2 local = localPosition().xy();
    if (!initialized_) {
        // Installed over a plain transform: keep where the object was.
        initialized_ = true;
        // AnchorReference reads applied_, so the fields are copied before the anchored position is
        // worked out from it.
        applied_ = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
        anchoredPosition_ = applied_.anchoredPosition = local - AnchorReference();
        rect_ = Rect(-1, -1, -1, -1);  // forces the children to be told
        Recompute();
        return;
    }
    // Rect values set since the last sync win over a local position set in the same stretch (data
    // sets the pose and the fields in either order).
    if (Pending()) {
        ApplyFields();
        return;
    }
    if (!Same(local, syncedLocal_)) {
        // The inverse of WritePosition: a local x of 30 with the anchor point at -25 becomes an
        // anchored x of 55. The size does not depend on the position, so Recompute is needed only
        // under a new parent.
        anchoredPosition_ = applied_.anchoredPosition = local - AnchorReference();
        syncedLocal_ = local;
        if (parentChanged) Recompute();
        return;
    }
    // Reparented keeping the local pose: keep the rect values, move to the new parent's anchors.
    if (parentChanged) Recompute();
}

// The anchored position and size delta stay as they are, so moving an anchor moves or resizes the
// rectangle.
void RectTransform::set_anchorMin(Vector2 v) {
    anchorMin_ = v;
    SyncChain();
}
void RectTransform::set_anchorMax(Vector2 v) {
    anchorMax_ = v;
    SyncChain();
}
void RectTransform::set_pivot(Vector2 v) {
    pivot_ = v;
    SyncChain();
}
void RectTransform::set_anchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    SyncChain();
}
void RectTransform::set_sizeDelta(Vector2 v) {
    sizeDelta_ = v;
    SyncChain();
}

Vector3 RectTransform::anchoredPosition3D() const { return Vector3(anchoredPosition_, localPosition().z); }
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    // Goes first so that the local x and y read on the next line already include the new anchored
    // position.
    set_anchoredPosition(v.xy());
    if (localPosition().z != v.z) set_localPosition(Vector3(localPosition().xy(), v.z));
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}
// Keeps the upper-right corner fixed. With size 100, pivot 0.5 and anchored position 0, moving the
// offset from -50 to -40 gives d = 10, size 90 and position 5, and offsetMax stays 5 + 45 = 50.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one - pivot_);
    SyncChain();
}
// The mirror case: the pivot moves by d * pivot, which leaves the lower-left corner in place.
void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    SyncChain();
}

Rect RectTransform::rect() const {
    SyncChain();
    return rect_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    if (!std::isfinite(size)) {
        LogErrorFormat(
            gameObject(),
            "RectTransform '{}': SetSizeWithCurrentAnchors with a size that is not finite; ignored", name());
        return;
    }
    if (size < 0) {
        LogErrorFormat(gameObject(),
                       "RectTransform '{}': SetSizeWithCurrentAnchors with negative size {:.6f}; set to 0",
                       name(), size);
        size = 0;
    }
    // The parent's rectangle must be current before its size is used below.
    SyncChain();
    Vector2 sd = sizeDelta_;
    // For size 80 in a parent 200 wide with anchors 0.25 to 0.75, the size delta is 80 - 100 =
    // -20.
    sd[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    set_sizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    if (!std::isfinite(inset) || !std::isfinite(size)) {
        LogErrorFormat(
            gameObject(),
            "RectTransform '{}': SetInsetAndSizeFromParentEdge with a value that is not finite; ignored",
            name());
        return;
    }
    if (size < 0) {
        LogErrorFormat(
            gameObject(),
            "RectTransform '{}': SetInsetAndSizeFromParentEdge with negative size {:.6f}; set to 0", name(),
            size);
        size = 0;
    }
    const float a = end ? 1.f : 0.f;
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // The pivot lies inside the rectangle, so its share of the size is added to the inset. Right
    // edge, inset 10, size 100, pivot 0.5: -10 - 50 = -60, which puts the right side 10 short of
    // the parent's.
    anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    SyncChain();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

// The local corners come first because that call applies pending values, which can change the
// local position the matrix depends on.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::ForceUpdateRectTransforms() { SyncChain(); }

void RectTransform::ReportBadSize() {
    if (!negative_) {
        // Cleared once the size is good again, so a later negative size is logged anew.
        negativeLogged_ = false;
        return;
    }
    if (negativeLogged_) return;
    LogErrorFormat(gameObject(), "RectTransform '{}': negative size {}; counted as 0", name(),
                   Text(negativeSize_));
    negativeLogged_ = true;
}

void RectTransform::DriveAsRootCanvas(Vector2 size, const Vector3& worldPosition,
                                      const Quaternion& worldRotation, float scale) {
    anchorMin_ = anchorMax_ = Vector2::zero;
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    // Synced before the pose is written: with values still pending, OnTransformChanged would apply
    // those and override the new position.
    SyncChain();
    const Quaternion r = rotation();
    // Rotation, scale and position are each written only when they differ, so driving an unchanged
    // canvas again leaves its transform alone.
    if (r.x != worldRotation.x || r.y != worldRotation.y || r.z != worldRotation.z || r.w != worldRotation.w)
        set_rotation(worldRotation);
    const Vector3 s(scale, scale, scale);
    const Vector3& ls = localScale();
    if (ls.x != s.x || ls.y != s.y || ls.z != s.z) set_localScale(s);
    const Vector3 wp = position();
    if (wp.x != worldPosition.x || wp.y != worldPosition.y || wp.z != worldPosition.z)
        set_position(worldPosition);
}

}  // namespace vl
