/*
 * Turns walk, jump and push requests into one velocity and carries the capsule along it once a
 * frame. The Move overloads and AddJump do not move the capsule themselves; Update decays the
 * push, applies gravity, tests the ground and then hands velocity times frame time to the
 * controller. Under root motion Update stops short of that last step and OnAnimatorMove moves the
 * capsule, still falling by the vertical velocity Update keeps. Pushes are stored apart from the
 * velocity and enter it only in the stick-driven Move, so that must keep being called, even with a
 * zero stick, while a push lasts.
 */
#include "game/character/movers/Mover.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/foundation/flow/IGameManager.h"

namespace Tarvick::Components {

VL_COMPONENT(Mover, fields.Add("RotationSmoothTime", &Mover::RotationSmoothTime)
                        .Add("SpeedChangeRate", &Mover::SpeedChangeRate)
                        .Add("_useCameraOrientation", &Mover::_useCameraOrientation)
                        .Add("Grounded", &Mover::Grounded)
                        .Add("GroundedOffset", &Mover::GroundedOffset)
                        .Add("GroundLayers", &Mover::GroundLayers)
                        .Add("coyoteTime", &Mover::coyoteTime)
                        .Add("UseGravity", &Mover::UseGravity)
                        .Add("upwardGravity", &Mover::upwardGravity)
                        .Add("fallGravity", &Mover::fallGravity)
                        .Add("_terminalVelocity", &Mover::_terminalVelocity)
                        .Add("_externalForceSmooth", &Mover::_externalForceSmooth));

namespace {

using GameState = MainGame::Controllers::Interfaces::IGameManager::GameState;

constexpr float kZeroInput = 1e-10f;     // squared stick length below which there is no input
constexpr float kPushThreshold = 0.01f;  // m/s; a push this small or smaller leaves the walk alone
constexpr float kGroundedFall = -2.f;    // m/s; keeps a grounded capsule pressed onto the ground
constexpr float kWalkableDot = 0.7f;     // a surface this level (normal . up) holds the character
constexpr float kSteepDot = 0.5f;        // steeper than this under the feet and the character slides
constexpr float kSlideSkins = 3.f;       // skin widths slid down a steep edge per frame

}  // namespace

void Mover::Awake() {
    if (vl::Camera* camera = vl::Camera::main()) _mainCamera = camera->gameObject();
    _controller = GetComponent<vl::CharacterController>();
    if (!_controller) {
        vl::LogError(gameObject()->name() + ": Mover needs a CharacterController on the same object", this);
        return;
    }
    // Kept so that ResetCapsuleSize can undo later resizes. Without a controller the field
    // defaults stay in place.
    _initialCapsuleHeight = _controller->height();
    _initialCapsuleRadius = _controller->radius();
}

void Mover::Start() {
    _animator = GetComponent<vl::Animator>();
    _hasAnimator = _animator != nullptr;
    _animIDSpeed = vl::StringToHash("Speed");
    _animIDMotionSpeed = vl::StringToHash("Motion Speed");
}

bool Mover::IsPlaying() const {
    const auto& manager = MainGame::Controllers::Interfaces::IGameManager::Instance;
    return !manager || manager->GetState() == GameState::Playing;
}

// The offset is subtracted, so a negative one raises the centre: with -0.14 and feet at y = 2 the
// centre is at 2.14, and a sphere of radius 0.28 reaches 0.14 below the feet.
vl::Vector3 Mover::GroundSpherePosition() const {
    const vl::Vector3 p = transform()->position();
    return {p.x, p.y - GroundedOffset, p.z};
}

void Mover::Update() {
    if (!IsPlaying()) return;
    const float dt = vl::Time::deltaTime();

    _externalForce = vl::Vector3::SmoothDamp(_externalForce, vl::Vector3::zero, _externalForceVelocity,
                                             _externalForceSmooth, vl::Mathf::Infinity, dt);

    const bool controllerGrounded = _controller && _controller->isGrounded();
    // Drops the fall speed built up so far. A rising velocity is left alone, or a jump started on
    // the ground would be cancelled here.
    if (controllerGrounded && _velocity.y < 0.f) _velocity.y = kGroundedFall;
    if (UseGravity) {
        // The sign of the current velocity picks the gravity: rising at 10 with -35 over 0.02 s
        // leaves 9.3. The cap below limits falling only, not rising.
        _velocity.y += (_velocity.y > 0.f ? upwardGravity : fallGravity) * dt;
        _velocity.y = std::max(_velocity.y, -_terminalVelocity);
    }

    if (!_controller) return;
    Grounded = vl::Physics::CheckSphere(GroundSpherePosition(), _controller->radius(), GroundLayers,
                                        vl::QueryTriggerInteraction::Ignore);
    // Has to sit between the sphere test and the coyote timer: it may turn Grounded back to false,
    // and the timer must see the final answer.
    if (Grounded || controllerGrounded) SlopeRelease();

    // Past this point the frame belongs to the capsule's own movement. While root motion runs or
    // the controller is off, the coyote timer stands still too and isReallyGrounded keeps its last
    // value.
    if (_useRootMotion || !_controller->enabled()) return;

    if (Grounded) {
        coyoteTimer = coyoteTime;
        isReallyGrounded = true;
    } else {
        // With a coyote time of 0.2 s and frames of 0.06 s the timer reads 0.14, 0.08, 0.02,
        // -0.04, so a late jump is still allowed for three airborne frames and refused from the
        // fourth.
        coyoteTimer -= dt;
        if (coyoteTimer <= 0.f) isReallyGrounded = false;
    }

    _controller->Move(_velocity * dt);
}

void Mover::SlopeRelease() {
    const vl::Vector3 origin = transform()->position() + vl::Vector3::up;
    const float radius = _controller->radius();
    // The cast starts 1 m above the feet. With an offset of -0.14 it travels 1.14 m, so the
    // sphere's centre ends 0.14 m below them.
    const float distance = 1.f - GroundedOffset;
    // Every layer: the capsule's own shape is among the hits, at distance 0, and is passed over.
    const int count =
        vl::Physics::SphereCastNonAlloc(origin, radius, vl::Vector3::down, std::span(hits), distance,
                                        vl::Physics::kAllLayers, vl::QueryTriggerInteraction::Ignore);
    // One walkable surface among the hits is enough to stay grounded, even if another one under
    // the capsule is steep.
    for (int i = 0; i < count; ++i) {
        const vl::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.distance != 0.f && vl::Vector3::Dot(hit.normal, vl::Vector3::up) > kWalkableDot) return;
    }
    vl::RaycastHit hit;
    if (!vl::Physics::SphereCast(origin, radius, vl::Vector3::down, hit, distance, vl::Physics::kAllLayers,
                                 vl::QueryTriggerInteraction::Ignore))
        return;
    // Slopes between the two limits neither count as walkable nor slide: at 50 degrees the dot is
    // about 0.64 and the method ends here, at 65 degrees it is about 0.42 and the character lets
    // go.
    if (vl::Vector3::Dot(hit.normal, vl::Vector3::up) >= kSteepDot) return;
    Grounded = false;
    // The horizontal part of the normal points away from the slope, so joined with -1 it leads
    // outward and down. A skin width of 0.08 gives a slide of 0.24 m.
    const vl::Vector3 down = vl::Vector3(hit.normal.x, -1.f, hit.normal.z).normalized();
    _controller->Move(down * (_controller->skinWidth() * kSlideSkins));
}

