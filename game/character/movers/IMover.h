#pragma once
// IMover: the one way abilities, bots and traps move a character, whichever motor it carries. Units are
// metres, seconds and degrees; velocities in metres per second.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {
class Collider;
}

namespace Tarvick::Components {

class IMover {
public:
    virtual ~IMover() = default;

    // Adds a push velocity that decays toward zero with `externalForceSmoot` seconds of smoothing.
    virtual void AddForce(vl::Vector3 force, float externalForceSmoot) = 0;
    // Replaces the vertical velocity with `jumpForce`; with `isAddForce` also pushes forward by `force`.
    virtual void AddJump(float jumpForce, bool isAddForce = false, float force = 0.f,
                         float externalForceSmooth = 0.2f) = 0;
    // Walks toward the stick direction at up to `targetSpeed`, relative to the main camera.
    virtual void Move(vl::Vector2 moveInput, float targetSpeed, bool rotateCharacter) = 0;
    virtual void Move(vl::Vector2 moveInput, float targetSpeed, vl::Quaternion cameraRotation,
                      bool rotateCharacter) = 0;
    // Sets the horizontal velocity; the vertical one too while gravity is off.
    virtual void Move(vl::Vector3 velocity) = 0;
    virtual void StopMovement() = 0;
    virtual void SetVelocity(vl::Vector3 velocity) = 0;
    virtual vl::Vector3 GetVelocity() = 0;
    // The rising acceleration (negative), which jump heights are worked out from.
    virtual float GetGravity() = 0;
    virtual void EnableGravity() = 0;
    virtual void DisableGravity() = 0;
    // A teleport: collision does not stop it.
    virtual void SetPosition(vl::Vector3 newPosition) = 0;
    // The yaw of `direction` about the vertical axis.
    virtual vl::Quaternion GetRotationFromDirection(vl::Vector3 direction) = 0;
    virtual bool IsGrounded() = 0;
    // Grounded, or was within the coyote time.
    virtual bool IsReallyGrounded() = 0;
    // What the character stands on; null when airborne or on nothing that counts as ground.
    virtual vl::Collider* GetGroundCollider() = 0;
    // The animation drives the position from now on, scaled per axis by `multiplier`.
    virtual void ApplyRootMotion(vl::Vector3 multiplier, bool applyRotation) = 0;
    virtual void StopRootMotion() = 0;
    // The stick direction in the world, relative to the camera's yaw (not renormalised).
    virtual vl::Vector3 GetRelativeInput(vl::Vector2 input) = 0;
};

}  // namespace Tarvick::Components
