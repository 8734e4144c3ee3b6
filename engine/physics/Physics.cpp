/*
 * Answers ray, shape-cast and overlap queries against the physics world, and keeps its gravity,
 * layer matrix and trigger default. A query checks its inputs, calls Sync, narrows the world to
 * colliders whose bounds are met, drops those refused by layer or trigger rules, and runs an exact
 * test on the rest. Results collect in shared scratch vectors: hits in the world's hitScratch,
 * colliders in OverlapScratch. The forms that return a vector call their NonAlloc sibling with an
 * empty span and then copy the scratch, so the scratch must be read before another query refills
 * it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace vl {

using namespace physics::detail;

namespace {
World& W() { return World::Get(); }

// UseGlobal defers to the world's flag at the time of the call. A value that is neither Collide
// nor UseGlobal leaves triggers out.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && W().queriesHitTriggers);
}

// The layer tested is that of the collider's own object, not of the body it is attached to. A
// trigger must pass both the mask and the trigger rule.
bool Accept(const Collider* col, LayerMask mask, bool triggers) {
    if (!mask.Contains(col->gameObject()->layer())) return false;
    return triggers || !col->isTrigger();
}
bool Accept(const Candidate& c, LayerMask mask, bool triggers) { return Accept(c.collider, mask, triggers); }

// For a collider attached to a body, `transform` is the body's, so the children of one compound
// body all report the same transform and differ only in `collider`. A triangle of -1 means the hit
// has no mesh triangle.
RaycastHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance, int triangle) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    h.triangleIndex = triangle;
    return h;
}

// Nearest first. Ties are common, since start overlaps are all at distance 0, so the instance ID
// settles them and the order does not depend on how the broadphase listed the colliders.
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Returns the number written, not the number found: 5 hits into a span of 3 give 3. With an empty
// span nothing is copied and 0 comes back, while `hits` stays whole for the callers that return it
// as a vector.
int CopyOut(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
    const std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Checks the common inputs of a cast; false (with an error for bad values) when nothing can be hit.
bool CastInputs(const char* what, const Vector3& origin, const Vector3& direction, float& maxDistance,
                Vector3& dir) {
    // Only NaN is refused for the distance. Infinity passes and is cut down below, so callers may
    // use it to mean no limit.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        LogErrorFormat("Physics.{}: origin {}, direction {} or distance is not finite; nothing is hit", what,
                       Describe(origin), Describe(direction));
        return false;
    }
    dir = direction.normalized();
    // A direction that normalizes to zero or a negative distance is a plain miss, with no error
    // logged.
    if (dir == Vector3::zero || maxDistance < 0.f) return false;
    // The cap must come before callers multiply by the distance: an infinite length times a zero
    // direction component would be NaN. It is written back through the reference, so fractions are
    // later scaled by the capped value.
    maxDistance = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

// Zero is accepted and makes the query shape a point or a segment.
bool RadiusOk(const char* what, float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        LogErrorFormat("Physics.{}: radius {:.6f} must be finite and not negative; nothing is hit", what,
                       radius);
        return false;
    }
    return true;
}

// Treats the point as a sphere of radius 0 and asks for its signed distance to the shape. A point
// exactly on the surface has distance 0 and counts as outside. The shape must be convex, because
// it is cast without a check.
bool PointInsideConvex(const btVector3& p, const btCollisionShape* shape, const btTransform& xf) {
    btSphereShape point(0);
    float d;
    btVector3 n, q;
    return ConvexDistance(&point, btTransform(btQuaternion::getIdentity(), p),
                          static_cast<const btConvexShape*>(shape), xf, d, n, q) &&
           d < 0.f;
}

// A cheap bounds test that spares most rays the GJK run in PointInsideConvex. The box is the whole
// object's, so for a compound body it covers all the children, and passing it proves nothing about
// one child. An object with no broadphase handle gives false.
bool InsideProxy(const btVector3& p, const btCollisionObject* o) {
    const btBroadphaseProxy* h = o->getBroadphaseHandle();
    return h && p.x() >= h->m_aabbMin.x() && p.x() <= h->m_aabbMax.x() && p.y() >= h->m_aabbMin.y() &&
           p.y() <= h->m_aabbMax.y() && p.z() >= h->m_aabbMin.z() && p.z() <= h->m_aabbMax.z();
}

// Adds the triangle index to Bullet's closest-hit callback. Each accepted hit lowers the closest
// fraction, so the index kept last belongs to the nearest hit. Shapes that supply no local shape
// info give -1.
struct TriangleRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    int triangle = -1;
    TriangleRayCallback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Rays: broadphase walk, then each collider of each object met, tested alone.
// `limit` is the fraction of the ray still of interest: a first-hit query lowers it as hits come in, so
// later colliders are tested only up to the nearest hit so far.
template <class OnHit>
void RayWalk(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers, float& limit,
             OnHit onHit) {
    // `limit` and `onHit` are references, so when onHit lowers the limit the next Test already
    // sees it. The limit narrows the exact tests only; the broadphase walk still covers the full
    // ray.
    struct CB final : btBroadphaseRayCallback {
        const btVector3 from, to;
        const btTransform fromXf, toXf;
        LayerMask mask;
        bool triggers;
        OnHit& onHit;
        float& limit;
        CB(const btVector3& f, const btVector3& t, LayerMask m, bool tr, OnHit& h, float& l)
            : from(f),
              to(t),
              fromXf(btQuaternion::getIdentity(), f),
              toXf(btQuaternion::getIdentity(), t),
              mask(m),
              triggers(tr),
              onHit(h),
              limit(l) {
            // Bullet's broadphase reads the inverse direction, signs and length from these base
            // fields, so they must be filled before rayTest. For a ray from the origin to (0, 0,
            // -2), d is (0, 0, -1), the inverses are (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1), the
            // signs are 0, 0, 1 and the length is 2. The large value stands in for a division by
            // zero.
            btVector3 d = (t - f).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] =
                    d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            }
            m_signs[0] = m_rayDirectionInverse[0] < 0;
            m_signs[1] = m_rayDirectionInverse[1] < 0;
            m_signs[2] = m_rayDirectionInverse[2] < 0;
            m_lambda_max = d.dot(t - f);
        }
        // A collider that passed the mask and trigger checks.
        void Test(Collider* c, const btCollisionObject* obj, const btCollisionShape* shape,
                  const btTransform& xf) {
            const bool convex = shape->isConvex();
            // A ray that starts inside a convex collider passes through it without a hit. The
            // convex check has to come first, since PointInsideConvex casts the shape to a convex
            // one.
            if (convex && InsideProxy(from, obj) && PointInsideConvex(from, shape, xf)) return;
            TriangleRayCallback cb(from, to);
            // Starting from the limit instead of 1 makes Bullet discard anything beyond the
            // nearest hit so far.
            cb.m_closestHitFraction = limit;
            // The shape and pose are passed separately from the object, which lets one child of a
            // compound body be tested alone. The cast is needed because Bullet takes a non-const
            // object here.
            btCollisionWorld::rayTestSingle(fromXf, toXf, const_cast<btCollisionObject*>(obj), shape, xf, cb);
            if (cb.hasHit()) {
                onHit(c, static_cast<float>(cb.m_closestHitFraction), cb.m_hitPointWorld,
                      cb.m_hitNormalWorld.normalized(), convex ? -1 : cb.triangle);
            }
        }
        // Returns true for skipped objects as well as tested ones, so one refused collider does
        // not ask the walk to end.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // The user index tells what the user pointer refers to: a Collider for this kind, a
            // Rigidbody for the others. The two casts below depend on that split.
            if (obj->getUserIndex() == kProxyCollider) {
                // A collider of its own: its Bullet object holds its shape, pose, object and trigger flag.
                const auto* co = static_cast<const ColliderObject*>(obj);
                if (!mask.Contains(co->go->layer()) || (co->trigger && !triggers)) return true;
                Test(static_cast<Collider*>(obj->getUserPointer()), obj, obj->getCollisionShape(),
                     obj->getWorldTransform());
                return true;
            }
            const BodyState& b = *static_cast<Rigidbody*>(obj->getUserPointer())->state();
            const btTransform& pose = b.rb->getWorldTransform();
            for (std::size_t i = 0; i < b.children.size(); ++i) {
                // children[i] and child i of the compound shape must describe the same collider,
                // because the collider comes from one list and its local pose from the other.
                Collider* c = b.children[i];
                if (!Accept(c, mask, triggers)) continue;
                // The child's local pose is applied first and the body's pose second, giving the
                // child's world pose. `obj` remains the body's object, so the inside test starts
                // from the whole body's bounds.
                Test(c, obj, c->state()->build.shape.get(),
                     pose * b.compound->getChildTransform(static_cast<int>(i)));
            }
            return true;
        }
    };
    CB cb(from, to, mask, triggers, onHit, limit);
    W().broadphase()->rayTest(from, to, cb);
}

// Shape casts. All: every collider met once; start overlaps at distance 0.
void ShapeCast(const btConvexShape* shape, const btTransform& start, const Vector3& dir, float maxDistance,
               LayerMask mask, bool triggers, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    // Sync precedes Gather, so no bounds or poses are read from the world before it has run.
    W().Sync();
    const btVector3 motion = ToBt(dir * maxDistance);
    btVector3 mn, mx;
    shape->getAabb(start, mn, mx);
    const btVector3 smn = mn, smx = mx;
    // Joins the boxes at the start and end of the motion. A sphere of radius 1 moving 5 along x
    // from the origin gives x from -1 to 6. The unjoined start box stays in smn and smx for the
    // overlap check below.
    mn.setMin(smn + motion);
    mx.setMax(smx + motion);
    // This candidate list belongs to the world and is shared with Overlap, so nothing inside the
    // loop may start another query.
    auto& cands = W().scratch;
    W().Gather(mn, mx, cands);
    for (const Candidate& c : cands) {
        if (!Accept(c, mask, triggers)) continue;
        // Only a collider whose bounds meet the start box can overlap the shape at the start. The
        // others skip the overlap test and go straight to the sweep.
        const bool nearStart =
            !(c.aabbMin.x() > smx.x() || c.aabbMax.x() < smn.x() || c.aabbMin.y() > smx.y() ||
              c.aabbMax.y() < smn.y() || c.aabbMin.z() > smx.z() || c.aabbMax.z() < smn.z());
        // A start overlap needs only a yes or no: a penetration depth costs many times a boolean test.
        if (nearStart && ShapeOverlaps(shape, start, c)) {
            // A start overlap has no point of first contact, so the hit carries a zero point, the
            // reversed direction as its normal and distance 0. When `all` is false the collider is
            // ignored altogether, and the cast can report something behind it.
            if (all) out.push_back(MakeHit(c.collider, Vector3::zero, -dir, 0.f, -1));
            continue;
        }
        SweepResult r;
        // The sweep refuses a near-zero motion, so a cast of distance 0 can report start overlaps
        // but no swept hits.
        if (SweepCandidate(shape, start, motion, c, r)) {
            // The fraction is a share of the whole motion: 0.25 of an 8 m cast is a distance of 2
            // m.
            out.push_back(
                MakeHit(c.collider, FromBt(r.point), FromBt(r.normal), r.fraction * maxDistance, r.triangle));
        }
    }
    SortHits(out);
}

// Lists the colliders that overlap the shape in one pose. They are sorted by instance ID so that
// the result does not depend on broadphase order.
void Overlap(const btConvexShape* shape, const btTransform& xf, LayerMask mask, bool triggers, bool firstOnly,
             std::vector<Collider*>& out) {
    out.clear();
    W().Sync();
    btVector3 mn, mx;
    shape->getAabb(xf, mn, mx);
    auto& cands = W().scratch;
    W().Gather(mn, mx, cands);
    for (const Candidate& c : cands) {
        if (!Accept(c, mask, triggers)) continue;
        // Touching counts as overlapping, since the exact test accepts a distance of 0.
        if (ShapeOverlaps(shape, xf, c)) {
            out.push_back(c.collider);
            // Leaves before the sort, with one collider in `out`. That is enough for the Check
            // queries, which only ask whether the list is empty.
            if (firstOnly) return;
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

// One vector serves all overlap and check queries, and each of them overwrites it. The room for
// 256 entries is reserved once, so results up to that size need no allocation here.
std::vector<Collider*>& OverlapScratch() {
    static std::vector<Collider*> v = [] {
        std::vector<Collider*> x;
        x.reserve(256);
        return x;
    }();
    return v;
}

// Like the version for hits, it returns the number written and leaves `in` untouched.
int CopyOut(const std::vector<Collider*>& in, std::span<Collider*> results) {
    const std::size_t n = std::min(in.size(), results.size());
    std::copy_n(in.begin(), n, results.begin());
    return static_cast<int>(n);
}

// A capsule between two sphere centres, as a Y capsule and its pose.
struct CapsuleQuery {
    btCapsuleShape shape;
    btTransform xf;
    // Bullet's capsule height is the distance between the sphere centres, without the caps. Points
    // (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2, centre (0, 1, 0) and an overall
    // length of 3.
    CapsuleQuery(const Vector3& p1, const Vector3& p2, float radius)
        : shape(radius, (p2 - p1).magnitude()), xf(btTransform::getIdentity()) {
        const Vector3 axis = p2 - p1;
        xf.setOrigin(ToBt((p1 + p2) * 0.5f));
        // Points closer than about 1e-6 m give no usable axis, so the pose keeps its identity
        // rotation. The capsule is then practically a sphere, for which the rotation does not
        // matter.
        if (axis.sqrMagnitude() > 1e-12f) xf.setRotation(ToBt(Quaternion::FromToRotation(Vector3::up, axis)));
    }
};

// Zero extents are accepted, so a flat box is a valid query. The finiteness checks come first,
// because a NaN extent would slip through the comparisons with 0.
bool BoxInputs(const char* what, const Vector3& center, const Vector3& half, const Quaternion& q) {
    if (!IsFinite(center) || !IsFinite(half) || !IsFinite(q) || half.x < 0 || half.y < 0 || half.z < 0) {
        LogErrorFormat("Physics.{}: centre {} or half extents {} are not valid; nothing is hit", what,
                       Describe(center), Describe(half));
        return false;
    }
    return true;
}

struct BoxQuery {
    btBoxShape shape;
    btTransform xf;
    // The orientation is normalized here, so callers need not pass a unit quaternion.
    BoxQuery(const Vector3& center, const Vector3& half, const Quaternion& q)
        : shape(ToBt(half)), xf(ToBt(Quaternion::Normalize(q)), ToBt(center)) {
        // The margin is half the thinnest half extent, held between 1e-4 and 0.005. Half extents
        // of 0.5 give 0.005, and a thinnest one of 0.004 gives 0.002. Bullet takes a box's margin
        // out of its inside, so the outer size stays the same while thin boxes keep a core.
        const float m = std::min({half.x, half.y, half.z, 0.01f});
        shape.setMargin(std::max(m * 0.5f, 1e-4f));
    }
};
}  // namespace

// ---------------------------------------------------------------- settings
Vector3 Physics::gravity() { return FromBt(W().gravity()); }
// A non-finite value is logged and the old gravity stays in force.
void Physics::set_gravity(const Vector3& g) {
    if (!IsFinite(g)) {
        LogErrorFormat("Physics.gravity: {} is not finite; kept {}", Describe(g), Describe(gravity()));
        return;
    }
    W().SetGravity(ToBt(g));
}
bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool value) { W().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The range check protects both the row index and the shift, as shifting a 32-bit value by 32
    // or more is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogErrorFormat("Physics.IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
        return;
    }
    auto& m = W().matrix_;
    // Row a holds one bit per layer, and a set bit means the pair collides. Both rows change
    // together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of
    // row 5. A layer paired with itself touches the same bit twice, which does no harm.
    if (ignore) {
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    }
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer is reported as not ignored, without an error.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !W().LayersCollide(a, b);
}
// The mask holds the layers that `layer` collides with, not the ignored ones. An invalid layer
// gives an empty mask.
LayerMask Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return LayerMask(0);
    return LayerMask(W().matrix_[static_cast<std::size_t>(layer)]);
}
// Makes all layers collide with each other again, lets queries hit triggers and restores gravity
// to 9.81 m/s^2 downward.
void Physics::ResetSettings() {
    W().matrix_.fill(0xFFFFFFFFu);
    W().queriesHitTriggers = true;
    W().SetGravity(btVector3(0, -9.81f, 0));
}

// Reads everything into locals and applies it only once the whole text has parsed, so a bad entry
// leaves the current settings as they were. Gravity and the trigger flag keep their current values
// when their keys are absent. The layer matrix does not: it is reset, so a text without ignored
// pairs makes all layers collide.
bool Physics::LoadSettings(std::string_view text, std::string_view source) {
    Vector3 g = gravity();
    bool hits = queriesHitTriggers();
    std::vector<std::pair<int, int>> ignored;
    // Accepts a layer by number, 0 to 31, or by name; a negative lookup result means the name is
    // unknown.
    auto layerOf = [](const json::Value& v) {
        if (v.IsNumber()) return v.Int(0, 31, "a layer");
        if (!v.IsString()) v.Fail("expected a layer name or number, got " + v.Describe());
        const int layer = LayerMask::NameToLayer(v.String());
        if (layer < 0) v.Fail("no layer is named " + json::Quote(v.String()));
        return layer;
    };
    try {
        const json::Document doc = json::Parse(text, std::string(source));
        const json::Value root = doc.root();
        root.Keys({"gravity", "queriesHitTriggers", "ignoreLayerCollisions"}, "the physics settings");
        if (auto v = root.Optional("gravity")) {
            float f[3];
            v->Floats(f, "[x, y, z]");
            // m/s^2 per axis; a hundred g is past any course, and far past it bodies fly to infinity.
            for (std::size_t i = 0; i < 3; ++i) {
                const json::Value axis = v->At(i);
                f[i] = axis.Float(-1000.f, 1000.f, "an acceleration in m/s^2");
            }
            g = Vector3(f[0], f[1], f[2]);
        }
        if (auto v = root.Optional("queriesHitTriggers")) hits = v->Bool();
        if (auto v = root.Optional("ignoreLayerCollisions")) {
            v->ExpectArray("a list of [layer, layer] pairs");
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json::Value pair = v->At(i);
                if (!pair.IsArray() || pair.size() != 2)
                    pair.Fail("expected [layer, layer], got " + pair.Describe());
                ignored.emplace_back(layerOf(pair.At(0)), layerOf(pair.At(1)));
            }
        }
    } catch (const json::Error& e) {
        LogErrorFormat("Physics settings: {}", e.what());
        return false;
    }
    set_gravity(g);
    set_queriesHitTriggers(hits);
    // The reset must come before the pairs are applied, or it would wipe them out. Pairs ignored
    // earlier, by code or by another load, are dropped here.
    W().matrix_.fill(0xFFFFFFFFu);
    for (auto [a, b] : ignored) IgnoreLayerCollision(a, b, true);
    return true;
}

void Physics::SyncTransforms() { W().SyncAll(); }

// ---------------------------------------------------------------- rays
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    // On any miss, including refused inputs, hitInfo keeps what the caller had in it.
    if (!CastInputs("Raycast", origin, direction, maxDistance, dir)) return false;
    W().Sync();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    // The hit is made once, for the nearest: rays meet several colliders on their way.
    Collider* best = nullptr;
    // The starting 0 is never compared, because the first hit is taken on `!best` alone.
    float bestDistance = 0.f;
    btVector3 bestPoint, bestNormal;
    int bestTriangle = -1;
    float limit = 1.f;
    // On a 10 m ray a first hit at fraction 0.5 sets the distance to 5 and the limit to about
    // 0.5000005. A collider at fraction 0.7 is then no longer reported, while one at 0.2 replaces
    // the best with distance 2. Keeping the limit slightly above the hit lets an equally distant
    // collider still be seen.
    RayWalk(from, to, layerMask, HitsTriggers(q), limit,
            [&](Collider* c, float fraction, const btVector3& p, const btVector3& n, int tri) {
                const float d = fraction * maxDistance;
                if (!best || d < bestDistance ||
                    (d == bestDistance && c->GetInstanceID() < best->GetInstanceID())) {
                    best = c;
                    bestDistance = d;
                    bestPoint = p;
                    bestNormal = n;
                    bestTriangle = tri;
                    // Equal distances still compete on creation order.
                    limit = std::min(1.f, fraction * (1.f + 1e-6f));
                }
            });
    if (best) hitInfo = MakeHit(best, FromBt(bestPoint), FromBt(bestNormal), bestDistance, bestTriangle);
    return best != nullptr;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, LayerMask layerMask, QueryTriggerInteraction q) {
    auto& hits = W().hitScratch;
    // Cleared before the inputs are checked: RaycastAll returns this vector whatever happens, and
    // would otherwise hand out the hits of an earlier query when the inputs are refused.
    hits.clear();
    Vector3 dir;
    if (!CastInputs("RaycastAll", origin, direction, maxDistance, dir)) return 0;
    W().Sync();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    // The limit stays at 1, so no collider hides another. Each one met adds a single hit, its own
    // nearest.
    float limit = 1.f;
    RayWalk(from, to, layerMask, HitsTriggers(q), limit,
            [&](Collider* c, float fraction, const btVector3& p, const btVector3& n, int tri) {
                hits.push_back(MakeHit(c, FromBt(p), FromBt(n), fraction * maxDistance, tri));
            });
    SortHits(hits);
    // Sorting comes before the copy, so a span that is too small receives the nearest hits.
    return CopyOut(hits, results);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction q) {
    // The empty span makes the call fill hitScratch and copy nothing, and its count of 0 is
    // ignored. The return below copies the scratch, so the caller's vector survives later queries.
    RaycastNonAlloc(origin, direction, {}, maxDistance, layerMask, q);
    return W().hitScratch;
}

// ---------------------------------------------------------------- shape casts
namespace {
// Relies on ShapeCast having sorted the hits, which puts the nearest in front. `out` is not
// touched when there are none.
bool FirstHit(const std::vector<RaycastHit>& hits, RaycastHit& out) {
    if (hits.empty()) return false;
    out = hits.front();
    return true;
}
}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    // The checks stop at the first failure, so a bad radius logs a single error. `dir` is set only
    // once CastInputs has passed.
    if (!RadiusOk("SphereCast", radius) || !CastInputs("SphereCast", origin, direction, maxDistance, dir))
        return false;
    btSphereShape s(radius);
    // Passing false for `all` leaves out colliders that the sphere already overlaps at its origin;
    // SphereCastNonAlloc passes true and reports them at distance 0.
    ShapeCast(&s, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir, maxDistance, layerMask,
              HitsTriggers(q), false, W().hitScratch);
    return FirstHit(W().hitScratch, hitInfo);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, LayerMask layerMask,
                                QueryTriggerInteraction q) {
    // The scratch is emptied before the checks, so SphereCastAll returns an empty vector for
    // refused inputs.
    W().hitScratch.clear();
    Vector3 dir;
    if (!RadiusOk("SphereCastAll", radius) ||
        !CastInputs("SphereCastAll", origin, direction, maxDistance, dir))
        return 0;
    btSphereShape s(radius);
    ShapeCast(&s, btTransform(btQuaternion::getIdentity(), ToBt(origin)), dir, maxDistance, layerMask,
              HitsTriggers(q), true, W().hitScratch);
    return CopyOut(W().hitScratch, results);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, LayerMask layerMask,
                                               QueryTriggerInteraction q) {
    SphereCastNonAlloc(origin, radius, direction, {}, maxDistance, layerMask, q);
    return W().hitScratch;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                          LayerMask layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    if (!RadiusOk("CapsuleCast", radius) || !CastInputs("CapsuleCast", point1, direction, maxDistance, dir))
        return false;
    // point1 has already passed, so this second call is made for its error message: it finds
    // point2 not finite, logs it and returns false.
    if (!IsFinite(point2)) return CastInputs("CapsuleCast", point2, direction, maxDistance, dir);
    CapsuleQuery cq(point1, point2, radius);
    ShapeCast(&cq.shape, cq.xf, dir, maxDistance, layerMask, HitsTriggers(q), false, W().hitScratch);
    return FirstHit(W().hitScratch, hitInfo);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                 LayerMask layerMask, QueryTriggerInteraction q) {
    W().hitScratch.clear();
    Vector3 dir;
    // Both end points go through the same check. The second call recomputes the same `dir`, and
    // the distance it caps has already been capped.
    if (!RadiusOk("CapsuleCastAll", radius) ||
        !CastInputs("CapsuleCastAll", point1, direction, maxDistance, dir) ||
        !CastInputs("CapsuleCastAll", point2, direction, maxDistance, dir)) {
        return 0;
    }
    CapsuleQuery cq(point1, point2, radius);
    ShapeCast(&cq.shape, cq.xf, dir, maxDistance, layerMask, HitsTriggers(q), true, W().hitScratch);
    return CopyOut(W().hitScratch, results);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance,
                                                LayerMask layerMask, QueryTriggerInteraction q) {
    CapsuleCastNonAlloc(point1, point2, radius, direction, {}, maxDistance, layerMask, q);
    return W().hitScratch;
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hitInfo, const Quaternion& orientation, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    // The box is checked before the direction and distance, and BoxQuery is built only from values
    // that passed.
    if (!BoxInputs("BoxCast", center, halfExtents, orientation) ||
        !CastInputs("BoxCast", center, direction, maxDistance, dir)) {
        return false;
    }
    BoxQuery bq(center, halfExtents, orientation);
    ShapeCast(&bq.shape, bq.xf, dir, maxDistance, layerMask, HitsTriggers(q), false, W().hitScratch);
    return FirstHit(W().hitScratch, hitInfo);
}

// ---------------------------------------------------------------- overlaps
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask, QueryTriggerInteraction q) {
    auto& out = OverlapScratch();
    // Emptied before the checks, because OverlapSphere returns this vector even when the inputs
    // are refused.
    out.clear();
    if (!RadiusOk("OverlapSphere", radius)) return 0;
    if (!IsFinite(position)) {
        LogErrorFormat("Physics.OverlapSphere: position {} is not finite; nothing is hit",
                       Describe(position));
        return 0;
    }
    btSphereShape s(radius);
    Overlap(&s, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, HitsTriggers(q), false,
            out);
    // The list is ordered by instance ID, not by distance, so a span that is too small gets the
    // lowest IDs rather than the nearest colliders.
    return CopyOut(out, results);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction q) {
    OverlapSphereNonAlloc(position, radius, {}, layerMask, q);
    return OverlapScratch();
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, LayerMask layerMask,
                                    QueryTriggerInteraction q) {
    auto& out = OverlapScratch();
    out.clear();
    if (!RadiusOk("OverlapCapsule", radius)) return 0;
    if (!IsFinite(point0) || !IsFinite(point1)) {
        LogErrorFormat("Physics.OverlapCapsule: points {}, {} are not finite; nothing is hit",
                       Describe(point0), Describe(point1));
        return 0;
    }
    // Equal points are fine here: the capsule then acts as a sphere.
    CapsuleQuery cq(point0, point1, radius);
    Overlap(&cq.shape, cq.xf, layerMask, HitsTriggers(q), false, out);
    return CopyOut(out, results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               LayerMask layerMask, QueryTriggerInteraction q) {
    OverlapCapsuleNonAlloc(point0, point1, radius, {}, layerMask, q);
    return OverlapScratch();
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation,
                                LayerMask layerMask, QueryTriggerInteraction q) {
    auto& out = OverlapScratch();
    out.clear();
    if (!BoxInputs("OverlapBox", center, halfExtents, orientation)) return 0;
    BoxQuery bq(center, halfExtents, orientation);
    Overlap(&bq.shape, bq.xf, layerMask, HitsTriggers(q), false, out);
    return CopyOut(out, results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask layerMask,
                                           QueryTriggerInteraction q) {
    // The empty span leaves the whole result in OverlapScratch, from which the return makes the
    // caller's own copy.
    OverlapBoxNonAlloc(center, halfExtents, {}, orientation, layerMask, q);
    return OverlapScratch();
}

bool Physics::CheckSphere(const Vector3& position, float radius, LayerMask layerMask,
                          QueryTriggerInteraction q) {
    if (!RadiusOk("CheckSphere", radius)) return false;
    if (!IsFinite(position)) {
        LogErrorFormat("Physics.CheckSphere: position {} is not finite; nothing is hit", Describe(position));
        return false;
    }
    btSphereShape s(radius);
    // Passing true for `firstOnly` ends the search at the first accepted overlap. The refusals
    // above return without reading the scratch, so unlike the NonAlloc forms this needs no
    // clearing beforehand.
    Overlap(&s, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, HitsTriggers(q), true,
            OverlapScratch());
    return !OverlapScratch().empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, LayerMask layerMask,
                           QueryTriggerInteraction q) {
    if (!RadiusOk("CheckCapsule", radius)) return false;
    if (!IsFinite(start) || !IsFinite(end)) {
        LogErrorFormat("Physics.CheckCapsule: points {}, {} are not finite; nothing is hit", Describe(start),
                       Describe(end));
        return false;
    }
    CapsuleQuery cq(start, end, radius);
    Overlap(&cq.shape, cq.xf, layerMask, HitsTriggers(q), true, OverlapScratch());
    return !OverlapScratch().empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       LayerMask layerMask, QueryTriggerInteraction q) {
    if (!BoxInputs("CheckBox", center, halfExtents, orientation)) return false;
    BoxQuery bq(center, halfExtents, orientation);
    // `orientation` has already been normalized by BoxQuery, and Overlap empties the scratch
    // itself before it searches, so the emptiness test below reflects this query alone.
    Overlap(&bq.shape, bq.xf, layerMask, HitsTriggers(q), true, OverlapScratch());
    return !OverlapScratch().empty();
}

}  // namespace vl
