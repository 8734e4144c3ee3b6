/*
 * Mirrors the engine's colliders and rigidbodies into one Bullet world and carries poses both
 * ways. A solid collider below a registered body becomes a child of that body's compound shape,
 * while static colliders, triggers and controllers get a collision object of their own. Before a
 * step, transform changes are pulled in by comparing version numbers; afterwards, body poses are
 * written back and the new versions recorded, so that they do not count as outside moves. A global
 * pose epoch lets Sync return early when no transform has moved. Each step ends by gathering
 * touching pairs, which a second hook delivers as callbacks.
 */
#include "engine/physics/detail/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vl::physics::detail {

namespace {
// Given to bodies and standalone colliders alike. Bullet multiplies the friction of both sides by
// default, so two of them meet with 0.6 * 0.6 = 0.36.
constexpr btScalar kFriction = 0.6f;

// What the pair filter needs to know about one Bullet object. For a body, layer is that of its own
// game object; its children may be on others, which LayersMeet looks up.
struct SideInfo {
    Collider* collider = nullptr;  // standalone only
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool controller = false;
    bool dynamic = false;
    bool detect = true;
    int layer = 0;
};

// The user index tells which type the user pointer holds, so both must be set before an object is
// added to Bullet: adding it can already run the pair filter.
SideInfo InfoOf(const btCollisionObject* o) {
    SideInfo s;
    if (o->getUserIndex() == kProxyCollider) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        s.collider = c;
        s.trigger = c->isTrigger();
        s.body = c->state()->body;
        s.controller = c->state()->controller;
        // The cast holds because Register sets the controller flag only after a dynamic_cast to
        // this type succeeded.
        if (s.controller) s.detect = static_cast<CharacterController*>(c)->detectCollisions();
        s.layer = c->gameObject()->layer();
    } else {
        auto* r = static_cast<Rigidbody*>(o->getUserPointer());
        s.body = r;
        s.dynamic = !r->isKinematic();
        s.layer = r->gameObject()->layer();
    }
    return s;
}

// A body meets a layer as soon as one of its children does, so a pair that passes may still hold
// children that should not touch; GatherPairs checks the layers again for each contact.
bool LayersMeet(const World& w, const btCollisionObject* o, int otherLayer) {
    if (o->getUserIndex() == kProxyBody) {
        auto* r = static_cast<Rigidbody*>(o->getUserPointer());
        for (Collider* c : r->state()->children) {
            if (w.LayersCollide(c->gameObject()->layer(), otherLayer)) return true;
        }
        // Reached with children only when none of them matched, which gives false; a body without
        // children gives true.
        return r->state()->children.empty();
    }
    return w.LayersCollide(static_cast<Collider*>(o->getUserPointer())->gameObject()->layer(), otherLayer);
}

// Which pairs Bullet should look at: a pair must be able to raise an event or move something.
struct PairFilter final : btOverlapFilterCallback {
    World* world;
    explicit PairFilter(World* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        SideInfo a = InfoOf(o0), b = InfoOf(o1);
        // Keeps a trigger that rides a body from meeting that same body. Without the null test, a
        // static trigger and a controller, both with no body, would count as one body and be
        // refused.
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            // A kinematic body is enough here, whereas a solid pair needs a dynamic one. Two
            // static triggers raise nothing.
            if (!(a.body || a.controller || b.body || b.controller)) return false;
        } else {
            if (!(a.dynamic || b.dynamic)) return false;
            // Turning detection off on a controller stops solid pairs only; triggers still notice
            // it.
            if (!a.detect || !b.detect) return false;
        }
        if (o0->getUserIndex() == kProxyBody && o1->getUserIndex() == kProxyBody) {
            auto* r = static_cast<Rigidbody*>(o1->getUserPointer());
            // Tries each child of the second body against all children of the first; one matching
            // pair of layers lets both bodies through.
            for (Collider* c : r->state()->children) {
                if (LayersMeet(*world, o0, c->gameObject()->layer())) return true;
            }
            return r->state()->children.empty();
        }
        // At least one side is a standalone collider here, whose single layer is exact, so the
        // other side, body or collider, is tested against it.
        if (o1->getUserIndex() == kProxyCollider) return LayersMeet(*world, o0, b.layer);
        return LayersMeet(*world, o1, a.layer);
    }
};

