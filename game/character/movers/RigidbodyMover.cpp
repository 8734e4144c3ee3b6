/*
 * Moves a character by writing the velocity of its physics body, which the simulation then carries
 * out. FixedUpdate reads that velocity, mixes in the push, tests the ground, adds its own gravity,
 * writes the result back and then runs the coyote timer. The stick-driven Move replaces the
 * horizontal part and leaves the vertical part to FixedUpdate; during root motion OnAnimatorMove
 * supplies the velocity instead. The body's velocity is the state these steps share, so a change
 * made by one is the starting point of the next.
 */
#include "game/character/movers/RigidbodyMover.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace Tarvick::Components {

VL_COMPONENT(RigidbodyMover, fields.Add("RotationSmoothTime", &RigidbodyMover::RotationSmoothTime)
                                 .Add("SpeedChangeRate", &RigidbodyMover::SpeedChangeRate)
                                 .Add("Grounded", &RigidbodyMover::Grounded)
                                 .Add("GroundedCheckDistance", &RigidbodyMover::GroundedCheckDistance)
                                 .Add("GroundedRadius", &RigidbodyMover::GroundedRadius)
                                 .Add("GroundLayers", &RigidbodyMover::GroundLayers)
                                 .Add("coyoteTime", &RigidbodyMover::coyoteTime)
                                 .Add("upwardGravity", &RigidbodyMover::upwardGravity)
                                 .Add("fallGravity", &RigidbodyMover::fallGravity)
                                 .Add("terminalVelocity", &RigidbodyMover::terminalVelocity)
                                 .Add("useCustomGravity", &RigidbodyMover::useCustomGravity)
                                 .Add("_canRotate", &RigidbodyMover::_canRotate)
                                 .Add("_externalForceSmooth", &RigidbodyMover::_externalForceSmooth));

namespace {

constexpr float kZeroInput = 1e-10f;        // squared stick length below which there is no input
constexpr float kPushThreshold = 0.01f;     // m/s; a smaller push is dropped
constexpr float kPushShare = 50.f / 100.f;  // share of the push added to the body every step
constexpr float kGroundedFall = -2.f;       // m/s; keeps a grounded body pressed onto the ground
constexpr float kSpeedSnap = 0.1f;          // m/s; this close to the target the walk takes it at once

// Three decimals, halves to even (the engine rounds in the default, to-nearest-even mode).
float RoundToThousandths(float value) { return vl::Mathf::Round(value * 1000.f) / 1000.f; }

// Yaw 0 is world forward, matching the angles that atan2(x, y) gives for the stick.
vl::Vector3 YawDirection(float yaw) { return vl::Quaternion::Euler(0.f, yaw, 0.f) * vl::Vector3::forward; }

}  // namespace

void RigidbodyMover::Awake() {
    if (vl::Camera* camera = vl::Camera::main()) _mainCamera = camera->gameObject();
    _rigidbody = GetComponent<vl::Rigidbody>();
    _capsule = GetComponent<vl::CapsuleCollider>();
    if (!_rigidbody || !_capsule) {
        // Awake goes on after this message, so the methods below each check for the part they use,
        // and a character with only one of the two still works in part.
        vl::LogErrorFormat("{0}: RigidbodyMover needs a Rigidbody and a CapsuleCollider on the same object",
                           gameObject()->name());
    }
    if (_capsule) {
        _initialCapsuleHeight = _capsule->height();
        _initialCapsuleRadius = _capsule->radius();
    }
    // Physics gravity is one setting for the whole world: it also reaches other bodies that use
    // the engine's gravity, and the last of these movers to wake decides its value.
    vl::Physics::set_gravity({0.f, fallGravity, 0.f});
    // FixedUpdate adds gravity by itself, so the body starts with the engine's gravity off.
    if (_rigidbody) _rigidbody->set_useGravity(false);
}

void RigidbodyMover::Start() {
    _animator = GetComponent<vl::Animator>();
    _hasAnimator = _animator != nullptr;
    _animIDSpeed = vl::StringToHash("Speed");
    _animIDMotionSpeed = vl::StringToHash("Motion Speed");
}