// Looks for the main camera again whenever the stored one is gone. With no camera at all the
// identity rotation makes the stick's directions world directions.
vl::Quaternion Mover::CameraRotation() {
    if (!_mainCamera) {
        if (vl::Camera* camera = vl::Camera::main()) _mainCamera = camera->gameObject();
    }
    vl::GameObject* camera = _mainCamera.get();
    return camera ? camera->transform()->rotation() : vl::Quaternion::identity;
}

// Pushes add up but share a single smoothing time, so the newest one also sets how fast the
// remainder of earlier ones fades.
void Mover::AddForce(vl::Vector3 force, float externalForceSmoot) {
    _externalForce += force;
    _externalForceSmooth = externalForceSmoot;
}

void Mover::AddJump(float jumpForce, bool isAddForce, float force, float externalForceSmooth) {
    if (isAddForce) {
        _externalForce += transform()->forward() * force;
        _externalForceSmooth = externalForceSmooth;
    }
    _velocity.y = jumpForce;
}

void Mover::Move(vl::Vector2 moveInput, float targetSpeed, bool rotateCharacter) {
    if (moveInput.sqrMagnitude() < kZeroInput) {
        // This flag is written only in this overload and read in the next one, so a caller that
        // passes its own camera rotation gets the value of the last call made here.
        isZeroInputPush = true;
        const float dt = vl::Time::deltaTime();
        // Braking happens here and again in the next overload: at a rate of 10 and 0.02 s, 0.2 m/s
        // here and 1 m/s there.
        _speed = vl::Mathf::MoveTowards(_speed, 0.f, SpeedChangeRate * dt);
        _animationBlend = vl::Mathf::Lerp(_animationBlend, 0.f, dt * SpeedChangeRate);
    } else {
        isZeroInputPush = false;
    }
    Move(moveInput, targetSpeed, CameraRotation(), rotateCharacter);
}