// Building the one static instance adds the hooks. The lambdas call World::Get() when they run and
// not when they are added, so the world is not built during static initialization on their
// account. Delivery has to follow the step, because its events index the pairs which that step
// gathered.
struct Hooks {
    Hooks() {
        Engine::AddHook(
            Phase::FixedStep, HookOrder::kPhysicsStep, [] { World::Get().Step(Time::fixedDeltaTime()); },
            "Physics step");
        Engine::AddHook(
            Phase::FixedStep, HookOrder::kPhysicsCallbacks, [] { World::Get().DeliverEvents(); },
            "Physics callbacks");
        Engine::AddResetHook([] { World::Get().Reset(); });
    }
};
const Hooks hooks;
}  // namespace

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
std::string Describe(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}
// Quotes the name for log text, so an object called Crate gives 'Crate'; null is allowed.
std::string ObjectName(const Object* o) { return o ? "'" + o->name() + "'" : "'(none)'"; }

World& World::Get() {
    static World w;
    return w;
}

// Bullet keeps raw pointers to the parts passed in here, so each part must exist before whatever
// takes it and must outlive it.
World::World() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    // With a filter callback set, the pair cache asks it instead of comparing collision groups and
    // masks. That is why objects are added with masks that let everything through.
    filter_ = std::make_unique<PairFilter>(this);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bullet then refreshes only the bounds of active objects during a step. Whatever moves a
    // sleeping one must call updateSingleAabb itself, or queries would look for it at its old
    // place.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->setGravity(gravity_);
    matrix_.fill(0xFFFFFFFFu);
    nodeStack.reserve(256);
    scratch.reserve(256);
    moveScratch.reserve(256);
    hitScratch.reserve(256);
    contacts_.reserve(256);
    pairs_.reserve(64);
    entering_.reserve(64);
    staying_.reserve(64);
    prev_.reserve(64);
    nextPrev_.reserve(64);
    events_.reserve(64);
    delivering_.reserve(64);
}

World::~World() {
    // Components are gone by now (static destruction); only Bullet objects remain to free.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i) {
        // Walking down from the end takes out the last entry each time, so no remaining entry
        // changes its index.
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
    }
}

void World::Reset() {
    // Every object is destroyed before the reset hooks run; anything still here is a leftover.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i) {
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
    }
    // Transforms hold a raw pointer to the first collider watching them. It is cleared while
    // colliders_ still lists the owners.
    for (Collider* c : colliders_) c->state()->transform->set_watchRecord(nullptr);
    colliders_.clear();
    bodies_.clear();
    contacts_.clear();
    pairs_.clear();
    prev_.clear();
    nextPrev_.clear();
    events_.clear();
    delivering_.clear();
    // An epoch that the counter will not reach in practice, so the next Sync does a full pass.
    syncedEpoch_ = ~std::uint64_t(0);
    treeLeaves_.fill(0);
    matrix_.fill(0xFFFFFFFFu);
    queriesHitTriggers = true;
    SetGravity(btVector3(0, -9.81f, 0));
}

// Bodies carry BT_DISABLE_WORLD_GRAVITY, so Bullet's own setGravity passes them by. The loop gives
// each one its value, which is zero for kinematic bodies and those with gravity switched off.
void World::SetGravity(const btVector3& g) {
    gravity_ = g;
    dynamics_->setGravity(g);
    for (Rigidbody* r : bodies_) {
        r->state()->rb->setGravity(r->useGravity() && !r->isKinematic() ? g : btVector3(0, 0, 0));
    }
}

// ---------------------------------------------------------------- registration
namespace {
// One non-finite pose in Bullet's broadphase spoils every query of the world, so none is handed over.
// `then` says what becomes of the collider or body instead.
bool FinitePose(const Object* owner, const char* type, const Vector3& p, const Quaternion& q,
                const char* then) {
    if (IsFinite(p) && IsFinite(q)) return true;
    // The owner must be a Component, since the cast is not checked; the callers pass a Collider or
    // a Rigidbody.
    GameObject* go = static_cast<const Component*>(owner)->gameObject();
    LogErrorFormat(go, "{} on {}: the transform's pose (position {}) is not finite; {}", type, ObjectName(go),
                   Describe(p), then);
    return false;
}
constexpr const char* kKeepsPose = "physics keeps its last finite pose";
}  // namespace

