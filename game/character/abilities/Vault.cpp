#include "game/character/abilities/Vault.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/character/debugging/CastDebug.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Vault, fields.Base<AbstractAbility>()
                        .Add("vaultMask", &Vault::vaultMask)
                        .Add("capsuleCastRadius", &Vault::capsuleCastRadius)
                        .Add("capsuleCastDistance", &Vault::capsuleCastDistance)
                        .Add("maxVaultHeight", &Vault::maxVaultHeight)
                        .Add("distanceAfterVault", &Vault::distanceAfterVault)
                        .Add("vaultDuration", &Vault::vaultDuration)
                        .Add("vaultAnimationState", &Vault::vaultAnimationState)
                        .Add("movementCurve", &Vault::movementCurveKeys));

namespace {

constexpr float kZeroStick = 1e-10f;      // squared stick length that counts as released
constexpr float kVaultFade = 0.05f;       // seconds of cross-fade into the vault
constexpr float kLandingRay = 2.f;        // metres below the landing spot the ground may lie
constexpr float kLandingClearance = 1.f;  // metres above the landing spot that must be free
constexpr float kControlDrop = 0.3f;      // metres the curve's control point lies below the top

}  // namespace

void Vault::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    _debug = GetComponent<Debugging::CastDebug>();
    if (!movementCurveKeys.empty()) {
        std::vector<vl::Keyframe> keys;
        keys.reserve(movementCurveKeys.size());
        for (const CurveKey& key : movementCurveKeys)
            keys.emplace_back(key.time, key.value, key.inTangent, key.outTangent);
        movementCurve = vl::AnimationCurve(std::move(keys));
    }
    if (movementCurve.length() == 0)
        movementCurve = vl::AnimationCurve({{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}});
}

void Vault::Start() {
    AbstractAbility::Start();
    if (!_debug) _debug = GetComponent<Debugging::CastDebug>();
}

vl::Vector3 Vault::BezierLerp(const vl::Vector3& start, const vl::Vector3& control, const vl::Vector3& end,
                              float t) {
    const float u = 1.f - t;
    return start * (u * u) + control * (2.f * t * u) + end * (t * t);
}

bool Vault::ReadyToRun() {
    if (!_mover || !_action) return false;
    if (_action->move.sqrMagnitude() < kZeroStick) return false;
    return FindVault();
}

bool Vault::FindVault() {
    const vl::Transform* body = transform();
    const vl::Vector3 p = body->position();
    const vl::Vector3 f = body->forward();
    const vl::Vector3 up = vl::Vector3::up;

    // Backward from beyond the obstacle, so the hit is its far face. A first-hit cast skips what it
    // starts inside: an obstacle deeper than the reach gives no far face, hence no vault.
    const vl::Vector3 ahead = p + f * capsuleCastDistance;
    const vl::Vector3 bottom = ahead + up * capsuleCastRadius;
    const vl::Vector3 top = ahead + up * (maxVaultHeight - capsuleCastRadius);
    if (_debug) _debug->AddCapsule(bottom, top, capsuleCastRadius);
    vl::RaycastHit face;
    if (!vl::Physics::CapsuleCast(bottom, top, capsuleCastRadius, -f, face, capsuleCastDistance, vaultMask,
                                  vl::QueryTriggerInteraction::Ignore))
        return false;

    // The cast reaches back to the character itself: a face level with or behind it is nothing ahead.
    if (vl::Vector3::Dot(face.point - p, f) <= capsuleCastRadius) return false;

    // Down onto the top; a sphere that starts inside an obstacle higher than maxVaultHeight hits nothing.
    const vl::Vector3 above{face.point.x, p.y + maxVaultHeight + capsuleCastRadius, face.point.z};
    if (_debug) _debug->AddCast(above, above + vl::Vector3::down * maxVaultHeight, capsuleCastRadius);
    vl::RaycastHit topHit;
    if (!vl::Physics::SphereCast(above, capsuleCastRadius, vl::Vector3::down, topHit, maxVaultHeight,
                                 vaultMask, vl::QueryTriggerInteraction::Ignore))
        return false;

    // Under a low ceiling (crawling through a gap) the ceiling's far face and top look like an obstacle;
    // the curve would carry the character up through it, so something overhead means no vault.
    const float headroom = topHit.point.y - p.y;
    if (headroom > 0.f &&
        vl::Physics::Raycast(p, up, headroom, vaultMask, vl::QueryTriggerInteraction::Ignore))
        return false;

    vl::Vector3 normal = face.normal;
    normal.y = 0.f;

    vl::Vector3 target = face.point + normal * distanceAfterVault;
    if (_debug) _debug->AddCast(target, target + vl::Vector3::down * kLandingRay, 0.f);
    vl::RaycastHit ground;
    if (vl::Physics::Raycast(target, vl::Vector3::down, ground, kLandingRay, vl::Physics::kAllLayers,
                             vl::QueryTriggerInteraction::Ignore)) {
        target.y = ground.point.y;
    } else {
        target.y = p.y;  // over a deep drop: land at the start height and let gravity take over
    }

    const float radius = _capsule ? _capsule->GetCapsuleRadius() : capsuleCastRadius;
    const vl::Vector3 clearance = target + up * kLandingClearance;
    if (_debug) _debug->AddSphere(clearance, radius);
    if (vl::Physics::CheckSphere(clearance, radius, vl::Physics::kAllLayers,
                                 vl::QueryTriggerInteraction::Ignore))
        return false;

    _targetPosition = target;
    _targetRotation = vl::Quaternion::LookRotation(normal);
    _tweenBezierPoint = topHit.point + vl::Vector3::down * kControlDrop;
    return true;
}

void Vault::OnStartAbility() {
    SetAnimationState(vaultAnimationState, kVaultFade);
    if (_capsule) _capsule->DisableCollision();
    _currentTweenWeight = 0.f;
    const vl::Transform* body = transform();
    _tweenStartPosition = body->position();
    _tweenStartRotation = body->rotation();
    const float distance = vl::Vector3::Distance(_tweenStartPosition, _targetPosition);
    _tweenStep = distance / vaultDuration;
}

void Vault::UpdateAbility() {
    if (_mover) _mover->StopRootMotion();
    TweenStep(vl::Time::deltaTime());
    if (HasFinishedAnimation(vaultAnimationState)) StopAbility();
}

void Vault::TweenStep(float dt) {
    if (vl::Mathf::Approximately(_currentTweenWeight, 1.f)) {
        if (_mover) _mover->ApplyRootMotion(vl::Vector3::one, true);
        return;
    }
    _currentTweenWeight = vl::Mathf::MoveTowards(_currentTweenWeight, 1.f, _tweenStep * dt);
    const float d = movementCurve.Evaluate(_currentTweenWeight);
    const vl::Vector3 point = BezierLerp(_tweenStartPosition, _tweenBezierPoint, _targetPosition, d);
    if (_mover) {
        _mover->SetPosition(point);
    } else {
        transform()->set_position(point);
    }
    transform()->set_rotation(vl::Quaternion::Lerp(_tweenStartRotation, _targetRotation, d));
}

void Vault::OnStopAbility() {
    if (_mover) {
        _mover->SetPosition(_targetPosition);
    } else {
        transform()->set_position(_targetPosition);
    }
    if (_capsule) _capsule->EnableCollision();
    _currentTweenWeight = 1.f;
    if (_mover) {
        _mover->StopRootMotion();
        _mover->Move(vl::Vector3::zero);
    }
    // The stick must be moved again before it counts, for the next vault or walk.
    if (_action) _action->move = vl::Vector2::zero;
}

}  // namespace Tarvick::Abilities
