#pragma once
// A simulated body. Solid colliders on its object and below it (down to the next Rigidbody) move with it
// as one compound; the body's pose is written back to its transform after every physics step.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace vl {

template <class T>
class FieldList;

namespace physics::detail {
struct BodyState;
class World;
}  // namespace physics::detail

enum RigidbodyConstraints : std::uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kg, > 0
    void set_mass(float kg);
    // m/s. A non-finite value is refused with an error.
    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void set_angularVelocity(const Vector3& w);
    // Linear drag: each step scales the velocity by 1 / (1 + drag * dt). 0 is none.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    // Off: world gravity does not act on this body (forces still do).
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    // Kinematic: moved only by its transform or MovePosition/MoveRotation; pushes dynamic bodies, is not
    // pushed. Switching keeps the pose; a body made dynamic starts at rest.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints c);

    // The body's pose; setting it moves body and transform at once (a teleport).
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body there during the next physics step (a kinematic body pushes what is in the way).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsSleeping() const { return false; }  // bodies never sleep
    void WakeUp() {}

    void OnEnable() override;
    void OnDisable() override;

    physics::detail::BodyState* state() const { return state_.get(); }

private:
    friend void VlDescribeFields(Rigidbody*, FieldList<Rigidbody>&);  // data-set fields
    friend class physics::detail::World;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = FreezeNone;
    std::unique_ptr<physics::detail::BodyState> state_;
};

}  // namespace vl