// Puts the collider's world pose, from its transform and the shape's offset, into s.world. On a
// non-finite pose it returns false and leaves the previous s.world as it was.
bool World::ComputeColliderWorld(Collider* c, const char* ifNotFinite) {
    ColliderState& s = *c->state();
    Transform* t = c->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (!FinitePose(c, c->typeName(), p, q, ifNotFinite)) return false;
    if (s.controller) {
        // A controller stays upright: neither its shape nor its offset turns with the transform.
        s.world = btTransform(btQuaternion::getIdentity(), ToBt(p + s.build.offset));
    } else {
        // The offset turns with the object. At (10, 0, 0), with offset (1, 0, 0) and a quarter
        // turn about z, the offset becomes (0, 1, 0) and the shape sits at (10, 1, 0).
        s.world = btTransform(ToBt(q), ToBt(p + q * s.build.offset));
    }
    return true;
}

// On failure, pose keeps what the caller put in it. Callers that must go on therefore fill it with
// the body's current Bullet pose first, and the others skip their update.
bool World::BodyPose(Rigidbody* r, btTransform& pose, const char* ifNotFinite) {
    Transform* t = r->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (!FinitePose(r, "Rigidbody", p, q, ifNotFinite)) return false;
    pose = btTransform(ToBt(q), ToBt(p));
    return true;
}

// Builds the shape and then either joins the collider to a body's compound or gives it its own
// object. Calling it again for a registered collider does nothing. A bad pose or a failed shape
// leaves it out of the world, with inWorld still false.
void World::Register(Collider* c) {
    ColliderState& s = *c->state();
    if (s.inWorld) return;
    GameObject* go = c->gameObject();
    Transform* t = c->transform();
    if (!FinitePose(c, c->typeName(), t->position(), t->rotation(), "no collider was made")) return;
    ShapeBuild b;
    Vector3 ls = c->transform()->lossyScale();
    // The shape is built from sizes without sign, so a mirrored scale of -2 gives the same shape
    // as 2. SyncCollider compares against this value and must form it in the same way.
    b.scale = Vector3(std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z));
    if (!c->BuildShape(b)) {
        // An empty error means that the failure is not reported.
        if (!b.error.empty())
            LogErrorFormat(go, "{} on {}: {}; no collider was made", c->typeName(), ObjectName(go), b.error);
        return;
    }
    s.build = std::move(b);
    s.owner = c;
    s.go = go;
    // Set before ComputeColliderWorld, which chooses between the upright and the turning pose by
    // it.
    s.controller = dynamic_cast<CharacterController*>(c) != nullptr;
    s.version = c->transform()->pose_version();
    ComputeColliderWorld(c, kKeepsPose);
    s.inWorld = true;
    s.slot = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    Watch(c);

    Rigidbody* r = s.controller ? nullptr : c->GetComponentInParent<Rigidbody>();
    // A body that is not in the world yet is ignored. When it registers later, it takes over the
    // colliders below it.
    if (r && !(r->state() && r->state()->inWorld)) r = nullptr;
    // A trigger keeps its own object even under a body, because Bullet's no-response flag counts
    // for a whole collision object and not for one child of a compound.
    if (r && !c->isTrigger()) {
        AttachToBody(c, r);
    } else {
        // Still recorded for a riding trigger: the pair filter, WriteBack and the event delivery
        // all depend on it.
        s.body = r;
        AddStandalone(c);
    }
}