void RigidbodyMover::FixedUpdate() {
    if (!_rigidbody) return;
    const float dt = vl::Time::deltaTime();
    vl::Vector3 velocity = _rigidbody->velocity();

    if (_externalForce.magnitude() > kPushThreshold) {
        // Without stick input the push takes over the horizontal velocity; the vertical one is
        // replaced only if the push has a vertical part, so a level push does not interrupt a
        // fall.
        if (isZeroInputPush)
            velocity = {_externalForce.x, _externalForce.y != 0.f ? _externalForce.y : velocity.y,
                        _externalForce.z};
        // Added in both cases: a push of 4 with no input gives 4 + 2 = 6 m/s, and on a walk of 3
        // the same way it gives 5 in this step.
        velocity += _externalForce * kPushShare;
        _externalForce = vl::Vector3::SmoothDamp(_externalForce, vl::Vector3::zero, _externalForceVelocity,
                                                 _externalForceSmooth, vl::Mathf::Infinity, dt);
    } else {
        // Cuts off the tail of the decay, which would otherwise approach zero without quite
        // ending.
        _externalForce = vl::Vector3::zero;
    }

    const vl::Vector3 feet = transform()->position();
    vl::RaycastHit hit;
    // The sphere starts with its bottom one radius above the feet and ends GroundedCheckDistance
    // below them. With a radius of 0.28 and a distance of 0.1, the centre goes from 0.56 down 0.38
    // to 0.18, which puts the bottom at -0.1.
    Grounded = vl::Physics::SphereCast(feet + vl::Vector3::up * (2.f * GroundedRadius), GroundedRadius,
                                       vl::Vector3::down, hit, GroundedCheckDistance + GroundedRadius,
                                       GroundLayers, vl::QueryTriggerInteraction::Ignore);

    if (useCustomGravity) {
        // A rising body takes the other branch even while the cast still touches the ground, or
        // the first step of a jump would be pressed back down.
        if (Grounded && velocity.y <= 0.f) {
            velocity.y = kGroundedFall;
        } else {
            // Rising at 6 with an upward gravity of -30 over 0.02 s leaves 5.4. The next line
            // limits falling only.
            velocity.y += (velocity.y > 0.f ? upwardGravity : fallGravity) * dt;
            velocity.y = std::max(velocity.y, -terminalVelocity);
        }
    }
    _rigidbody->set_velocity(velocity);

    if (Grounded) {
        coyoteTimer = coyoteTime;
        isReallyGrounded = true;
    } else {
        // Counts down only off the ground and is refilled by each grounded step, so
        // isReallyGrounded outlasts the contact by about coyoteTime.
        coyoteTimer -= dt;
        if (coyoteTimer <= 0.f) isReallyGrounded = false;
    }
}

vl::Quaternion RigidbodyMover::CameraRotation() {
    if (!_mainCamera) {
        if (vl::Camera* camera = vl::Camera::main()) _mainCamera = camera->gameObject();
    }
    vl::GameObject* camera = _mainCamera.get();
    return camera ? camera->transform()->rotation() : vl::Quaternion::identity;
}

// Nothing reaches the body here; FixedUpdate mixes the push in. Pushes add up, and the newest
// smoothing time applies to the whole sum.
void RigidbodyMover::AddForce(vl::Vector3 force, float externalForceSmoot) {
    _externalForce += force;
    _externalForceSmooth = externalForceSmoot;
}

void RigidbodyMover::AddJump(float jumpForce, bool isAddForce, float force, float externalForceSmooth) {
    if (isAddForce) {
        _externalForce += transform()->forward() * force;
        _externalForceSmooth = externalForceSmooth;
    }
    if (_rigidbody) {
        vl::Vector3 velocity = _rigidbody->velocity();
        // Clearing the vertical speed first makes each jump equally strong: falling at 8, a jump
        // of 10 leaves at 10 and not at 2. VelocityChange ignores the body's mass.
        velocity.y = 0.f;
        _rigidbody->set_velocity(velocity);
        _rigidbody->AddForce(vl::Vector3::up * jumpForce, vl::ForceMode::VelocityChange);
    }
    isAddJumped = true;
}

void RigidbodyMover::Move(vl::Vector2 moveInput, float targetSpeed, bool /*rotateCharacter*/) {
    isZeroInputPush = moveInput.sqrMagnitude() < kZeroInput;
    Move(moveInput, targetSpeed, CameraRotation(), _canRotate);
}

