#pragma once
// RigidbodyMover: the character's motor on a physics body and its capsule collider, the second motor
// behind IMover and ICapsule. It is stepped in the physics step, in every game state: pushes, the ground
// cast, its own gravity and the coyote time; walks and root motion set the body's velocity.
// When it wakes it sets the world's gravity to (0, fallGravity, 0) and turns the body's own gravity off,
// so EnableGravity adds the world's pull on top of the motor's.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace vl {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace vl

namespace Tarvick::Components {

class RigidbodyMover : public vl::Component, public IMover, public ICapsule {
public:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnAnimatorMove() override;

    // IMover
    void AddForce(vl::Vector3 force, float externalForceSmoot) override;
    // Clears the vertical velocity before the jump's velocity change, so a jump from a fall rises as high
    // as one from standing.
    void AddJump(float jumpForce, bool isAddForce = false, float force = 0.f,
                 float externalForceSmooth = 0.2f) override;
    // Hands `_canRotate` on as the camera overload's last argument (template data: bots, which give world
    // directions, keep it false); `rotateCharacter` is not used.
    void Move(vl::Vector2 moveInput, float targetSpeed, bool rotateCharacter) override;
    // `useCamera`: the input is relative to the camera's yaw; without it the input is a world direction.
    void Move(vl::Vector2 moveInput, float targetSpeed, vl::Quaternion cameraRotation,
              bool useCamera) override;
    void Move(vl::Vector3 velocity) override;
    void StopMovement() override;
    void SetVelocity(vl::Vector3 velocity) override;
    vl::Vector3 GetVelocity() override;
    float GetGravity() override { return upwardGravity; }
    void EnableGravity() override;
    void DisableGravity() override;
    // The body one physics step ahead of `newPosition` along its velocity.
    void SetPosition(vl::Vector3 newPosition) override;
    vl::Quaternion GetRotationFromDirection(vl::Vector3 direction) override;
    bool IsGrounded() override { return Grounded; }
    bool IsReallyGrounded() override { return isReallyGrounded; }
    vl::Collider* GetGroundCollider() override;
    void ApplyRootMotion(vl::Vector3 multiplier, bool applyRotation) override;
    void StopRootMotion() override;
    vl::Vector3 GetRelativeInput(vl::Vector2 input) override;

    // ICapsule
    void SetCapsuleSize(float newHeight, float newRadius) override;
    void ResetCapsuleSize() override;
    float GetCapsuleHeight() override;
    float GetCapsuleRadius() override;
    void EnableCollision() override;
    void DisableCollision() override;

    // Editor-set.
    float RotationSmoothTime = 0.12f;                // seconds to turn toward the stick
    float SpeedChangeRate = 10.f;                    // share of the way to the target speed per second
    bool Grounded = true;                            // the last ground cast
    float GroundedCheckDistance = 0.14f;             // metres the ground cast reaches below the feet
    float GroundedRadius = 0.28f;                    // metres, radius of the ground cast
    vl::LayerMask GroundLayers = vl::LayerMask(1u);  // layers that count as ground (Default)
    float coyoteTime = 0.2f;  // seconds that isReallyGrounded outlasts the ground contact
    float coyoteTimer = 0.f;
    bool isReallyGrounded = false;
    float upwardGravity = -35.f;        // m/s^2 while rising
    float fallGravity = -35.f;          // m/s^2 otherwise; also the world's gravity from wake on
    float terminalVelocity = 50.f;      // m/s, the fastest fall
    bool useCustomGravity = true;       // the motor applies its own gravity
    bool _canRotate = false;            // the camera flag the three-argument walk hands on
    float _externalForceSmooth = 0.2f;  // seconds; smoothing of a push's decay

    // Moving state (read by abilities, bots and tests).
    float _speed = 0.f;  // m/s, horizontal
    float _animationBlend = 0.f;
    float _targetRotation = 0.f;  // degrees of yaw
    float _rotationVelocity = 0.f;
    float _initialCapsuleHeight = 2.f;  // from the collider when the mover wakes
    float _initialCapsuleRadius = 0.28f;
    bool _useRootMotion = false;
    vl::Vector3 _rootMotionMultiplier{1.f, 1.f, 1.f};
    // With root motion on, the animation's turn replaces the walk's. Off until ApplyRootMotion asks, so a
    // new character turns toward the stick.
    bool _useRotationRootMotion = false;
    vl::Vector3 _externalForce;    // push velocity
    bool isAddJumped = false;      // set by AddJump; the bot jump clears it
    bool isZeroInputPush = false;  // the last three-argument walk had no stick input
    vl::Vector3 _externalForceVelocity;

protected:
    VL_FIELDS_ACCESS(RigidbodyMover);

    int _animIDSpeed = 0;
    int _animIDMotionSpeed = 0;
    vl::Animator* _animator = nullptr;
    vl::Rigidbody* _rigidbody = nullptr;
    vl::CapsuleCollider* _capsule = nullptr;
    vl::Ref<vl::GameObject> _mainCamera;
    bool _hasAnimator = false;

private:
    static constexpr int kHitCapacity = 16;

    vl::Quaternion CameraRotation();

    std::array<vl::Collider*, kHitCapacity> overlaps{};
};

}  // namespace Tarvick::Components