void World::Unregister(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.inWorld) return;
    // Tested before the body, because a riding trigger has both. It is not in the body's children,
    // and DetachFromBody needs to find it there.
    if (s.object) {
        RemoveStandalone(c);
    } else if (s.body) {
        DetachFromBody(c);
    }
    s.body = nullptr;
    s.inWorld = false;
    const int slot = s.slot;
    Collider* last = colliders_.back();
    // The last collider fills the gap, so removal costs the same at any position: with five
    // colliders, removing slot 1 moves the one in slot 4 there. If c is itself the last, this
    // changes nothing, and its slot is set to -1 only afterwards.
    colliders_[static_cast<std::size_t>(slot)] = last;
    last->state()->slot = slot;
    colliders_.pop_back();
    s.slot = -1;
    Unwatch(c);
    // Bullet objects and compounds point at the shape without owning it, so it is freed only after
    // they have let go of it.
    s.build.shape.reset();
    s.build.meshInterface.reset();
}

// Makes the shape anew, for instance at another scale. If that fails, the collider stays out of
// the world.
void World::Rebuild(Collider* c) {
    if (!c->state()->inWorld) return;
    Unregister(c);
    Register(c);
}

// Needs s.body and s.world filled in by the caller: the first decides whether the object may
// sleep, the second where it starts.
void World::AddStandalone(Collider* c) {
    ColliderState& s = *c->state();
    s.object = std::make_unique<ColliderObject>();
    ColliderObject* o = s.object.get();
    o->go = s.go;
    o->trigger = c->isTrigger();
    o->setCollisionShape(s.build.shape.get());
    o->setWorldTransform(s.world);
    o->setUserIndex(kProxyCollider);
    o->setUserPointer(c);
    o->setFriction(kFriction);
    int flags = s.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Bullet refreshes the bounds of every active object at each step. A collider that no body carries
    // moves only with its transform, and SyncAll refreshes it then; asleep, Bullet leaves it alone and its
    // broadphase leaf settles in the tree of still leaves.
    const bool still = !s.controller && !s.body;
    // Controllers and riding triggers stay awake. Bullet skips a pair in which neither object is
    // active, so a sleeping trigger on a moving body would miss the still colliders it passes
    // through.
    o->setActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    dynamics_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void World::RemoveStandalone(Collider* c) {
    ColliderState& s = *c->state();
    dynamics_->removeCollisionObject(s.object.get());
    s.object.reset();
}

void World::AttachToBody(Collider* c, Rigidbody* r) {
    ColliderState& s = *c->state();
    s.body = r;
    r->state()->children.push_back(c);
    RebuildCompound(r);
}

// The collider must be among the body's children, since the result of find is erased unchecked.
// The rebuild renumbers the children after it and drops the pointer to its shape before Unregister
// frees that.
void World::DetachFromBody(Collider* c) {
    ColliderState& s = *c->state();
    Rigidbody* r = s.body;
    auto& ch = r->state()->children;
    ch.erase(std::find(ch.begin(), ch.end(), c));
    s.child = -1;
    RebuildCompound(r);
}

// Makes a new compound from the children list. The body leaves the world meanwhile, which drops
// the pairs and contacts Bullet had cached for the old shape, and goes back only if it was in
// before. A dynamic body keeps its velocity apart from frozen axes.
void World::RebuildCompound(Rigidbody* r) {
    BodyState& b = *r->state();
    const bool wasIn = b.inWorld;
    if (wasIn) dynamics_->removeRigidBody(b.rb.get());
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    btTransform bodyWorld = b.rb->getWorldTransform();
    BodyPose(r, bodyWorld, kKeepsPose);
    btTransform inv = bodyWorld.inverse();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        Collider* c = b.children[i];
        ComputeColliderWorld(c, kKeepsPose);
        // Child poses are relative to the body: with the body at (5, 0, 0), not turned, and the
        // collider at (5, 2, 0), the child sits at (0, 2, 0).
        compound->addChildShape(inv * c->state()->world, c->state()->build.shape.get());
        // Child index and position in children must agree, since contacts, candidates and pose
        // updates go from one to the other.
        c->state()->child = static_cast<int>(i);
    }
    // The body is switched to the new compound before the move below frees the old one.
    b.rb->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    if (wasIn) {
        b.inWorld = false;
        AddBodyToWorld(r);
    }
}

