// Collide-and-slide on Bullet sweeps: depenetrate, then an up pass (the motion's rise plus the step
// height), a side pass (horizontal motion, sliding along walls and creases), and a down pass (the fall
// plus the step height back). A step that lands on ground too steep to stand on, or on a ledge more than
// the step height above the ground it started from, is undone and the move is run again without it.
#include "engine/physics/CharacterController.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace vl {

using namespace physics::detail;

namespace {
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;
constexpr float kLedgeTolerance = 1e-3f;  // metres a step may land above stepOffset and still count
constexpr float kBeside = 0.02f;          // metres from a contact point to the surface read beside it
constexpr float kBesideReach = 0.05f;     // metres above and below the contact point that surface may lie

struct HitRecord {
    Collider* collider;
    btVector3 point, normal, dir;
    float length;
};

enum class Pass : std::uint8_t { Up, Side, Down };

struct Mover {
    World& world;
    const CharacterController* self;
    const btConvexShape* shape;
    std::vector<Candidate>& cands;
    float gap, skin, minWalkY;
    btVector3 pos;
    CollisionFlags flags = None;
    std::array<HitRecord, 8> hits{};
    int hitCount = 0;
    bool lastDownWalkable = true;
    bool downHit = false;
    const Candidate* downWho = nullptr;  // what the last down pass landed on, and where
    btVector3 downPoint{0, 0, 0};

    btTransform Xf(const btVector3& p) const { return btTransform(btQuaternion::getIdentity(), p); }

    void Record(Collider* c, const btVector3& p, const btVector3& n, const btVector3& dir, float len) {
        for (int i = 0; i < hitCount; ++i) {
            if (hits[static_cast<std::size_t>(i)].collider == c) return;
        }
        if (hitCount < static_cast<int>(hits.size()))
            hits[static_cast<std::size_t>(hitCount++)] = {c, p, n, dir, len};
    }

    // Nearest hit of the capsule moving by `motion` from `from`; distance along motion's direction.
    bool Sweep(const btVector3& from, const btVector3& motion, float& distance, btVector3& normal,
               btVector3& point, const Candidate*& who) const {
        btVector3 mn, mx;
        shape->getAabb(Xf(from), mn, mx);
        btVector3 mn2 = mn + motion, mx2 = mx + motion;
        mn.setMin(mn2);
        mx.setMax(mx2);
        const float len = static_cast<float>(motion.length());
        float best = 2.f;
        for (const Candidate& c : cands) {
            if (c.aabbMin.x() > mx.x() || c.aabbMax.x() < mn.x() || c.aabbMin.y() > mx.y() ||
                c.aabbMax.y() < mn.y() || c.aabbMin.z() > mx.z() || c.aabbMax.z() < mn.z()) {
                continue;
            }
            SweepResult r;
            if (SweepCandidate(shape, Xf(from), motion, c, r) && r.fraction < best) {
                best = r.fraction;
                normal = r.normal;
                point = r.point;
                who = &c;
            }
        }
        if (best > 1.f) return false;
        distance = best * len;
        return true;
    }

    // Pushes the capsule out of anything it overlaps (or nearly touches) until it rests `gap` away.
    void Depenetrate() {
        for (int iter = 0; iter < kMaxDepenetration; ++iter) {
            btVector3 mn, mx;
            shape->getAabb(Xf(pos), mn, mx);
            const btVector3 pad(gap * 0.5f, gap * 0.5f, gap * 0.5f);
            mn -= pad;
            mx += pad;
            float deepest = gap * 0.5f;
            btVector3 push(0, 0, 0);
            for (const Candidate& c : cands) {
                if (c.aabbMin.x() > mx.x() || c.aabbMax.x() < mn.x() || c.aabbMin.y() > mx.y() ||
                    c.aabbMax.y() < mn.y() || c.aabbMin.z() > mx.z() || c.aabbMax.z() < mn.z()) {
                    continue;
                }
                float d;
                btVector3 n, p;
                if (!ShapeDistance(shape, Xf(pos), c, gap, d, n, p) || d >= deepest) continue;
                if (n.fuzzyZero()) n = btVector3(0, 1, 0);
                deepest = d;
                push = n.normalized() * (gap - d);
            }
            if (push.fuzzyZero()) return;
            pos += push;
        }
    }

