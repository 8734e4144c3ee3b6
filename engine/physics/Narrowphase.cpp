// Exact distance and sweep tests between one convex shape and one collider, used by the queries and the
// character controller. Start overlaps are classified here rather than trusted to Bullet's casts.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/detail/World.h"

namespace vl::physics::detail {

bool ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                    const btTransform& tb, float& distance, btVector3& normalOnB, btVector3& pointOnB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector pc;
    gjk.getClosestPoints(in, pc, nullptr);
    if (!pc.m_hasResult) return false;
    distance = static_cast<float>(pc.m_distance);
    normalOnB = pc.m_normalOnBInWorld;
    pointOnB = pc.m_pointInWorld;
    return true;
}

namespace {
// The farthest point of a convex shape's core (the shape without its margin) along a world direction.
btVector3 CoreSupport(const btConvexShape* s, const btTransform& xf, const btVector3& dir) {
    return xf * s->localGetSupportVertexWithoutMarginNonVirtual(dir * xf.getBasis());
}

// The distance from a point to the core of a box, sphere or capsule, in closed form; false for other
// shapes. A sphere's core is its centre, so a sphere against these needs no GJK at all.
bool PointToCore(const btVector3& worldPoint, const btConvexShape* s, const btTransform& xf,
                 btScalar& distance) {
    const btVector3 p = xf.invXform(worldPoint);
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3& h = static_cast<const btBoxShape*>(s)->getImplicitShapeDimensions();
            const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                              btClamped(p.z(), -h.z(), h.z()));
            distance = (p - q).length();
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            distance = p.length();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(s);
            const int axis = c->getUpAxis();
            btVector3 q(0, 0, 0);  // the nearest point of the core segment
            q[axis] = btClamped(p[axis], -c->getHalfHeight(), c->getHalfHeight());
            distance = (p - q).length();
            return true;
        }
        default:
            return false;
    }
}

// A GJK run between the cores, trusted only where it proves its answer: a simplex enclosing the origin,
// or a point of the Minkowski difference nearer than the margins, proves an overlap; a separating axis
// checked against both shapes' support proves a gap (GJK can stop early and claim one that is not
// there). True with `overlaps` set when it decided.
bool GjkOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                btScalar margins, btScalar band, bool& overlaps) {
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) {
        if (r.distance - margins < -band) return overlaps = true;
        btVector3 axis = r.witnesses[0] - r.witnesses[1];  // from b toward a
        if (axis.length2() > btScalar(1e-12)) {
            axis.normalize();
            const btScalar gap = (CoreSupport(a, ta, -axis) - CoreSupport(b, tb, axis)).dot(axis) - margins;
            if (gap > band) {
                overlaps = false;
                return true;
            }
        }
        return false;
    }
    // Penetrating: the cores overlap or come within 1e-4 of each other, well inside the margins.
    if (r.status == btGjkEpaSolver2::sResults::Penetrating && margins > 2 * band) return overlaps = true;
    return false;
}
}  // namespace

bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    // Anything within `band` of touching, or left undecided, goes to the exact distance test, so touching
    // and near-touching shapes come out exactly as that test says.
    const btScalar margins = a->getMargin() + b->getMargin();
    const btScalar band =
        btScalar(1e-4) + btScalar(1e-6) * (ta.getOrigin().length() + tb.getOrigin().length());
    btScalar core;
    bool overlaps;
    if (a->getShapeType() == SPHERE_SHAPE_PROXYTYPE && PointToCore(ta.getOrigin(), b, tb, core)) {
        if (core - margins > band) return false;
        if (core - margins < -band) return true;
    } else if (GjkOverlap(a, ta, b, tb, margins, band, overlaps)) {
        return overlaps;
    }
    float d;
    btVector3 n, p;
    return ConvexDistance(a, ta, b, tb, d, n, p) && d <= 0.f;
}