// Applies the Rigidbody's current settings to the Bullet body and adds it. The body must be
// outside the world at this point. Settings are read only here, so a later change to mass,
// constraints or kinematic state needs RefreshBody.
void World::AddBodyToWorld(Rigidbody* r) {
    BodyState& b = *r->state();
    btRigidBody* rb = b.rb.get();
    Transform* t = r->transform();
    btTransform pose = rb->getWorldTransform();
    BodyPose(r, pose, kKeepsPose);
    rb->setWorldTransform(pose);
    // Bullet also uses the interpolation pose for a dynamic body's bounds. Left behind, it would
    // stretch them back to the old place.
    rb->setInterpolationWorldTransform(pose);
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (r->isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(r->mass(), inertia);
        } else {
            // An empty compound has no usable bounds to derive an inertia from, so a tenth of the
            // mass stands in on each axis: 0.2 for a mass of 2.
            inertia = btVector3(1, 1, 1) * (0.1f * r->mass());
        }
        rb->setMassProps(r->mass(), inertia);
    }
    // Has to follow setMassProps, which raises CF_STATIC_OBJECT for a mass of zero; the flags
    // worked out above take that off a kinematic body again.
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();
    const auto c = r->constraints();
    // A factor of 0 blocks impulses along that world axis; freezing only y gives (1, 0, 1).
    rb->setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                                  (c & FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                                   (c & FreezeRotationZ) ? 0 : 1));
    // The factors hold back only new impulses, so speed already present on a frozen axis is
    // removed here: (3, -2, 0) with y frozen becomes (3, 0, 0).
    rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
    rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
    rb->setFriction(kFriction);
    rb->setActivationState(DISABLE_DEACTIVATION);
    dynamics_->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // With world gravity disabled on the body, addRigidBody assigns none, so it is set here.
    rb->setGravity(r->useGravity() && !r->isKinematic() ? gravity_ : btVector3(0, 0, 0));
    b.inWorld = true;
    b.version = t->pose_version();
}

void World::RemoveBodyFromWorld(Rigidbody* r) {
    BodyState& b = *r->state();
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

// Adds the body with an empty compound, then registers the colliders below it afresh so that they
// join. The Bullet body is kept between registrations, the compound is not.
void World::Register(Rigidbody* r) {
    BodyState& b = *r->state();
    if (b.inWorld) return;
    if (!FinitePose(r, "Rigidbody", r->transform()->position(), r->transform()->rotation(),
                    "no body was made"))
        return;
    b.owner = r;
    b.compound = std::make_unique<btCompoundShape>(false, 1);
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(r->mass(), nullptr, b.compound.get());
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserIndex(kProxyBody);
        b.rb->setUserPointer(r);
    } else {
        b.rb->setCollisionShape(b.compound.get());
    }
    b.children.clear();
    AddBodyToWorld(r);
    b.slot = static_cast<int>(bodies_.size());
    bodies_.push_back(r);
    // Colliders already in the world below this body now move with it.
    for (Collider* c : r->gameObject()->GetComponentsInChildren<Collider>()) {
        if (!c->state()->inWorld || c->state()->controller) continue;
        // A collider below a nearer Rigidbody belongs to that one.
        if (c->GetComponentInParent<Rigidbody>() != r) continue;
        Unregister(c);
        Register(c);
    }
}

// The order matters: riders leave while the body's state can still detach them, then the body
// goes, and only then do they return. With inWorld false, Register no longer finds this body
// usable.
void World::Unregister(Rigidbody* r) {
    BodyState& b = *r->state();
    if (!b.inWorld) return;
    // Collected first, because unregistering reorders colliders_ and clears the body field tested
    // here. Riding triggers are included, though children does not list them.
    std::vector<Collider*> riders;
    for (Collider* c : colliders_) {
        if (c->state()->body == r) riders.push_back(c);
    }
    for (Collider* c : riders) Unregister(c);
    RemoveBodyFromWorld(r);
    b.children.clear();
    const int slot = b.slot;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(slot)] = last;
    last->state()->slot = slot;
    bodies_.pop_back();
    b.slot = -1;
    // What stays enabled becomes static geometry.
    for (Collider* c : riders) {
        if (c->isActiveAndEnabled() && !c->IsDestroying()) Register(c);
    }
}