void Mover::Move(vl::Vector2 moveInput, float targetSpeed, vl::Quaternion cameraRotation,
                 bool rotateCharacter) {
    const float dt = vl::Time::deltaTime();
    const bool hasInput = moveInput.sqrMagnitude() >= kZeroInput;
    // The cap keeps diagonals from being faster: a stick of (1, 1) counts as 1. A half-pushed
    // stick with a target speed of 6 aims for 3.
    const float inputMagnitude = std::min(moveInput.magnitude(), 1.f);
    const float target = hasInput ? targetSpeed * inputMagnitude : 0.f;

    _speed = vl::Mathf::MoveTowards(_speed, target, SpeedChangeRate * 5.f * dt);
    const float blendStep = dt * SpeedChangeRate;
    // Blends toward the speed just reached and then toward the target, so the animation runs ahead
    // of a plain blend: from 0 with speed 1, target 5 and a step of 0.2 it goes to 0.2, then 1.16.
    _animationBlend = vl::Mathf::Lerp(_animationBlend, _speed, blendStep);
    _animationBlend = vl::Mathf::Lerp(_animationBlend, target, blendStep);

    if (hasInput) {
        // Taking x before y measures the angle from forward: a stick pushed right is 90 degrees,
        // and a camera yaw of 30 makes it 120.
        _targetRotation = std::atan2(moveInput.x, moveInput.y) * vl::Mathf::Rad2Deg;
        if (_useCameraOrientation) _targetRotation += cameraRotation.eulerAngles().y;
        const float yaw =
            vl::Mathf::SmoothDampAngle(transform()->eulerAngles().y, _targetRotation, _rotationVelocity,
                                       RotationSmoothTime, vl::Mathf::Infinity, dt);
        if (rotateCharacter) transform()->set_rotation(vl::Quaternion::Euler(0.f, yaw, 0.f));
    }

    if (_hasAnimator && _animator) {
        _animator->SetFloat(_animIDSpeed, _animationBlend);
        _animator->SetFloat(_animIDMotionSpeed, inputMagnitude);
    }

    // The walk follows the target yaw at once while the body's facing catches up. With no input
    // the last target yaw stays, so braking continues along the old direction.
    const vl::Vector3 direction = vl::Quaternion::Euler(0.f, _targetRotation, 0.f) * vl::Vector3::forward;
    // A push too small to matter is left out, a push without stick input replaces the walk, and
    // otherwise the two add up: a walk of 3 and a push of 4 the same way give 7, or 4 once the
    // stick is released.
    if (_externalForce.magnitude() <= kPushThreshold) {
        _velocity.x = direction.x * _speed;
        _velocity.z = direction.z * _speed;
    } else if (isZeroInputPush) {
        _velocity.x = _externalForce.x;
        _velocity.z = _externalForce.z;
    } else {
        _velocity.x = direction.x * _speed + _externalForce.x;
        _velocity.z = direction.z * _speed + _externalForce.z;
    }
}

void Mover::Move(vl::Vector3 velocity) {
    _velocity.x = velocity.x;
    _velocity.z = velocity.z;
    if (!UseGravity) _velocity.y = velocity.y;
}