namespace {
// Runs `fn(triangle, index)` on every triangle of a concave candidate whose bounds meet [mn, mx] (world).
template <class F>
struct TriangleVisitor final : btTriangleCallback {
    F fn;
    explicit TriangleVisitor(F f) : fn(std::move(f)) {}
    void processTriangle(btVector3* tri, int /*part*/, int index) override { fn(tri, index); }
};

template <class F>
void ForTriangles(const Candidate& c, const btVector3& mn, const btVector3& mx, F fn) {
    // Bounds into mesh space: transform the world box's corners.
    const btTransform inv = c.xf.inverse();
    btVector3 lmn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        lmx(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < 8; ++i) {
        btVector3 p((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        p = inv * p;
        lmn.setMin(p);
        lmx.setMax(p);
    }
    TriangleVisitor<F> v(std::move(fn));
    static_cast<const btConcaveShape*>(c.shape)->processAllTriangles(&v, lmn, lmx);
}
}  // namespace

bool ShapeDistance(const btConvexShape* shape, const btTransform& xf, const Candidate& c, float maxDistance,
                   float& distance, btVector3& normal, btVector3& point) {
    if (c.convex) {
        return ConvexDistance(shape, xf, static_cast<const btConvexShape*>(c.shape), c.xf, distance, normal,
                              point);
    }
    btVector3 mn, mx;
    shape->getAabb(xf, mn, mx);
    const btVector3 pad(maxDistance, maxDistance, maxDistance);
    bool any = false;
    float best = BT_LARGE_FLOAT;
    ForTriangles(c, mn - pad, mx + pad, [&](btVector3* tri, int) {
        btTriangleShape t(c.xf * tri[0], c.xf * tri[1], c.xf * tri[2]);
        t.setMargin(0);
        float d;
        btVector3 n, p;
        if (ConvexDistance(shape, xf, &t, btTransform::getIdentity(), d, n, p) && d < best) {
            best = d;
            normal = n;
            point = p;
            any = true;
        }
    });
    if (any) distance = best;
    return any;
}

bool ShapeOverlaps(const btConvexShape* shape, const btTransform& xf, const Candidate& c) {
    if (c.convex) return ConvexOverlap(shape, xf, static_cast<const btConvexShape*>(c.shape), c.xf);
    btVector3 mn, mx;
    shape->getAabb(xf, mn, mx);
    bool any = false;
    ForTriangles(c, mn, mx, [&](btVector3* tri, int) {
        if (any) return;  // the walk cannot be stopped; the rest is skipped
        btTriangleShape t(c.xf * tri[0], c.xf * tri[1], c.xf * tri[2]);
        t.setMargin(0);
        any = ConvexOverlap(shape, xf, &t, btTransform::getIdentity());
    });
    return any;
}

namespace {
bool CastConvex(const btConvexShape* shape, const btTransform& from, const btVector3& motion,
                const btConvexShape* target, const btTransform& targetXf, SweepResult& out) {
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast caster(shape, target, &simplex);
    btConvexCast::CastResult r;
    r.m_fraction = 1;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    if (!caster.calcTimeOfImpact(from, to, targetXf, targetXf, r)) return false;
    if (r.m_fraction < 0 || r.m_fraction > 1) return false;
    out.fraction = static_cast<float>(r.m_fraction);
    out.normal = r.m_normal.fuzzyZero() ? -motion.normalized() : r.m_normal.normalized();
    out.point = r.m_hitPoint;
    out.triangle = -1;
    return true;
}
}  // namespace

bool SweepCandidate(const btConvexShape* shape, const btTransform& from, const btVector3& motion,
                    const Candidate& c, SweepResult& out) {
    if (motion.fuzzyZero()) return false;
    if (c.convex)
        return CastConvex(shape, from, motion, static_cast<const btConvexShape*>(c.shape), c.xf, out);
    btVector3 mn, mx, mn2, mx2;
    shape->getAabb(from, mn, mx);
    mn2 = mn + motion;
    mx2 = mx + motion;
    mn.setMin(mn2);
    mx.setMax(mx2);
    bool any = false;
    out.fraction = 2;
    ForTriangles(c, mn, mx, [&](btVector3* tri, int index) {
        btTriangleShape t(c.xf * tri[0], c.xf * tri[1], c.xf * tri[2]);
        t.setMargin(0);
        SweepResult r;
        if (CastConvex(shape, from, motion, &t, btTransform::getIdentity(), r) && r.fraction < out.fraction) {
            out = r;
            out.triangle = index;
            any = true;
        }
    });
    return any;
}

}  // namespace vl::physics::detail