// Adding the body again also makes Bullet ask the pair filter anew, which matters when a change of
// kinematic state alters the pairs allowed.
void World::RefreshBody(Rigidbody* r) {
    BodyState& b = *r->state();
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
    AddBodyToWorld(r);
}

// ---------------------------------------------------------------- sync
void World::UpdateColliderPose(Collider* c) {
    ColliderState& s = *c->state();
    // Recorded even if the pose turns out not to be finite, so the same bad pose is not reported
    // again until the transform changes.
    s.version = c->transform()->pose_version();
    if (!ComputeColliderWorld(c, kKeepsPose)) return;
    if (s.object) {
        s.object->setWorldTransform(s.world);
        dynamics_->updateSingleAabb(s.object.get());
    }
}

// If the world was in sync before the move and the controller has no child transforms, updating
// this one collider is enough. With both epochs at 40 before and 41 after, syncedEpoch_ becomes 41
// and the next Sync returns early.
void World::ControllerMoved(CharacterController* c, std::uint64_t epochBefore) {
    if (!c->state()->inWorld) return;
    UpdateColliderPose(c);
    if (syncedEpoch_ == epochBefore && c->transform()->childCount() == 0)
        syncedEpoch_ = Transform::pose_epoch();
}

void World::Sync() {
    // Done before the early return, since added colliders can deepen a tree without any transform
    // moving.
    BalanceTrees();
    if (Transform::pose_epoch() == syncedEpoch_) return;
    SyncAll();
}

void World::BalanceTrees() {
    // Bullet inserts leaves one at a time and refines a tree by a few leaves per step, so a burst of
    // colliders added in order (a scene's grid of tiles) leaves a deep tree that every query walks. After
    // a burst, the tree is rebuilt top-down once; small changes are left to Bullet's own refinement.
    constexpr int kBurst = 64;
    constexpr int kBottomUpBelow = 32;  // Bullet pairs smaller groups bottom-up, in cubic time
    for (std::size_t i = 0; i < treeLeaves_.size(); ++i) {
        btDbvt& tree = broadphase_->m_sets[i];
        int& base = treeLeaves_[i];
        // Removals lower the base, so growth counts from the smallest size since the last rebuild.
        base = std::min(base, tree.m_leaves);
        const int grown = tree.m_leaves - base;
        // Growth must reach 64 leaves and a quarter of the tree. From 100 to 164 qualifies, as 256
        // >= 164; from 1000, it takes 334 new leaves.
        if (grown >= kBurst && grown * 4 >= tree.m_leaves) {
            tree.optimizeTopDown(kBottomUpBelow);
            base = tree.m_leaves;
        }
    }
}

// Colliders on one transform form a linked list whose head is the transform's watch record. The
// newest goes in front.
void World::Watch(Collider* c) {
    ColliderState& s = *c->state();
    s.transform = c->transform();
    s.nextOnTransform = static_cast<Collider*>(s.transform->watchRecord());
    s.transform->set_watchRecord(c);
}

void World::Unwatch(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.transform) return;
    auto* head = static_cast<Collider*>(s.transform->watchRecord());
    if (head == c) {
        s.transform->set_watchRecord(s.nextOnTransform);
    } else {
        // Looks for the entry before c, as the list is linked in one direction only.
        for (Collider* p = head; p; p = p->state()->nextOnTransform) {
            if (p->state()->nextOnTransform == c) {
                p->state()->nextOnTransform = s.nextOnTransform;
                break;
            }
        }
    }
    s.transform = nullptr;
    s.nextOnTransform = nullptr;
}

