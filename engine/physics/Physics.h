#pragma once
// The physics scene's settings and queries: gravity, the layer collision matrix, rays, shape casts and
// overlaps. Queries see every transform change at once (the world syncs lazily before it answers).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

// How Rigidbody::AddForce reads its vector: a force (N) or acceleration (m/s^2) spread over the next
// step, an impulse (N s) or a velocity change (m/s) applied at once.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Vector3 point;         // world; zero for a shape cast that starts inside the collider
    Vector3 normal;        // surface normal facing the query; -direction for a start overlap
    float distance = 0.f;  // along the query's direction from its origin
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the rigidbody's transform when there is one, else the collider's
    Rigidbody* rigidbody = nullptr;
    int triangleIndex = -1;  // triangle meshes only
};

class Physics {
public:
    static constexpr std::uint32_t kIgnoreRaycastLayer = 1u << 2;
    static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~kIgnoreRaycastLayer);
    static constexpr LayerMask kAllLayers = LayerMask(0xFFFFFFFFu);
    static constexpr float kMaxQueryDistance = 1.0e5f;  // metres; longer (or infinite) queries are cut here

    // m/s^2; (0, -9.81, 0) until the game sets it. Bodies with useGravity follow a change at once.
    static Vector3 gravity();
    static void set_gravity(const Vector3& g);
    // Default for QueryTriggerInteraction::UseGlobal (true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);

    // The 32x32 layer collision matrix (symmetric; everything collides by default). It filters contacts,
    // triggers and character controller moves; queries filter by their own mask only.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static LayerMask GetLayerCollisionMask(int layer);  // the layers `layer` collides with
    static void ResetSettings();  // default gravity, full matrix, queriesHitTriggers true

    // Applies a physics settings record (JSON text). `source` names it in errors. Returns false and
    // changes nothing when the record is malformed. See engine/README.md "Physics" for the format.
    static bool LoadSettings(std::string_view json, std::string_view source);

    // Pushes every changed transform into the world now (queries and steps do this themselves).
    static void SyncTransforms();

    // ---- rays (a ray never reports a convex collider it starts inside) ----
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first. The NonAlloc forms fill caller storage and return the count
    // (the nearest ones when there are more than fit).
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              LayerMask layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity,
                               LayerMask layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- shape casts. First-hit forms skip colliders the shape starts inside; the All forms report them
    // with distance 0, point zero and normal -direction. ----
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = Mathf::Infinity,
        LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  LayerMask layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the capsule's end spheres, in either order.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hitInfo,
                            float maxDistance = Mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(
        const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
        float maxDistance = Mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                   const Vector3& direction, std::span<RaycastHit> results,
                                   float maxDistance = Mathf::Infinity,
                                   LayerMask layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hitInfo, const Quaternion& orientation = Quaternion::identity,
                        float maxDistance = Mathf::Infinity, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- overlaps: colliders in creation order (stable across calls) ----
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     LayerMask layerMask = kAllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(
        const Vector3& point0, const Vector3& point1, float radius, LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                      std::span<Collider*> results, LayerMask layerMask = kAllLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             LayerMask layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::identity,
                                  LayerMask layerMask = kAllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius,
                            LayerMask layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             LayerMask layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity,
                         LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace vl
