/*
 * Wraps a Bullet rigid body as a component: the settings live in the component's own members,
 * while velocity and pending forces live in the Bullet body held by the state object. Setters
 * reject bad numbers with a logged error and keep the old value, then store the new one; those
 * that affect the simulated body also update it, directly or through the world's RefreshBody. Pose
 * writes go to the transform first and reach the body through the world's Sync. Enabling registers
 * the body with the world, and pose reads and moves fall back to the transform while it is
 * unregistered.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/detail/World.h"

namespace vl {

using namespace physics::detail;

namespace {
// Returns true when the caller must give up, so a NaN or infinity never reaches Bullet, where it
// would spread through later steps.
bool RefuseVector(const Rigidbody* r, const char* what, const Vector3& v) {
    if (IsFinite(v)) return false;
    LogErrorFormat(r->gameObject(), "Rigidbody on {}: {} {} is not finite; ignored",
                   ObjectName(r->gameObject()), what, Describe(v));
    return true;
}
bool RefuseScalar(const Rigidbody* r, const char* what, float v, bool positive) {
    // The finite test also rejects NaN. Zero separates the two modes: a mass of 0 is refused, a
    // drag of 0 is accepted.
    if (std::isfinite(v) && (positive ? v > 0.f : v >= 0.f)) return false;
    LogErrorFormat(r->gameObject(), "Rigidbody on {}: {} {:.6f}{}; ignored", ObjectName(r->gameObject()),
                   what, v, positive ? " must be positive" : " must not be negative");
    return true;
}
}  // namespace

// The compound is created before the body because Bullet keeps only a raw pointer to its shape. No
// motion state is given, and the user index and pointer lead from a Bullet object back to this
// component.
Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    state_->owner = this;
    state_->compound = std::make_unique<btCompoundShape>(false, 1);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, state_->compound.get());
    state_->rb = std::make_unique<btRigidBody>(info);
    state_->rb->setUserIndex(kProxyBody);
    state_->rb->setUserPointer(this);
}

Rigidbody::~Rigidbody() {
    // Covers destruction while still registered, so the world is not left pointing at a dead body.
    if (state_->inWorld) World::Get().Unregister(this);
}

void Rigidbody::OnEnable() { World::Get().Register(this); }
void Rigidbody::OnDisable() { World::Get().Unregister(this); }

void Rigidbody::set_mass(float kg) {
    if (RefuseScalar(this, "mass", kg, true)) return;
    mass_ = kg;
    World::Get().RefreshBody(this);
}

Vector3 Rigidbody::velocity() const { return FromBt(state_->rb->getLinearVelocity()); }
void Rigidbody::set_velocity(const Vector3& v) {
    if (RefuseVector(this, "velocity", v)) return;
    // Bullet's setter ignores the linear factor, so it is applied here: with a factor of (1, 0,
    // 1), a request for (3, 4, 5) stores (3, 0, 5).
    state_->rb->setLinearVelocity(ToBt(v) * state_->rb->getLinearFactor());
}
Vector3 Rigidbody::angularVelocity() const { return FromBt(state_->rb->getAngularVelocity()); }
void Rigidbody::set_angularVelocity(const Vector3& w) {
    if (RefuseVector(this, "angular velocity", w)) return;
    state_->rb->setAngularVelocity(ToBt(w) * state_->rb->getAngularFactor());
}

void Rigidbody::set_drag(float d) {
    if (RefuseScalar(this, "drag", d, false)) return;
    // Only the member changes; Bullet's own damping is not set here.
    drag_ = d;
}
void Rigidbody::set_angularDrag(float d) {
    if (RefuseScalar(this, "angular drag", d, false)) return;
    angularDrag_ = d;
}

void Rigidbody::set_useGravity(bool value) {
    useGravity_ = value;
    // A kinematic body gets zero gravity but remembers the flag, which set_isKinematic reads when
    // the body turns dynamic.
    state_->rb->setGravity(value && !isKinematic_ ? World::Get().gravity() : btVector3(0, 0, 0));
}

void Rigidbody::set_isKinematic(bool value) {
    // Without this return, setting false on a body that is already dynamic would wipe its
    // velocity.
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (!value) {
        state_->rb->setLinearVelocity(btVector3(0, 0, 0));
        state_->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    World::Get().RefreshBody(this);
    // Bullet converts gravity to a force with the body's inverse mass at the time of the call, so
    // this follows RefreshBody.
    state_->rb->setGravity(useGravity_ && !isKinematic_ ? World::Get().gravity() : btVector3(0, 0, 0));
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
    constraints_ = c;
    World::Get().RefreshBody(this);
}

Vector3 Rigidbody::position() const {
    if (!state_->inWorld) return transform()->position();
    // Brings in transform changes made since the last sync, so the pose read next is current.
    World::Get().Sync();
    return FromBt(state_->rb->getWorldTransform().getOrigin());
}
void Rigidbody::set_position(const Vector3& p) {
    if (RefuseVector(this, "position", p)) return;
    transform()->set_position(p);
    World::Get().Sync();
}
Quaternion Rigidbody::rotation() const {
    if (!state_->inWorld) return transform()->rotation();
    World::Get().Sync();
    return FromBt(state_->rb->getWorldTransform().getRotation());
}
void Rigidbody::set_rotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        LogErrorFormat(gameObject(), "Rigidbody on {}: rotation is not finite; ignored",
                       ObjectName(gameObject()));
        return;
    }
    transform()->set_rotation(Quaternion::Normalize(q));
    World::Get().Sync();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The vector is checked first, so a bad force is logged even on a kinematic body, which
    // otherwise ignores forces silently.
    if (RefuseVector(this, "force", force) || isKinematic_) return;
    btRigidBody* rb = state_->rb.get();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so that the step divides it out again: 10 m/s^2 on 2 kg becomes 20 N.
            rb->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            // Takes effect at once: 10 N s on 2 kg adds 5 m/s, except along axes whose linear
            // factor is 0.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor() / mass_);
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Only the rotation is applied, so the transform's scale does not alter the force. AddForce
    // does the checks.
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (RefuseVector(this, "torque", torque) || isKinematic_) return;
    btRigidBody* rb = state_->rb.get();
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Turned straight into a velocity change for one fixed step, which avoids needing the
            // inertia: 10 rad/s^2 with a 0.02 s step adds 0.2 rad/s.
            rb->setAngularVelocity(rb->getAngularVelocity() +
                                   t * rb->getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::Impulse:
            // Bullet applies the inverse inertia and the angular factor itself, unlike the direct
            // velocity writes around it.
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (RefuseVector(this, "MovePosition target", p)) return;
    // An unregistered body has no step to carry out the move, so the transform is set directly.
    if (!state_->inWorld) {
        transform()->set_position(p);
        return;
    }
    // Only the target is recorded, so a later call before it is used replaces it. Rotation has its
    // own flag, so either can be requested alone.
    state_->hasMovePosition = true;
    state_->movePosition = ToBt(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!IsFinite(q)) {
        LogErrorFormat(gameObject(), "Rigidbody on {}: MoveRotation target is not finite; ignored",
                       ObjectName(gameObject()));
        return;
    }
    if (!state_->inWorld) {
        transform()->set_rotation(Quaternion::Normalize(q));
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = ToBt(Quaternion::Normalize(q));
}

// Combinations are given as numbers in data (FreezePositionY | FreezeRotation = 58).
VL_ENUM(RigidbodyConstraints, {"FreezeNone", FreezeNone}, {"FreezePositionX", FreezePositionX},
        {"FreezePositionY", FreezePositionY}, {"FreezePositionZ", FreezePositionZ},
        {"FreezeRotationX", FreezeRotationX}, {"FreezeRotationY", FreezeRotationY},
        {"FreezeRotationZ", FreezeRotationZ}, {"FreezePosition", FreezePosition},
        {"FreezeRotation", FreezeRotation}, {"FreezeAll", FreezeAll});
// The names are bound to the private members, not the setters, which is why the header makes
// VlDescribeFields a friend.
VL_COMPONENT(Rigidbody, fields.Add("mass", &Rigidbody::mass_)
                            .Add("drag", &Rigidbody::drag_)
                            .Add("angularDrag", &Rigidbody::angularDrag_)
                            .Add("useGravity", &Rigidbody::useGravity_)
                            .Add("isKinematic", &Rigidbody::isKinematic_)
                            .Add("constraints", &Rigidbody::constraints_));

}  // namespace vl