// Brings one collider up to date after its transform changed: a new scale queues a rebuild, a
// standalone object is moved, and a compound child gets a new local pose.
void World::SyncCollider(Collider* c) {
    ColliderState& s = *c->state();
    Transform* t = s.transform;
    const std::uint32_t v = t->pose_version();
    if (v == s.version) return;
    s.version = v;
    Vector3 ls = t->lossyScale();
    Vector3 scale(std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z));
    if (!(scale == s.build.scale)) {
        // Queued and not rebuilt at once, because a rebuild relinks the watch list that SyncAll is
        // walking.
        rebuild_.push_back(c);
        return;
    }
    if (s.object) {
        // The version can change without moving the shape, as when a controller only turns; the
        // bounds are then left alone.
        if (!ComputeColliderWorld(c, kKeepsPose) || s.world == s.object->getWorldTransform()) return;
        s.object->setWorldTransform(s.world);
        dynamics_->updateSingleAabb(s.object.get());
    } else if (s.body && t != s.body->transform()) {
        // The body's pose comes from its transform, because SyncAll updates the Bullet bodies only
        // after the colliders.
        btTransform bodyWorld = s.body->state()->rb->getWorldTransform();
        if (!ComputeColliderWorld(c, kKeepsPose) || !BodyPose(s.body, bodyWorld, kKeepsPose)) return;
        s.body->state()->compound->updateChildTransform(s.child, bodyWorld.inverse() * s.world, true);
    }
}

void World::SyncAll() {
    // Only watched transforms that moved can have stale colliders: a collider's pose changes with its
    // transform's version, and every change of it lists the transform.
    Transform::TakeWatchedChanges(changed_);
    rebuild_.clear();
    for (Transform* t : changed_) {
        for (auto* c = static_cast<Collider*>(t->watchRecord()); c; c = c->state()->nextOnTransform)
            SyncCollider(c);
    }
    // Bodies are not in the watch lists, so each one is checked by its version.
    for (Rigidbody* r : bodies_) {
        BodyState& b = *r->state();
        Transform* t = r->transform();
        const std::uint32_t v = t->pose_version();
        if (v == b.version) continue;
        b.version = v;
        btTransform pose;
        if (!BodyPose(r, pose, kKeepsPose)) continue;
        b.rb->setWorldTransform(pose);
        b.rb->setInterpolationWorldTransform(pose);
        dynamics_->updateSingleAabb(b.rb.get());
    }
    for (Collider* c : rebuild_) Rebuild(c);
    rebuild_.clear();
    syncedEpoch_ = Transform::pose_epoch();
}

// ---------------------------------------------------------------- step
void World::Step(float dt) {
    if (!(dt > 0.f)) return;
    SyncAll();
    for (Rigidbody* r : bodies_) {
        BodyState& b = *r->state();
        btRigidBody* rb = b.rb.get();
        if (r->isKinematic()) {
            btTransform pose = rb->getWorldTransform();
            btVector3 v(0, 0, 0);
            if (b.hasMovePosition) {
                // The speed that covers the requested distance in this step: 0.1 units in 0.02
                // seconds gives 5 units per second.
                v = (b.movePosition - pose.getOrigin()) / dt;
                pose.setOrigin(b.movePosition);
            }
            if (b.hasMoveRotation) pose.setRotation(b.moveRotation);
            rb->setLinearVelocity(v);
            rb->setAngularVelocity(btVector3(0, 0, 0));
            if (b.hasMovePosition || b.hasMoveRotation) {
                rb->setWorldTransform(pose);
                rb->setInterpolationWorldTransform(pose);
                dynamics_->updateSingleAabb(rb);
            }
        } else {
            if (b.hasMovePosition || b.hasMoveRotation) {
                btTransform pose = rb->getWorldTransform();
                // A dynamic body is placed at the requested position directly and keeps its
                // velocity.
                if (b.hasMovePosition) pose.setOrigin(b.movePosition);
                if (b.hasMoveRotation) pose.setRotation(b.moveRotation);
                rb->setWorldTransform(pose);
                rb->setInterpolationWorldTransform(pose);
                dynamics_->updateSingleAabb(rb);
            }
            // Dividing cannot reverse the motion, however large the drag. Speed 10 with drag 1 and
            // dt 0.02 becomes 10 / 1.02, about 9.8.
            if (r->drag() > 0.f) rb->setLinearVelocity(rb->getLinearVelocity() / (1.f + r->drag() * dt));
            if (r->angularDrag() > 0.f) {
                rb->setAngularVelocity(rb->getAngularVelocity() / (1.f + r->angularDrag() * dt));
            }
        }
        // Taken before the simulation, so that contacts report the speed of approach and not what
        // the solver left of it.
        b.lastVelocity = rb->getLinearVelocity();
    }
    // With zero substeps, Bullet advances by exactly dt in one step, without saving up or
    // interpolating time.
    dynamics_->stepSimulation(dt, 0, dt);
    BalanceTrees();  // the step moves leaves that stayed still for two steps to the tree of still ones
    WriteBack();
    GatherPairs();
}

