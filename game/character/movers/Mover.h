#pragma once
// Mover: the character's motor on the engine's capsule character controller. It owns the velocity,
// gravity, the ground test, the decay of pushes, jumps, the turn toward the stick and root-motion moves.
// Its per-frame step runs only while the game is Playing (a scene without a game manager counts as
// Playing); root-motion moves run in every state.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace vl {
class Animator;
class CharacterController;
class GameObject;
}  // namespace vl

namespace Tarvick::Components {

class Mover : public vl::Component, public IMover, public ICapsule {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;

    // IMover
    void AddForce(vl::Vector3 force, float externalForceSmoot) override;
    void AddJump(float jumpForce, bool isAddForce = false, float force = 0.f,
                 float externalForceSmooth = 0.2f) override;
    void Move(vl::Vector2 moveInput, float targetSpeed, bool rotateCharacter) override;
    void Move(vl::Vector2 moveInput, float targetSpeed, vl::Quaternion cameraRotation,
              bool rotateCharacter) override;
    void Move(vl::Vector3 velocity) override;
    void StopMovement() override;
    void SetVelocity(vl::Vector3 velocity) override { _velocity = velocity; }
    vl::Vector3 GetVelocity() override { return _velocity; }
    float GetGravity() override { return upwardGravity; }
    void EnableGravity() override { UseGravity = true; }
    void DisableGravity() override { UseGravity = false; }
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
    float RotationSmoothTime = 0.12f;   // seconds to turn toward the stick; 0 turns at once
    float SpeedChangeRate = 10.f;       // speed changes by up to 5x this per second (m/s^2)
    bool _useCameraOrientation = true;  // the stick is relative to the camera's yaw
    bool Grounded = true;               // the last ground test
    float GroundedOffset = -0.14f;      // metres; the ground sphere's centre is this far below the feet
    vl::LayerMask GroundLayers = vl::LayerMask(1u);  // layers that count as ground (Default)
    float coyoteTime = 0.2f;  // seconds that isReallyGrounded outlasts the ground contact
    float coyoteTimer = 0.f;
    bool isReallyGrounded = false;
    bool UseGravity = true;
    float upwardGravity = -35.f;        // m/s^2 while moving up
    float fallGravity = -35.f;          // m/s^2 otherwise
    float _terminalVelocity = 53.f;     // m/s; the fastest fall
    float _externalForceSmooth = 0.2f;  // seconds; smoothing of a push's decay

    // Moving state (read by abilities and tests).
    float _speed = 0.f;           // m/s, horizontal
    float _animationBlend = 0.f;  // the animator's "Speed"
    float _targetRotation = 0.f;  // degrees of yaw the character turns toward
    float _rotationVelocity = 0.f;
    float _initialCapsuleHeight = 2.f;  // from the controller when the mover wakes
    float _initialCapsuleRadius = 0.28f;
    bool _useRootMotion = false;
    vl::Vector3 _rootMotionMultiplier{1.f, 1.f, 1.f};
    bool _useRotationRootMotion = true;  // kept for callers; this motor always takes the animation's turn
    vl::Vector3 _velocity;
    vl::Vector3 _externalForce;          // push velocity on top of the walk
    bool isZeroInputPush = false;        // the last walk had no stick input
    vl::Vector3 _externalForceVelocity;  // smoothing state of the push's decay

protected:
    int _animIDSpeed = 0;
    int _animIDMotionSpeed = 0;
    vl::Animator* _animator = nullptr;
    vl::CharacterController* _controller = nullptr;
    vl::Ref<vl::GameObject> _mainCamera;
    bool _hasAnimator = false;

private:
    static constexpr int kHitCapacity = 16;  // query results kept per test

    bool IsPlaying() const;
    // Lets go of steep edges: standing on no walkable surface but on steep ground, the character is not
    // grounded and slides down it.
    void SlopeRelease();
    vl::Vector3 GroundSpherePosition() const;
    vl::Quaternion CameraRotation();

    std::array<vl::RaycastHit, kHitCapacity> hits{};
    std::array<vl::Collider*, kHitCapacity> overlaps{};
};

}  // namespace Tarvick::Components