    // The surface beside a contact point of the capsule at `at`, a little away from (side 1) or toward
    // (side -1) its axis, within kBesideReach of the point's height: its normal and height.
    bool SurfaceBeside(const Candidate& c, const btVector3& at, const btVector3& point, float side,
                       btVector3& normal, float& y, unsigned rayFlags = 0) const {
        btVector3 away = point - at;
        away.setY(0);
        if (!away.fuzzyZero()) away.normalize();
        const btVector3 from = point + away * (kBeside * side) + btVector3(0, kBesideReach, 0);
        const btVector3 to = from - btVector3(0, 2.f * kBesideReach, 0);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = rayFlags;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), c.object, c.shape, c.xf,
                                        cb);
        if (!cb.hasHit()) return false;
        normal = cb.m_hitNormalWorld.normalized();
        y = static_cast<float>(cb.m_hitPointWorld.y());
        return true;
    }

    // Whether the surface beside a contact point is ground.
    bool SurfaceWalkable(const Candidate& c, const btVector3& point, float side) const {
        btVector3 n;
        float y;
        return SurfaceBeside(c, pos, point, side, n, y) && n.y() >= minWalkY;
    }

    // Height of the surface at a contact of the capsule at `at`. A contact on a ledge's rounded edge lies
    // below its top, so the top is read just beyond the contact, away from the axis.
    float SurfaceHeight(const Candidate& c, const btVector3& at, const btVector3& point) const {
        btVector3 n;
        float y;
        return SurfaceBeside(c, at, point, 1.f, n, y, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest)
                   ? y
                   : static_cast<float>(point.y());
    }

    // Height of the ground the capsule at `at` stands on (within the skin below), or false for none.
    bool GroundHeight(const btVector3& at, float& y) const {
        float dist;
        btVector3 n, p;
        const Candidate* who = nullptr;
        if (!Sweep(at, btVector3(0, -std::max(gap, skin), 0), dist, n, p, who) || n.y() <= 1e-3f)
            return false;
        y = SurfaceHeight(*who, at, p);
        return true;
    }

    // Whether a step that landed on walkable ground rose more than `stepOffset` from the ground the capsule
    // stood on at `start`. Both heights are read off the surfaces, not the feet, which float the contact gap
    // above the ground. Only ground within the skin below the feet could have been stood on, so a landing
    // not that high above it needs no look.
    bool StepTooHigh(const btVector3& start, float stepOffset) const {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const float feet = static_cast<float>(start.y() - capsule->getHalfHeight() - capsule->getRadius());
        const float landed = SurfaceHeight(*downWho, pos, downPoint);
        const float lowestGround = feet - std::max(gap, skin) - kBesideReach;
        if (landed <= lowestGround + stepOffset + kLedgeTolerance) return false;
        float ground = feet;  // standing on nothing: measured from the feet
        GroundHeight(start, ground);
        return landed > ground + stepOffset + kLedgeTolerance;
    }

    // Collide and slide along `motion`. Returns the distance covered along the first direction (up pass).
    float Slide(const btVector3& motion, Pass pass) {
        btVector3 remaining = motion;
        const btVector3 original = motion;
        std::array<btVector3, 3> planes;
        int nplanes = 0;
        float firstCovered = 0.f;
        for (int iter = 0; iter < kMaxSlides; ++iter) {
            const float len = static_cast<float>(remaining.length());
            if (len < 1e-6f) break;
            const btVector3 dir = remaining / len;
            // The first downward sweep reaches a skin further so resting on ground within it counts.
            const float reach = len + ((pass == Pass::Down && iter == 0) ? std::max(gap, skin) : gap);
            float dist;
            btVector3 n, p;
            const Candidate* who = nullptr;
            if (!Sweep(pos, dir * reach, dist, n, p, who)) {
                pos += remaining;
                if (iter == 0) firstCovered = len;
                break;
            }
            const float travel = std::clamp(dist - gap, 0.f, len);
            pos += dir * travel;
            if (iter == 0) firstCovered = travel;
            Record(who->collider, p, n, dir, len - travel);
            // The rounded bottom meets a ledge's edge with a tilted normal; what counts is the surface there.
            // Going down, standing on an edge of flat ground is standing; going sideways, an edge is a wall.
            bool walkable = false;
            if (pass == Pass::Down) {
                walkable = n.y() >= minWalkY || (n.y() > 0.f && SurfaceWalkable(*who, p, 1.f));
            } else if (pass == Pass::Side) {
                walkable = n.y() >= minWalkY && SurfaceWalkable(*who, p, -1.f);
            }
            if (pass == Pass::Up) {
                flags |= Above;
                break;
            }
            if (pass == Pass::Down) {
                if (n.y() > 1e-3f) flags |= Below;
                downHit = true;
                lastDownWalkable = walkable;
                downWho = who;
                downPoint = p;
                if (walkable) break;
            } else {
                if (walkable) {
                    flags |= Below;
                } else {
                    flags |= Sides;
                    // A steep face is a wall: slide along it horizontally, never up it.
                    n.setY(0);
                    if (n.fuzzyZero()) break;
                    n.normalize();
                }
            }
            btVector3 left = dir * (len - travel);
            btVector3 proj = left - n * left.dot(n);
            if (nplanes == 1 && proj.dot(planes[0]) < -1e-6f) {
                // Crease between two planes: move along their line only.
                btVector3 crease = planes[0].cross(n);
                if (crease.length2() > 1e-10f) {
                    crease.normalize();
                    proj = crease * left.dot(crease);
                } else {
                    proj.setZero();
                }
            } else if (nplanes >= 2) {
                proj.setZero();
            }
            if (nplanes < 3) planes[static_cast<std::size_t>(nplanes++)] = n;
            if (proj.dot(original) <= 0.f) break;
            remaining = proj;
        }
        return firstCovered;
    }

    void Run(const btVector3& motion, float stepUp) {
        const float up = std::max(0.f, static_cast<float>(motion.y()));
        const float down = std::max(0.f, -static_cast<float>(motion.y()));
        const btVector3 horiz(motion.x(), 0, motion.z());
        float stepDone = 0.f;
        if (up + stepUp > 0.f) {
            CollisionFlags before = flags;
            const float covered = Slide(btVector3(0, up + stepUp, 0), Pass::Up);
            // A ceiling met only by the step's lift, not by the motion's own rise, is not Above.
            if (covered >= up - 1e-5f) flags = before;
            stepDone = std::max(0.f, covered - up);
        }
        if (!horiz.fuzzyZero()) Slide(horiz, Pass::Side);
        if (down + stepDone > 0.f) Slide(btVector3(0, -(down + stepDone), 0), Pass::Down);
    }
};
}  // namespace