// Copies simulated poses to the transforms and records the resulting versions, so that the next
// SyncAll does not mistake them for outside moves. Move requests last for one step and are cleared
// here.
void World::WriteBack() {
    const std::uint64_t before = Transform::pose_epoch();
    const bool wasSynced = before == syncedEpoch_;
    for (Rigidbody* r : bodies_) {
        BodyState& b = *r->state();
        // A kinematic body without a request has not been moved by the step, so its transform is
        // left alone.
        const bool moved = !r->isKinematic() || b.hasMovePosition || b.hasMoveRotation;
        b.hasMovePosition = b.hasMoveRotation = false;
        if (!moved) continue;
        const btTransform& pose = b.rb->getWorldTransform();
        Transform* t = r->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.version = t->pose_version();
        for (Collider* c : b.children) {
            c->state()->version = c->transform()->pose_version();
            c->state()->world = pose * b.compound->getChildTransform(c->state()->child);
        }
    }
    // Triggers riding bodies follow their new poses.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state();
        if (s.object && s.body && s.version != c->transform()->pose_version()) UpdateColliderPose(c);
    }
    // Writing the poses raised the epoch. If everything was in sync before, it still is, and the
    // next Sync need not do the work again.
    if (wasSynced) syncedEpoch_ = Transform::pose_epoch();
}

// ---------------------------------------------------------------- broadphase gathering
void World::AppendCandidates(btCollisionObject* obj, std::vector<Candidate>& out, bool bounds) {
    if (obj->getUserIndex() == kProxyCollider) {
        auto* c = static_cast<Collider*>(obj->getUserPointer());
        ColliderState& s = *c->state();
        Candidate cand{c, s.build.shape.get(), s.world, {}, {}, s.build.convex, obj};
        if (bounds) s.build.shape->getAabb(s.world, cand.aabbMin, cand.aabbMax);
        out.push_back(cand);
        return;
    }
    auto* r = static_cast<Rigidbody*>(obj->getUserPointer());
    BodyState& b = *r->state();
    const btTransform& pose = b.rb->getWorldTransform();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        Collider* c = b.children[i];
        ColliderState& s = *c->state();
        Candidate cand{c,
                       s.build.shape.get(),
                       pose * b.compound->getChildTransform(static_cast<int>(i)),
                       {},
                       {},
                       s.build.convex,
                       obj};
        if (bounds) cand.shape->getAabb(cand.xf, cand.aabbMin, cand.aabbMax);
        out.push_back(cand);
    }
}

namespace {
struct LeafCollector final : btDbvt::ICollide {
    std::vector<Candidate>* out;
    explicit LeafCollector(std::vector<Candidate>* o) : out(o) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
        World::AppendCandidates(static_cast<btCollisionObject*>(proxy->m_clientObject), *out);
    }
};
}  // namespace

// Finds the colliders whose bounds overlap the box, replacing what was in out. Both broadphase
// trees are walked, with nodeStack as shared working space, so two calls must not run at once.
void World::Gather(const btVector3& mn, const btVector3& mx, std::vector<Candidate>& out) {
    out.clear();
    const btDbvtVolume vol = btDbvtVolume::FromMM(mn, mx);
    LeafCollector lc(&out);
    for (auto& set : broadphase_->m_sets) {
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, vol, nodeStack, lc);
    }
    // Tight bounds: the broadphase pads them.
    std::erase_if(out, [&](const Candidate& c) {
        // This also drops the far children of a body whose compound touches the box. The
        // comparisons are strict, so bounds that merely touch it stay in.
        return c.aabbMin.x() > mx.x() || c.aabbMax.x() < mn.x() || c.aabbMin.y() > mx.y() ||
               c.aabbMax.y() < mn.y() || c.aabbMin.z() > mx.z() || c.aabbMax.z() < mn.z();
    });
}

btBroadphaseInterface* World::broadphase() { return broadphase_.get(); }

}  // namespace vl::physics::detail