// The last argument decides whether the camera's yaw is added to the stick's. Turning the object
// depends on the root-motion flags instead.
void RigidbodyMover::Move(vl::Vector2 moveInput, float targetSpeed, vl::Quaternion cameraRotation,
                          bool useCamera) {
    if (!_rigidbody) return;
    const float dt = vl::Time::deltaTime();
    const vl::Vector3 velocity = _rigidbody->velocity();
    const bool hasInput = moveInput.sqrMagnitude() >= kZeroInput;
    // Measured from the body and not remembered, so a walk that a wall has slowed speeds up again
    // from its real speed.
    const float current = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float target = hasInput ? targetSpeed : 0.f;
    const float inputMagnitude = std::min(moveInput.magnitude(), 1.f);
    const float fraction = vl::Mathf::Clamp01(dt * SpeedChangeRate);

    // Far from the target the speed covers a share of the gap: from 2 toward 6 with a full stick
    // and a fraction of 0.2 it becomes 2.8. Close to it the snap ends the approach, which a blend
    // alone would draw out.
    if (std::abs(current - target) > kSpeedSnap)
        _speed = RoundToThousandths(vl::Mathf::Lerp(current, target * inputMagnitude, fraction));
    else
        _speed = target;
    _animationBlend = vl::Mathf::Lerp(_animationBlend, target, fraction);

    const float inputYaw = hasInput ? std::atan2(moveInput.x, moveInput.y) * vl::Mathf::Rad2Deg : 0.f;
    if (hasInput) {
        _targetRotation = inputYaw + (useCamera ? cameraRotation.eulerAngles().y : 0.f);
        const float yaw =
            vl::Mathf::SmoothDampAngle(transform()->eulerAngles().y, _targetRotation, _rotationVelocity,
                                       RotationSmoothTime, vl::Mathf::Infinity, dt);
        // While the animation also turns the object, OnAnimatorMove sets the rotation; writing the
        // stick's yaw here would work against it.
        if (!(_useRootMotion && _useRotationRootMotion))
            transform()->set_rotation(vl::Quaternion::Euler(0.f, yaw, 0.f));
    }

    if (_hasAnimator && _animator) {
        _animator->SetFloat(_animIDSpeed, _animationBlend);
        _animator->SetFloat(_animIDMotionSpeed, inputMagnitude);
    }

    if (!useCamera) _targetRotation = inputYaw;
    // With the camera in use, the last target yaw outlives the release of the stick, so the
    // character brakes along the direction it was walking.
    const vl::Vector3 heading = YawDirection(_targetRotation);
    // The vertical velocity goes back as it was read, leaving jumps and falls to FixedUpdate.
    // During root motion the write is skipped, since it would overwrite the animation's velocity.
    if (!_useRootMotion) _rigidbody->set_velocity({heading.x * _speed, velocity.y, heading.z * _speed});
}

void RigidbodyMover::Move(vl::Vector3 velocity) {
    if (!_rigidbody) return;
    // The test is on the body's own gravity switch, which Awake turns off; until EnableGravity is
    // called the caller's vertical velocity is the one written.
    if (_rigidbody->useGravity()) velocity.y = _rigidbody->velocity().y;
    _rigidbody->set_velocity(velocity);
}

void RigidbodyMover::StopMovement() {
    if (_rigidbody) _rigidbody->set_velocity(vl::Vector3::zero);
    if (_hasAnimator && _animator) {
        _animator->SetFloat(_animIDSpeed, 0.f);
        _animator->SetFloat(_animIDMotionSpeed, 0.f);
    }
}

void RigidbodyMover::SetVelocity(vl::Vector3 velocity) {
    if (_rigidbody) _rigidbody->set_velocity(velocity);
}

vl::Vector3 RigidbodyMover::GetVelocity() { return _rigidbody ? _rigidbody->velocity() : vl::Vector3::zero; }

void RigidbodyMover::EnableGravity() {
    if (_rigidbody) _rigidbody->set_useGravity(true);
}

void RigidbodyMover::DisableGravity() {
    if (_rigidbody) _rigidbody->set_useGravity(false);
}

void RigidbodyMover::SetPosition(vl::Vector3 newPosition) {
    if (!_rigidbody) {
        transform()->set_position(newPosition);
        return;
    }
    // Places the body one fixed step of travel past the given point: at 5 m/s and a step of 0.02 s
    // that is 0.1 m further on.
    _rigidbody->set_position(newPosition + _rigidbody->velocity() * vl::Time::fixedDeltaTime());
}

