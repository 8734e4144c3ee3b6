#pragma once
// Internal to engine/physics: the Bullet world behind the components. Never include from game code.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace vl {
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace vl

namespace vl::physics::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w()));
}
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);
std::string Describe(const Vector3& v);
std::string ObjectName(const Object* o);  // "'name'" for messages
inline bool Positive(float v) { return std::isfinite(v) && v > 0.f; }
// Logs that a collider's or controller's setter refused a value; the setting keeps its old one.
void RefuseSetting(const Collider* c, const std::string& what);

// What a collider's BuildShape fills in.
struct ShapeBuild {
    Vector3 scale{1.f, 1.f, 1.f};  // input: |lossy scale| of the collider's transform
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;  // storage the triangle mesh interface points into
    std::vector<int> indices;
    Vector3 offset;  // scaled local offset of the shape's centre
    bool convex = true;
    std::string error;  // set when the shape is refused
};

// User index of Bullet objects: what their user pointer is.
enum ProxyKind : int { kProxyCollider = 1, kProxyBody = 2 };

// The Bullet object of a collider that is not a compound child. It carries what a ray's walk checks on
// every collider it passes, so that rejecting one does not reach into the component.
struct ColliderObject final : btCollisionObject {
    GameObject* go = nullptr;  // the collider's object, for its live layer
    bool trigger = false;
};

struct ColliderState {
    Collider* owner = nullptr;
    ShapeBuild build;
    std::unique_ptr<ColliderObject> object;  // when standalone (not a compound child)
    Rigidbody* body = nullptr;               // attached body (compound child, or a trigger riding it)
    int child = -1;                          // index in the body's compound
    btTransform world = btTransform::getIdentity();
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    std::uint32_t version = 0;  // transform pose_version last synced
    bool inWorld = false;
    bool controller = false;
    int slot = -1;  // index in World::colliders
    GameObject* go = nullptr;
    Transform* transform = nullptr;       // watched while in the world; its record is the first
    Collider* nextOnTransform = nullptr;  // collider on it, chained through this
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<Collider*> children;  // compound order
    std::uint32_t version = 0;
    bool inWorld = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    btVector3 lastVelocity{0, 0, 0};  // before the step, for relative velocities
    int slot = -1;
};

// One collider of the world as the queries and the character controller see it.
struct Candidate {
    Collider* collider;
    const btCollisionShape* shape;
    btTransform xf;
    btVector3 aabbMin, aabbMax;
    bool convex;
    btCollisionObject* object;
};

// One touching manifold point, seen from the lower-id collider.
struct ContactRecord {
    Collider* a;
    Collider* b;
    std::uint64_t ida, idb;
    ContactPoint cp;
    Vector3 impulse;
};

struct PairRecord {
    Collider* a;  // lower instance id
    Collider* b;
    std::uint64_t ida, idb;
    bool trigger;
    int contactCount;
    std::array<ContactPoint, 8> contacts;  // from a's side
    Vector3 impulse;                       // on a
    Vector3 relativeVelocity;              // b's minus a's
};

struct PrevPair {
    Ref<Collider> a, b;
    std::uint64_t ida, idb;
    bool trigger;
};

enum class EventKind : std::uint8_t { Enter, Stay, Exit };
struct PendingEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    int pair;  // index in current pairs, -1 for exits
};

class World {
public:
    static World& Get();
    World();
    ~World();

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* r);
    void Unregister(Rigidbody* r);
    // Rebuilds a registered collider's shape (a setting changed).
    void Rebuild(Collider* c);
    // Removes and re-adds a body (kinematic switch, mass change) so Bullet takes the new flags.
    void RefreshBody(Rigidbody* r);

    // Pushes changed transforms into Bullet when any transform moved since the last sync.
    void Sync();
    void SyncAll();
    void Step(float dt);
    void DeliverEvents();
    void Reset();

    void SetGravity(const btVector3& g);
    const btVector3& gravity() const { return gravity_; }
    bool LayersCollide(int a, int b) const {
        return (matrix_[static_cast<unsigned>(a) & 31u] >> (b & 31)) & 1u;
    }
    std::array<std::uint32_t, 32> matrix_;
    bool queriesHitTriggers = true;

    // Collects the colliders whose world bounds overlap [mn, mx] into `out` (cleared first).
    void Gather(const btVector3& mn, const btVector3& mx, std::vector<Candidate>& out);
    btBroadphaseInterface* broadphase();
    // `bounds` false leaves aabbMin/aabbMax unset (rays do not need them).
    static void AppendCandidates(btCollisionObject* obj, std::vector<Candidate>& out, bool bounds = true);

    // After a controller moved its own transform: refreshes its Bullet pose and keeps the world synced
    // when nothing else changed in between.
    void ControllerMoved(CharacterController* c, std::uint64_t epochBefore);
    void UpdateColliderPose(Collider* c);

    btDiscreteDynamicsWorld* dynamics() { return dynamics_.get(); }

    // Scratch reused by queries and moves (single-threaded engine).
    std::vector<Candidate> scratch;
    std::vector<Candidate> moveScratch;
    std::vector<RaycastHit> hitScratch;
    btAlignedObjectArray<const btDbvtNode*> nodeStack;