void Mover::StopMovement() {
    _speed = 0.f;
    _velocity = vl::Vector3::zero;
    if (_hasAnimator && _animator) {
        _animator->SetFloat(_animIDSpeed, 0.f);
        _animator->SetFloat(_animIDMotionSpeed, 0.f);
    }
}

void Mover::SetPosition(vl::Vector3 newPosition) {
    if (!_controller) {
        transform()->set_position(newPosition);
        return;
    }
    // The controller is off during the write and then goes back to the state it had, so a teleport
    // does not switch on a capsule that DisableCollision turned off.
    const bool wasEnabled = _controller->enabled();
    _controller->set_enabled(false);
    transform()->set_position(newPosition);
    _controller->set_enabled(wasEnabled);
}

vl::Quaternion Mover::GetRotationFromDirection(vl::Vector3 direction) {
    // Height is ignored; (1, 0, 0) gives 90 degrees and a zero direction gives 0.
    return vl::Quaternion::Euler(0.f, std::atan2(direction.x, direction.z) * vl::Mathf::Rad2Deg, 0.f);
}

vl::Collider* Mover::GetGroundCollider() {
    if (!Grounded || !_controller) return nullptr;
    const int count =
        vl::Physics::OverlapSphereNonAlloc(GroundSpherePosition(), _controller->radius(), std::span(overlaps),
                                           GroundLayers, vl::QueryTriggerInteraction::Ignore);
    // The first overlap reported, which need not be the nearest when several ground colliders
    // touch the sphere.
    return count > 0 ? overlaps[0] : nullptr;
}

void Mover::ApplyRootMotion(vl::Vector3 multiplier, bool applyRotation) {
    _rootMotionMultiplier = multiplier;
    _useRootMotion = true;
    _useRotationRootMotion = applyRotation;
}

void Mover::StopRootMotion() {
    _useRootMotion = false;
    _useRotationRootMotion = false;
}

vl::Vector3 Mover::GetRelativeInput(vl::Vector2 input) {
    const vl::Quaternion rotation = CameraRotation();
    vl::Vector3 forward = rotation * vl::Vector3::forward;
    // Flattening shortens the vector: with the camera pitched 60 degrees down, a full forward
    // stick gives a length of 0.5.
    forward.y = 0.f;
    return rotation * vl::Vector3::right * input.x + forward * input.y;
}

void Mover::OnAnimatorMove() {
    if (!_useRootMotion) return;
    if (!_animator) _animator = GetComponent<vl::Animator>();
    if (!_animator) return;
    const vl::Vector3 delta = _animator->deltaPosition();
    if (_controller && _controller->enabled()) {
        // With gravity on, the height comes from the velocity kept by Update, so the character
        // still falls during an animation; the y multiplier counts only with gravity off.
        const float vertical =
            UseGravity ? _velocity.y * vl::Time::deltaTime() : delta.y * _rootMotionMultiplier.y;
        _controller->Move({delta.x * _rootMotionMultiplier.x, vertical, delta.z * _rootMotionMultiplier.z});
        transform()->set_rotation(transform()->rotation() * _animator->deltaRotation());
    } else {
        // The built-in move turns the object as well, so the turn is not applied a second time.
        _animator->ApplyBuiltinRootMotion();
    }
}

void Mover::SetCapsuleSize(float newHeight, float newRadius) {
    if (!_controller) return;
    _controller->set_height(newHeight);
    _controller->set_radius(std::min(newHeight / 2.f, newRadius));
    // Half the height as centre keeps the capsule's bottom at the object's origin, so a resize
    // does not lift or sink the feet. A height of 0.5 limits a radius of 0.28 to 0.25.
    _controller->set_center({0.f, newHeight / 2.f, 0.f});
}

void Mover::ResetCapsuleSize() { SetCapsuleSize(_initialCapsuleHeight, _initialCapsuleRadius); }

float Mover::GetCapsuleHeight() { return _controller ? _controller->height() : _initialCapsuleHeight; }

float Mover::GetCapsuleRadius() { return _controller ? _controller->radius() : _initialCapsuleRadius; }

void Mover::EnableCollision() {
    if (_controller) _controller->set_enabled(true);
}

void Mover::DisableCollision() {
    if (_controller) _controller->set_enabled(false);
}

}  // namespace Tarvick::Components
