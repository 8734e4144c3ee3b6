#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy. World values are cached
// and recomputed lazily after a change of this transform or of any parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

class Scene;

enum class Space : std::uint8_t { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // World pose.
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }  // each in [0, 360)
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Local pose (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void set_localScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }
    void set_up(const Vector3& u) { set_rotation(Quaternion::FromToRotation(Vector3::up, u)); }
    void set_right(const Vector3& r) { set_rotation(Quaternion::FromToRotation(Vector3::right, r)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void set_parent(Transform* p) { SetParent(p, true); }
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null outside 0..childCount-1
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" under this transform (inactive children too).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();
    // Moves a root object (and its children) to another loaded scene.
    void MoveToScene(Scene* scene);

    // Set when the world pose changes; whoever reads it may clear it.
    bool hasChanged = true;
    // Rises at every change of the world pose (own or a parent's); physics compares it to its copy.
    std::uint32_t pose_version() const { return version_; }
    // Rises at every change of any transform's world pose; lets physics skip its scan when nothing moved.
    static std::uint64_t pose_epoch();

    // A watcher (physics, for the transforms that carry its colliders) keeps a record on a transform. The
    // first change of a watched transform's world pose (own or a parent's) after the watcher last took
    // the list puts it on that list, so the watcher visits what moved instead of everything it watches.
    void* watchRecord() const { return watchRecord_; }
    void set_watchRecord(void* record);  // null stops watching and takes the transform off the list
    // Swaps the listed transforms into `out` (cleared first); both vectors keep their capacity.
    static void TakeWatchedChanges(std::vector<Transform*>& out);

protected:
    // For RectTransform: called after the local pose or parent changed.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.f, 1.f, 1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Matrix4x4 world_;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    std::uint32_t version_ = 0;
    void* watchRecord_ = nullptr;
    bool listed_ = false;  // on the watched-changes list
};

}  // namespace vl