private:
    void AddStandalone(Collider* c);
    void RemoveStandalone(Collider* c);
    void AttachToBody(Collider* c, Rigidbody* r);
    void DetachFromBody(Collider* c);
    void RebuildCompound(Rigidbody* r);
    void AddBodyToWorld(Rigidbody* r);
    void RemoveBodyFromWorld(Rigidbody* r);
    // The collider's world pose from its transform, or false (logged, ending in `ifNotFinite`) and the
    // pose left as it was when the transform's pose is not finite.
    bool ComputeColliderWorld(Collider* c, const char* ifNotFinite);
    // The same for a body's transform.
    bool BodyPose(Rigidbody* r, btTransform& pose, const char* ifNotFinite);
    void WriteBack();
    // Brings one collider's Bullet pose (or compound child) up to its transform; a scale change queues
    // a rebuild instead.
    void SyncCollider(Collider* c);
    void Watch(Collider* c);
    void Unwatch(Collider* c);
    // Rebuilds a broadphase tree that grew by a burst of leaves since it was last rebuilt.
    void BalanceTrees();
    // After a step (WorldEvents.cpp): the touching pairs, then the events that differ from last step's.
    void GatherPairs();
    void DiffPairs();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btVector3 gravity_{0, -9.81f, 0};

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::uint64_t syncedEpoch_ = ~std::uint64_t(0);
    std::vector<Transform*> changed_;  // watched transforms that moved since the last sync
    std::vector<Collider*> rebuild_;   // colliders whose scale changed, rebuilt after a sync
    std::array<int, 2> treeLeaves_{};  // per broadphase tree: leaves at its last rebuild, or fewer since

    std::vector<ContactRecord> contacts_;
    std::vector<PairRecord> pairs_;  // this step's, in pair order (lower id, then higher id)
    std::vector<PrevPair> prev_;     // last step's, in the same order
    std::vector<PrevPair> nextPrev_;
    std::vector<int> entering_, staying_;  // indices in pairs_
    std::vector<PendingEvent> events_;
    std::vector<PendingEvent> delivering_;
};

// Signed distance between two convex shapes (negative when they overlap) with the normal pointing from
// b toward a and the point on b. False when GJK found no answer.
bool ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                    const btTransform& tb, float& distance, btVector3& normalOnB, btVector3& pointOnB);
// Whether two convex shapes overlap or touch (their signed distance is at most 0), as ConvexDistance
// would say, without a penetration depth: a boolean GJK, the exact test only within a hair of touching.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb);
// The same for a candidate (convex or triangle mesh): any of its triangles for meshes.
bool ShapeOverlaps(const btConvexShape* shape, const btTransform& xf, const Candidate& c);
// Signed distance from a convex shape to a candidate (convex or triangle mesh); for meshes the nearest
// triangle within `maxDistance`.
bool ShapeDistance(const btConvexShape* shape, const btTransform& xf, const Candidate& c, float maxDistance,
                   float& distance, btVector3& normal, btVector3& point);
// Earliest time of impact of `shape` moving from `from` by `motion` against the candidate.
struct SweepResult {
    float fraction;
    btVector3 normal;  // facing the moving shape
    btVector3 point;
    int triangle;
};
bool SweepCandidate(const btConvexShape* shape, const btTransform& from, const btVector3& motion,
                    const Candidate& c, SweepResult& out);

}  // namespace vl::physics::detail