vl::Quaternion RigidbodyMover::GetRotationFromDirection(vl::Vector3 direction) {
    return vl::Quaternion::Euler(0.f, std::atan2(direction.x, direction.z) * vl::Mathf::Rad2Deg, 0.f);
}

vl::Collider* RigidbodyMover::GetGroundCollider() {
    if (!Grounded) return nullptr;
    const vl::Vector3 p = transform()->position();
    // This sphere uses the capsule's radius and sits lower than the one in the ground cast, so it
    // can find nothing even while Grounded is true; callers must expect null.
    const int count = vl::Physics::OverlapSphereNonAlloc({p.x, p.y - GroundedCheckDistance, p.z},
                                                         GetCapsuleRadius(), std::span(overlaps),
                                                         GroundLayers, vl::QueryTriggerInteraction::Ignore);
    return count > 0 ? overlaps[0] : nullptr;
}

void RigidbodyMover::ApplyRootMotion(vl::Vector3 multiplier, bool applyRotation) {
    _rootMotionMultiplier = multiplier;
    _useRootMotion = true;
    _useRotationRootMotion = applyRotation;
}

// The body keeps the velocity the animation last gave it until a Move, StopMovement or physics
// changes it.
void RigidbodyMover::StopRootMotion() {
    _useRootMotion = false;
    _useRotationRootMotion = false;
}

vl::Vector3 RigidbodyMover::GetRelativeInput(vl::Vector2 input) {
    const vl::Quaternion rotation = CameraRotation();
    vl::Vector3 forward = rotation * vl::Vector3::forward;
    // Flattened but not lengthened again, so a steeply pitched camera weakens the forward part: at
    // 60 degrees down a full stick gives 0.5.
    forward.y = 0.f;
    return rotation * vl::Vector3::right * input.x + forward * input.y;
}

void RigidbodyMover::OnAnimatorMove() {
    if (!_useRootMotion || !_rigidbody) return;
    if (!_animator) _animator = GetComponent<vl::Animator>();
    if (!_animator) return;
    // A frame of no time (time scale 0) has no velocity to give: the delta over it would divide by zero.
    const float dt = vl::Time::deltaTime();
    if (dt > 0.f) {
        const vl::Vector3 delta = _animator->deltaPosition();
        const vl::Vector3 current = _rigidbody->velocity();
        // The animation gives a distance and the body needs a velocity, hence the division: 0.05 m
        // in a frame of 0.02 s is 2.5 m/s. With the body's gravity on, its current vertical
        // velocity stays and the y multiplier has no effect.
        _rigidbody->set_velocity(
            {delta.x / dt * _rootMotionMultiplier.x,
             _rigidbody->useGravity() ? current.y : delta.y / dt * _rootMotionMultiplier.y,
             delta.z / dt * _rootMotionMultiplier.z});
    }
    transform()->set_rotation(transform()->rotation() * _animator->deltaRotation());
}

void RigidbodyMover::SetCapsuleSize(float newHeight, float newRadius) {
    if (!_capsule) return;
    _capsule->set_height(newHeight);
    _capsule->set_radius(std::min(newHeight / 2.f, newRadius));
    // The centre moves with the height so that the bottom stays at the object's origin and the
    // feet keep their place.
    _capsule->set_center({0.f, newHeight / 2.f, 0.f});
}

void RigidbodyMover::ResetCapsuleSize() { SetCapsuleSize(_initialCapsuleHeight, _initialCapsuleRadius); }

// Without a capsule the getters answer with the initial size, so callers still get a usable
// number.
float RigidbodyMover::GetCapsuleHeight() { return _capsule ? _capsule->height() : _initialCapsuleHeight; }

float RigidbodyMover::GetCapsuleRadius() { return _capsule ? _capsule->radius() : _initialCapsuleRadius; }

void RigidbodyMover::EnableCollision() {
    if (_capsule) _capsule->set_enabled(true);
}

// Only the collider is switched off; FixedUpdate goes on writing the body's velocity, so the
// character can keep moving, now without its capsule to stop it.
void RigidbodyMover::DisableCollision() {
    if (_capsule) _capsule->set_enabled(false);
}

}  // namespace Tarvick::Components