CharacterController::CharacterController() {
    radius_ = 0.5f;
    height_ = 2.f;
}
CharacterController::~CharacterController() = default;

float CharacterController::contactGap() const { return std::clamp(skinWidth_ * 0.25f, 0.002f, 0.02f); }

void CharacterController::set_center(const Vector3& c) {
    if (!IsFinite(c)) return RefuseSetting(this, "center " + Describe(c) + " is not finite");
    center_ = c;
    ShapeChanged();
}
void CharacterController::set_radius(float r) {
    if (!Positive(r)) return RefuseSetting(this, "radius " + std::to_string(r) + " must be positive");
    radius_ = r;
    ShapeChanged();
}
void CharacterController::set_height(float h) {
    if (!Positive(h)) return RefuseSetting(this, "height " + std::to_string(h) + " must be positive");
    height_ = h;
    ShapeChanged();
}
void CharacterController::set_skinWidth(float s) {
    if (!Positive(s)) return RefuseSetting(this, "skinWidth " + std::to_string(s) + " must be positive");
    skinWidth_ = s;
}
void CharacterController::set_stepOffset(float s) {
    if (!std::isfinite(s) || s < 0.f)
        return RefuseSetting(this, "stepOffset " + std::to_string(s) + " must not be negative");
    stepOffset_ = s;
}
void CharacterController::set_slopeLimit(float d) {
    if (!std::isfinite(d) || d < 0.f || d > 180.f) {
        return RefuseSetting(this, "slopeLimit " + std::to_string(d) + " must be within 0..180 degrees");
    }
    slopeLimit_ = d;
}
void CharacterController::set_minMoveDistance(float d) {
    if (!std::isfinite(d) || d < 0.f)
        return RefuseSetting(this, "minMoveDistance " + std::to_string(d) + " must not be negative");
    minMoveDistance_ = d;
}
void CharacterController::set_detectCollisions(bool value) {
    if (value == detectCollisions_) return;
    detectCollisions_ = value;
    ShapeChanged();  // re-added so existing pairs follow the new setting
}

