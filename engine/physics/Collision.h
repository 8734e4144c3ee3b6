#pragma once
// What the contact and controller callbacks receive. Each is seen from the receiving object's side:
// `collider` and `gameObject` name the other party, normals point from the other party toward this one.
#include <cstdint>
#include <span>

#include "engine/math/Vector3.h"

namespace vl {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // from the other collider toward this one
    float separation = 0.f;  // metres; negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    GameObject* gameObject = nullptr;        // the other collider's object
    Collider* collider = nullptr;            // the other collider
    Rigidbody* rigidbody = nullptr;          // the other collider's body, if any
    Transform* transform = nullptr;          // the other body's transform, else the other collider's
    std::span<const ContactPoint> contacts;  // empty on exit; valid during the callback only
    Vector3 relativeVelocity;                // other's velocity minus this one's, m/s
    Vector3 impulse;                         // total impulse the step applied on this side, N s

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;           // on the collider's surface
    Vector3 normal;          // of the surface, facing the controller
    Vector3 moveDirection;   // unit direction of the pass that met the surface
    float moveLength = 0.f;  // metres that pass still had to go when it met the surface
};

}  // namespace vl
