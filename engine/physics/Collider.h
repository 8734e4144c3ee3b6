#pragma once
// Collision shapes as components. A collider joins the physics world while it is enabled on an active
// object; a shape whose size is degenerate (zero, negative or not finite) is refused with an error naming
// the object and never joins. Sizes are in the object's local space and follow its scale.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace vl {

template <class T>
class FieldList;

class Rigidbody;
struct RaycastHit;

namespace physics::detail {
struct ColliderState;
struct ShapeBuild;
class World;
}  // namespace physics::detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and never blocks anything.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);

    // The body this collider moves with (the nearest Rigidbody up its hierarchy when it was enabled).
    Rigidbody* attachedRigidbody() const;
    // In the world now: enabled, active, and its shape was accepted.
    bool isInWorld() const;

    // World-space axis-aligned bounds; empty at the object's position when not in the world.
    Bounds bounds() const;
    // The point of the collider nearest `position` (the position itself when inside). Concave meshes
    // answer from their triangles' surface.
    Vector3 ClosestPoint(const Vector3& position) const;
    // A ray against this collider alone (a ray starting inside a convex shape misses it).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                 float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine internals.
    physics::detail::ColliderState* state() const { return state_.get(); }
    // Fills the shape for the current settings and scale; false (with `error` set) for a degenerate one.
    virtual bool BuildShape(physics::detail::ShapeBuild& out) const = 0;
    virtual const char* typeName() const = 0;

protected:
    // Call after a shape setting changed: rebuilds the shape while the collider is in the world.
    void ShapeChanged();

    bool isTrigger_ = false;

private:
    friend class physics::detail::World;
    std::unique_ptr<physics::detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    const Vector3& size() const { return size_; }  // metres, full edge lengths
    void set_size(const Vector3& s);

    bool BuildShape(physics::detail::ShapeBuild& out) const override;
    const char* typeName() const override { return "BoxCollider"; }

private:
    friend void VlDescribeFields(BoxCollider*, FieldList<BoxCollider>&);  // data-set fields
    Vector3 center_{};
    Vector3 size_{1.f, 1.f, 1.f};
};

class SphereCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; }  // metres; scaled by the largest axis of the object's scale
    void set_radius(float r);

    bool BuildShape(physics::detail::ShapeBuild& out) const override;
    const char* typeName() const override { return "SphereCollider"; }

private:
    friend void VlDescribeFields(SphereCollider*, FieldList<SphereCollider>&);  // data-set fields
    Vector3 center_{};
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; }
    void set_radius(float r);
    // Metres, end to end including both caps; a height below 2 * radius makes a sphere.
    float height() const { return height_; }
    void set_height(float h);
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void set_direction(int axis);

    bool BuildShape(physics::detail::ShapeBuild& out) const override;
    const char* typeName() const override { return "CapsuleCollider"; }

private:
    friend void VlDescribeFields(CapsuleCollider*, FieldList<CapsuleCollider>&);  // data-set fields
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

// Geometry for a MeshCollider: vertices in the object's local space and three indices per triangle.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
};

// A convex hull of the mesh's vertices, or (not convex) the triangle mesh itself. A triangle mesh is
// two-sided for queries. Without a mesh the collider stays out of the world until it is given one.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<const MeshData> mesh);
    bool convex() const { return convex_; }
    void set_convex(bool value);

    bool BuildShape(physics::detail::ShapeBuild& out) const override;
    const char* typeName() const override { return "MeshCollider"; }

private:
    friend void VlDescribeFields(MeshCollider*, FieldList<MeshCollider>&);  // data-set fields
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = false;
};

}  // namespace vl