bool CharacterController::BuildShape(ShapeBuild& out) const {
    const float r = radius_ * std::max(out.scale.x, out.scale.z);
    const float h = std::max(height_ * out.scale.y, 2.f * r);
    if (!std::isfinite(r) || r <= 0.f || !std::isfinite(h) || !(height_ > 0.f) || !IsFinite(center_)) {
        out.error = "radius " + std::to_string(radius_) + ", height " + std::to_string(height_) +
                    " and center " + Describe(center_) + " must be positive and finite";
        return false;
    }
    out.shape = std::make_unique<btCapsuleShape>(r, h - 2.f * r);
    out.offset = Vector3::Scale(center_, out.scale);
    return true;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsFinite(motion)) {
        LogErrorFormat(gameObject(), "CharacterController.Move on {}: motion {} is not finite; not moved",
                       ObjectName(gameObject()), Describe(motion));
        return None;
    }
    if (!isActiveAndEnabled() || !state()->inWorld) return None;
    if (minMoveDistance_ > 0.f && motion.sqrMagnitude() < minMoveDistance_ * minMoveDistance_) return None;

    World& w = World::Get();
    w.Sync();
    ColliderState& s = *state();
    const Vector3 oldPosition = transform()->position();
    if (!IsFinite(oldPosition)) {
        LogErrorFormat(gameObject(), "CharacterController.Move on {}: position {} is not finite; not moved",
                       ObjectName(gameObject()), Describe(oldPosition));
        return None;
    }
    const btVector3 start = ToBt(oldPosition + s.build.offset);
    const float gap = contactGap();
    const btVector3 m = ToBt(motion);

    // Everything this move can touch, gathered once.
    auto& cands = w.moveScratch;
    {
        btVector3 mn, mx;
        s.build.shape->getAabb(btTransform(btQuaternion::getIdentity(), start), mn, mx);
        const float h = static_cast<float>(btVector3(m.x(), 0, m.z()).length()) + skinWidth_ + gap + 0.05f;
        const float v = std::fabs(static_cast<float>(m.y())) + stepOffset_ + skinWidth_ + gap + 0.05f;
        const btVector3 pad(h, v, h);
        w.Gather(mn - pad, mx + pad, cands);
    }
    const LayerMask mask = Physics::GetLayerCollisionMask(gameObject()->layer());
    Transform* own = transform();
    std::erase_if(cands, [&](const Candidate& c) {
        Collider* o = c.collider;
        if (o == this || o->isTrigger() || !mask.Contains(o->gameObject()->layer())) return true;
        if (o->state()->controller && !static_cast<CharacterController*>(o)->detectCollisions()) return true;
        return o->transform()->IsChildOf(own);
    });

    Mover mv{w,   this,       static_cast<const btConvexShape*>(s.build.shape.get()), cands,
             gap, skinWidth_, std::cos(slopeLimit_ * Mathf::Deg2Rad) - 1e-4f,         start};
    mv.Depenetrate();
    const btVector3 afterDepen = mv.pos;
    const bool canStep = stepOffset_ > 0.f && (flags_ & Below) && (m.x() != 0 || m.z() != 0);
    mv.Run(m, canStep ? stepOffset_ : 0.f);
    if (canStep && mv.downHit && (!mv.lastDownWalkable || mv.StepTooHigh(afterDepen, stepOffset_))) {
        // The step put the capsule on ground too steep to stand on, or on a ledge higher than a step:
        // walk without it.
        mv.pos = afterDepen;
        mv.flags = None;
        mv.hitCount = 0;
        mv.downHit = false;
        mv.downWho = nullptr;
        mv.lastDownWalkable = true;
        mv.Run(m, 0.f);
    } else if (canStep && (mv.flags & Sides)) {
        // The lift can put the capsule in the way of an overhang just ahead (a low ceiling) that the walk
        // at its own height passes under: the walk without the step wins when it gets further.
        Mover flat{w, this, mv.shape, cands, gap, skinWidth_, mv.minWalkY, afterDepen};
        flat.Run(m, 0.f);
        auto progress = [&afterDepen](const btVector3& p) {
            const btVector3 d = p - afterDepen;
            return d.x() * d.x() + d.z() * d.z();
        };
        if (progress(flat.pos) > progress(mv.pos) + 1e-8f) {
            mv.pos = flat.pos;
            mv.flags = flat.flags;
            mv.hits = flat.hits;
            mv.hitCount = flat.hitCount;
            mv.lastDownWalkable = flat.lastDownWalkable;
            mv.downHit = flat.downHit;
            mv.downWho = flat.downWho;
            mv.downPoint = flat.downPoint;
        }
    }

    const Vector3 newPosition = FromBt(mv.pos) - s.build.offset;
    const std::uint64_t epoch = Transform::pose_epoch();
    if (!(newPosition == oldPosition)) own->set_position(newPosition);
    w.ControllerMoved(this, epoch);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.f ? (newPosition - oldPosition) / dt : Vector3::zero;
    flags_ = mv.flags;

    // Hits go out after the move is complete: handlers may move things or this controller again.
    if (mv.hitCount > 0 && gameObject()->activeInHierarchy()) {
        Ref<CharacterController> keep(this);
        for (int i = 0; i < mv.hitCount && keep; ++i) {
            const HitRecord& h = mv.hits[static_cast<std::size_t>(i)];
            if (!IsAlive(h.collider)) continue;
            ControllerColliderHit hit;
            hit.controller = this;
            hit.collider = h.collider;
            hit.gameObject = h.collider->gameObject();
            hit.rigidbody = h.collider->attachedRigidbody();
            hit.transform = h.collider->transform();
            hit.point = FromBt(h.point);
            hit.normal = FromBt(h.normal);
            hit.moveDirection = FromBt(h.dir);
            hit.moveLength = h.length;
            auto& comps = gameObject()->components();
            for (std::size_t k = 0; k < comps.size() && keep; ++k) {
                Component* c = comps[k].get();
                if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
                Engine::Guard("OnControllerColliderHit", c, [&] { c->OnControllerColliderHit(hit); });
            }
        }
    }
    return mv.flags;
}

VL_COMPONENT(CharacterController, fields.Add("center", &CharacterController::center_)
                                      .Add("radius", &CharacterController::radius_)
                                      .Add("height", &CharacterController::height_)
                                      .Add("skinWidth", &CharacterController::skinWidth_)
                                      .Add("stepOffset", &CharacterController::stepOffset_)
                                      .Add("slopeLimit", &CharacterController::slopeLimit_)
                                      .Add("minMoveDistance", &CharacterController::minMoveDistance_)
                                      .Add("detectCollisions", &CharacterController::detectCollisions_));

}  // namespace vl
