/*
 * Turns collider settings into Bullet shapes and answers geometric queries about one collider at a
 * time. Setters check a value, store it and call ShapeChanged, which asks the World to rebuild a
 * shape that is already in it. BuildShape reads the stored fields and the scale, then either fills
 * a ShapeBuild or returns false. Joining and leaving the World follows the enable, disable and
 * destroy callbacks. The queries work on the shape and transform held in the shared ColliderState,
 * and call Sync before reading that transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace vl {

using namespace physics::detail;

// Returns void so that a setter can write `return RefuseSetting(...)` and leave before its
// assignment, which keeps the old value and skips the rebuild.
void physics::detail::RefuseSetting(const Collider* c, const std::string& what) {
    LogErrorFormat(c->gameObject(), "{} on {}: {}; the value was not set", c->typeName(),
                   ObjectName(c->gameObject()), what);
}

namespace {
// A box's Bullet margin rounds its edges; keep it small and inside thin boxes.
float BoxMargin(const btVector3& half) { return std::min(0.01f, static_cast<float>(half.minAxis()) * 0.5f); }
}  // namespace

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->owner = this; }

// The state is freed together with this object, so a collider still in the World has to be taken
// out first.
Collider::~Collider() {
    if (state_->inWorld) World::Get().Unregister(this);
}

void Collider::set_isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_->inWorld ? state_->body : nullptr; }
bool Collider::isInWorld() const { return state_->inWorld; }

// Outside the World nothing needs rebuilding: the new values simply wait in the fields until
// BuildShape reads them.
void Collider::ShapeChanged() {
    if (state_->inWorld) World::Get().Rebuild(this);
}

void Collider::OnEnable() { World::Get().Register(this); }
void Collider::OnDisable() { World::Get().Unregister(this); }
void Collider::OnDestroy() { World::Get().Unregister(this); }

Bounds Collider::bounds() const {
    if (!state_->inWorld) return Bounds(transform()->position(), Vector3::zero);
    World::Get().Sync();
    btVector3 mn, mx;
    state_->build.shape->getAabb(state_->world, mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

// A failed distance computation also returns `position`, so the caller cannot tell that result
// from a point inside the collider.
Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (!state_->inWorld || !IsFinite(position)) return position;
    World::Get().Sync();
    // A sphere of radius zero stands in for the point, so the shape-to-shape distance helpers can
    // be used.
    btSphereShape point(0);
    const btTransform xf(btQuaternion::getIdentity(), ToBt(position));
    Candidate c{const_cast<Collider*>(this),
                state_->build.shape.get(),
                state_->world,
                {},
                {},
                state_->build.convex,
                nullptr};
    float d;
    btVector3 n, p;
    if (c.convex) {
        if (!ConvexDistance(&point, xf, static_cast<const btConvexShape*>(c.shape), c.xf, d, n, p))
            return position;
        // Zero or negative distance means the point touches the surface or lies inside, and then
        // it is its own closest point.
        return d <= 0.f ? position : FromBt(p);
    }
    btVector3 mn, mx;
    c.shape->getAabb(c.xf, mn, mx);
    // An upper bound for the search: the full diagonal of the bounds plus the distance to their
    // centre exceeds the distance to any point of the mesh. For a unit cube centred 5 m away this
    // gives 1.73 + 5 = 6.73 m, while its farthest corner is at most 5.87 m away.
    const float reach = static_cast<float>((mx - mn).length() + (ToBt(position) - (mn + mx) * 0.5f).length());
    if (!ShapeDistance(&point, xf, c, reach, d, n, p)) return position;
    return FromBt(p);
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                       float maxDistance) const {
    // NaN is tested explicitly because `maxDistance < 0.f` is false for it. Infinity is accepted
    // here and clamped below.
    if (!state_->inWorld || !IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance))
        return false;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || maxDistance < 0.f) return false;
    // The clamp must precede the end point: an infinite length times a zero component of dir would
    // give NaN.
    maxDistance = std::min(maxDistance, Physics::kMaxQueryDistance);
    World::Get().Sync();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    const btConvexShape* convex =
        state_->build.convex ? static_cast<const btConvexShape*>(state_->build.shape.get()) : nullptr;
    // Rejects a ray that starts inside a convex shape. The comparison is strict, so an origin
    // exactly on the surface goes on to the ray test; a concave mesh skips this step.
    if (convex) {
        btSphereShape point(0);
        float d;
        btVector3 n, p;
        if (ConvexDistance(&point, btTransform(btQuaternion::getIdentity(), from), convex, state_->world, d,
                           n, p) &&
            d < 0.f) {
            return false;
        }
    }
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // rayTestSingle wants a collision object to report to the callback. The shape and transform
    // are passed separately, so this one stays empty, and neither layers nor the trigger setting
    // take part.
    btCollisionObject dummy;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &dummy,
                                    state_->build.shape.get(), state_->world, cb);
    if (!cb.hasHit()) return false;
    // Written only on a hit; every earlier return leaves the caller's struct untouched.
    hitInfo = RaycastHit{};
    hitInfo.point = FromBt(cb.m_hitPointWorld);
    hitInfo.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the clamped ray, so 0.25 of a 40 m ray is 10 m.
    hitInfo.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
    hitInfo.collider = const_cast<Collider*>(this);
    hitInfo.rigidbody = attachedRigidbody();
    hitInfo.transform = hitInfo.rigidbody ? hitInfo.rigidbody->transform() : transform();
    return true;
}

// ---------------------------------------------------------------- box
void BoxCollider::set_center(const Vector3& c) {
    if (!IsFinite(c)) return RefuseSetting(this, "center " + Describe(c) + " is not finite");
    center_ = c;
    ShapeChanged();
}
void BoxCollider::set_size(const Vector3& s) {
    if (!Positive(s.x) || !Positive(s.y) || !Positive(s.z))
        return RefuseSetting(this, "size " + Describe(s) + " must be positive");
    size_ = s;
    ShapeChanged();
}
bool BoxCollider::BuildShape(ShapeBuild& out) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    const Vector3 half = Vector3::Scale(size_, out.scale) * 0.5f;
    if (!Positive(half.x) || !Positive(half.y) || !Positive(half.z) || !IsFinite(center_)) {
        out.error = "size " + Describe(size_) + " (scaled " + Describe(half * 2.f) + ") and center " +
                    Describe(center_) + " must be positive and finite";
        return false;
    }
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin is half the smallest half extent, capped at 0.01. A plate 0.01 thick has a half
    // extent of 0.005 and gets 0.0025, while a unit cube gets the cap.
    box->setMargin(BoxMargin(ToBt(half)));
    out.shape = std::move(box);
    out.offset = Vector3::Scale(center_, out.scale);
    return true;
}

// ---------------------------------------------------------------- sphere
void SphereCollider::set_center(const Vector3& c) {
    if (!IsFinite(c)) return RefuseSetting(this, "center " + Describe(c) + " is not finite");
    center_ = c;
    ShapeChanged();
}
void SphereCollider::set_radius(float r) {
    if (!Positive(r)) return RefuseSetting(this, "radius " + std::to_string(r) + " must be positive");
    radius_ = r;
    ShapeChanged();
}
bool SphereCollider::BuildShape(ShapeBuild& out) const {
    // The largest axis keeps the shape round under uneven scale: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    const float r = radius_ * std::max({out.scale.x, out.scale.y, out.scale.z});
    if (!Positive(r) || !IsFinite(center_)) {
        out.error = "radius " + std::to_string(radius_) + " and center " + Describe(center_) +
                    " must be positive and finite";
        return false;
    }
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset = Vector3::Scale(center_, out.scale);
    return true;
}

// ---------------------------------------------------------------- capsule
void CapsuleCollider::set_center(const Vector3& c) {
    if (!IsFinite(c)) return RefuseSetting(this, "center " + Describe(c) + " is not finite");
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::set_radius(float r) {
    if (!Positive(r)) return RefuseSetting(this, "radius " + std::to_string(r) + " must be positive");
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::set_height(float h) {
    if (!Positive(h)) return RefuseSetting(this, "height " + std::to_string(h) + " must be positive");
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::set_direction(int axis) {
    if (axis < 0 || axis > 2)
        return RefuseSetting(this, "direction " + std::to_string(axis) + " must be 0, 1 or 2");
    direction_ = axis;
    ShapeChanged();
}
bool CapsuleCollider::BuildShape(ShapeBuild& out) const {
    const float s[3] = {out.scale.x, out.scale.y, out.scale.z};
    const int a = direction_;
    // Checked again before `s[a]` is indexed, since direction_ is also registered as a data field
    // and that does not go through the setter.
    if (a < 0 || a > 2) {
        out.error = "direction " + std::to_string(a) + " must be 0, 1 or 2";
        return false;
    }
    // The modulo picks the two axes across the capsule. With direction 1, scale (1, 3, 2), radius
    // 0.5 and height 2, r is 0.5 * 2 = 1 and h is 2 * 3 = 6.
    const float r = radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float h = std::max(height_ * s[a], 2.f * r);
    // The unclamped height is tested, because the max above would hide a zero or negative one.
    if (!Positive(r) || !Positive(height_ * s[a]) || !IsFinite(center_)) {
        out.error = "radius " + std::to_string(radius_) + ", height " + std::to_string(height_) +
                    " and center " + Describe(center_) + " must be positive and finite";
        return false;
    }
    // Bullet measures capsule height between the cap centres, so both radii come off: 6 - 2 = 4 in
    // the example above. A height clamped to 2 * r leaves 0, a sphere.
    const float cyl = h - 2.f * r;
    if (a == 0) {
        out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
    } else if (a == 1) {
        out.shape = std::make_unique<btCapsuleShape>(r, cyl);
    } else {
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    }
    out.offset = Vector3::Scale(center_, out.scale);
    return true;
}

// ---------------------------------------------------------------- mesh
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// In the World, a new mesh triggers a rebuild; an enabled collider outside it tries to register; a
// disabled one only stores the pointer.
void MeshCollider::set_sharedMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    if (state()->inWorld) {
        ShapeChanged();
    } else if (isActiveAndEnabled()) {
        World::Get().Register(this);  // a collider that had no mesh joins once it gets one
    }
}
void MeshCollider::set_convex(bool value) {
    if (value == convex_) return;
    convex_ = value;
    ShapeChanged();
}

bool MeshCollider::BuildShape(ShapeBuild& out) const {
    // No error text is set here, which distinguishes a missing mesh from a bad one.
    if (!mesh_) return false;  // not given yet: joins the world when it gets one
    if (mesh_->vertices.empty()) {
        out.error = "the mesh has no vertices";
        return false;
    }
    for (std::size_t i = 0; i < mesh_->vertices.size(); ++i) {
        if (!IsFinite(mesh_->vertices[i])) {
            out.error = "vertex " + std::to_string(i) + " " + Describe(mesh_->vertices[i]) + " is not finite";
            return false;
        }
    }
    if (!IsFinite(out.scale) || !Positive(out.scale.x) || !Positive(out.scale.y) || !Positive(out.scale.z)) {
        out.error = "scale " + Describe(out.scale) + " must be positive";
        return false;
    }
    out.offset = Vector3::zero;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Starting from inverted extremes lets the first vertex set both corners.
        btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
        for (const Vector3& v : mesh_->vertices) {
            const btVector3 p = ToBt(Vector3::Scale(v, out.scale));
            // `false` postpones the bounds update, which would otherwise run for each point;
            // recalcLocalAabb below does it once.
            hull->addPoint(p, false);
            mn.setMin(p);
            mx.setMax(p);
        }
        const btVector3 ext = mx - mn;
        if (ext[ext.minAxis()] <= 1e-6f) {
            out.error = "the mesh's vertices are flat (no volume for a convex hull)";
            return false;
        }
        hull->recalcLocalAabb();
        // Bullet adds the margin outside a hull's points, so a small value keeps the shape close
        // to the mesh.
        hull->setMargin(0.001f);
        out.shape = std::move(hull);
        // The queries cast the shape to btConvexShape on the strength of this flag, so it must
        // match the type built.
        out.convex = true;
        return true;
    }
    const auto& tris = mesh_->triangles;
    if (tris.empty() || tris.size() % 3 != 0) {
        out.error = "the triangle list has " + std::to_string(tris.size()) +
                    " indices (need a positive multiple of 3)";
        return false;
    }
    const auto nv = static_cast<std::int32_t>(mesh_->vertices.size());
    for (std::size_t i = 0; i < tris.size(); ++i) {
        // Bullet reads vertices through these indices without checking them, so a bad one must be
        // stopped here.
        if (tris[i] < 0 || tris[i] >= nv) {
            out.error = "triangle index " + std::to_string(i) + " (" + std::to_string(tris[i]) +
                        ") is outside 0.." + std::to_string(nv - 1);
            return false;
        }
    }
    out.vertices.reserve(mesh_->vertices.size() * 3);
    for (const Vector3& v : mesh_->vertices) {
        const Vector3 p = Vector3::Scale(v, out.scale);
        out.vertices.push_back(p.x);
        out.vertices.push_back(p.y);
        out.vertices.push_back(p.z);
    }
    out.indices.assign(tris.begin(), tris.end());
    // The array keeps pointers into out.indices and out.vertices instead of copying them. Both
    // must be complete by now, must not be resized later, and must outlive the shape. Six indices
    // make two triangles, each a stride of three ints.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tris.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)), nv,
        out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The constructor builds its tree from the mesh interface at once and keeps using that
    // interface, so it too must outlive the shape.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    out.convex = false;
    return true;
}

// ---------------------------------------------------------------- data
VL_RECORD(MeshData, fields.Add("vertices", &MeshData::vertices).Add("triangles", &MeshData::triangles));
// Fields are registered as member pointers, so the setters' checks are not part of this path and
// BuildShape has to validate the values itself. isTrigger_ is protected in Collider and therefore
// named through the derived class.
VL_COMPONENT(BoxCollider, fields.Add("isTrigger", &BoxCollider::isTrigger_)
                              .Add("center", &BoxCollider::center_)
                              .Add("size", &BoxCollider::size_));
VL_COMPONENT(SphereCollider, fields.Add("isTrigger", &SphereCollider::isTrigger_)
                                 .Add("center", &SphereCollider::center_)
                                 .Add("radius", &SphereCollider::radius_));
VL_COMPONENT(CapsuleCollider, fields.Add("isTrigger", &CapsuleCollider::isTrigger_)
                                  .Add("center", &CapsuleCollider::center_)
                                  .Add("radius", &CapsuleCollider::radius_)
                                  .Add("height", &CapsuleCollider::height_)
                                  .Add("direction", &CapsuleCollider::direction_));
VL_COMPONENT(MeshCollider, fields.Add("isTrigger", &MeshCollider::isTrigger_)
                               .Add("sharedMesh", &MeshCollider::mesh_)
                               .Add("convex", &MeshCollider::convex_));

}  // namespace vl
