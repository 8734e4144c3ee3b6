#pragma once
// The transform of every UI object: a rectangle placed against its parent's rectangle by anchors (as
// fractions of the parent's size), a pivot (as a fraction of its own size), an anchored position (the
// pivot's offset from the anchor point) and a size delta (its size beyond the anchors' span).
//
// Installed with GameObject::ReplaceTransform<RectTransform>() (or RectTransform::Create). The local
// position stays the transform's truth for the world pose; the rect values keep it in step: when the
// parent's rectangle changes, children keep their anchored position and size delta and move.
#include <cstdint>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace vl {

template <class T>
class FieldList;

class RectTransform : public Transform {
public:
    enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Edge : std::uint8_t { Left, Right, Top, Bottom };

    // A new active object with a RectTransform: centre anchors and pivot, anchored position (0, 0),
    // size delta (100, 100).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    RectTransform();
    ~RectTransform() override;

    const Vector2& anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vector2 v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vector2 v);
    const Vector2& pivot() const { return pivot_; }
    void set_pivot(Vector2 v);
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vector2 v);
    // The lower-left and upper-right corners as offsets from their anchors.
    Vector2 offsetMin() const;
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void set_offsetMax(Vector2 v);

    // The rectangle in this object's local space (the pivot at the origin). A size that works out
    // negative counts as 0 (and is an error logged when its canvas next updates).
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors: size delta = size - the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge and places the rect `inset` from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Applies rect values that data wrote straight into the fields (the engine also does it every
    // frame and before hit testing).
    void ForceUpdateRectTransforms();

    // Logs a negative size once (the canvas update calls it for every rectangle it holds).
    void ReportBadSize();
    bool hasNegativeSize() const { return negative_; }

    // Canvases place their root rectangle on the screen with this.
    void DriveAsRootCanvas(Vector2 size, const Vector3& worldPosition, const Quaternion& worldRotation,
                           float scale);

protected:
    void OnTransformChanged() override;

private:
    friend void VlDescribeFields(RectTransform*, ::vl::FieldList<RectTransform>&);
    struct Values {
        Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition{},
            sizeDelta{100, 100};
    };

    bool Pending() const;
    void SyncChain() const;  // applies pending fields of the ancestors, then of this one
    void ApplyFields();
    void Recompute();  // rect from the parent, then the local position; tells children when the rect moved
    void ParentRectChanged();
    Rect ParentRect() const;
    Vector2 AnchorReference() const;  // the anchor point for the pivot, in the parent's space
    void WritePosition();

    // The rect values as set (by code or data); `applied_` is what rect_ and the local position show.
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, anchoredPosition_{},
        sizeDelta_{100, 100};
    Values applied_;
    Rect rect_{-50, -50, 100, 100};
    RectTransform* parentRect_ = nullptr;  // the parent when it is a RectTransform
    const Transform* knownParent_ = nullptr;
    Vector2 syncedLocal_{};
    bool initialized_ = false;
    bool writing_ = false;
    bool negative_ = false;
    bool negativeLogged_ = false;
    Vector2 negativeSize_;
};

}  // namespace vl
