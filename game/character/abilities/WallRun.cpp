/*
 * Each start attempt looks for a marker around the character's capsule and keeps the one it
 * accepts in _wall, which the start and every update then read. Starting fixes the two ends of a
 * short blend in position and rotation and turns gravity off. Updates push the mover along the
 * wall, first finish that blend, and only then watch for the animation's end, which stops the
 * ability. Stopping turns gravity back on, so the start and stop must stay paired.
 */
#include "game/character/abilities/WallRun.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/character/climbing/WallRunTrigger.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(WallRun, fields.Base<AbstractAbility>()
                          .Add("wallRunMask", &WallRun::wallRunMask)
                          .Add("wallRunSpeed", &WallRun::wallRunSpeed)
                          .Add("smoothnessTime", &WallRun::smoothnessTime)
                          .Add("offsetFromWall", &WallRun::offsetFromWall)
                          .Add("wallRunAnimState", &WallRun::wallRunAnimState)
                          .Add("mirrorBoolParameter", &WallRun::mirrorBoolParameter));

namespace {

constexpr float kWallRunFade = 0.1f;  // seconds of cross-fade into the run

}  // namespace

void WallRun::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
}

// The cheap mover tests come first, so the physics query runs only for a character that is
// airborne and rising. A speed of exactly kMinRiseSpeed is refused.
bool WallRun::ReadyToRun() {
    if (!_mover || _mover->IsGrounded()) return false;
    if (_mover->GetVelocity().y <= kMinRiseSpeed) return false;
    return FindWall();
}

bool WallRun::FindWall() {
    if (!_capsule) return false;
    const vl::Transform* body = transform();
    const vl::Vector3 p = body->position();
    const vl::Vector3 forward = body->forward();
    const float radius = _capsule->GetCapsuleRadius();
    const float height = _capsule->GetCapsuleHeight();
    // The query takes the centres of the capsule's end spheres, so both ends are pulled in by the
    // radius: with height 1.8 and radius 0.3 they lie 0.3 and 1.5 above the position. Trigger
    // volumes must be included because the markers use them.
    const int count = vl::Physics::OverlapCapsuleNonAlloc(
        p + vl::Vector3::up * radius, p + vl::Vector3::up * (height - radius), radius, _overlaps, wallRunMask,
        vl::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        auto* marker = _overlaps[static_cast<std::size_t>(i)]->GetComponent<Climbing::WallRunTrigger>();
        if (!marker) continue;
        const vl::Transform* contact = marker->WallContact();
        if (!contact) continue;
        // For unit vectors the first test wants the heading more than 60 degrees away from the
        // contact's forward, and the second wants it less than about 84 degrees from the run
        // direction. The first marker in query order that passes both wins, not the nearest one.
        if (vl::Vector3::Dot(contact->forward(), forward) < kMaxFacingWall &&
            vl::Vector3::Dot(marker->WallMoveDirection(), forward) > kMinAlongRun) {
            _wall = marker;
            return true;
        }
    }
    // A failed search leaves _wall as it was.
    return false;
}

void WallRun::OnStartAbility() {
    Climbing::WallRunTrigger* wall = _wall.get();
    vl::Transform* body = transform();
    _weight = 0.f;
    // The weight gained per second: 0.1 s gives 10, so a 0.02 s frame adds 0.2 and the snap takes
    // five frames. A time of zero or less asks for the whole snap in one step.
    _step = smoothnessTime > 0.f ? 1.f / smoothnessTime : vl::Mathf::Infinity;
    _startPos = body->position();
    _startRot = body->rotation();
    _targetPos = _startPos;
    _targetRot = _startRot;
    if (wall && wall->WallContact()) {
        const vl::Transform* contact = wall->WallContact();
        _targetPos = contact->position() + contact->forward() * offsetFromWall;
        // The snap shifts the character sideways only; the contact's own height is ignored.
        _targetPos.y = _startPos.y;
        _targetRot = vl::Quaternion::LookRotation(wall->WallMoveDirection());
    }
    if (_mover) _mover->DisableGravity();
    SetAnimationState(wallRunAnimState, kWallRunFade);
    if (_animator && wall) _animator->SetBool(mirrorBoolParameter, wall->IsRightMove());
}

void WallRun::UpdateAbility() {
    Climbing::WallRunTrigger* wall = _wall.get();
    // If the marker has gone during the run, the move becomes zero while the animation still plays
    // to its end.
    const vl::Vector3 direction = wall ? wall->WallMoveDirection() : vl::Vector3::zero;
    if (_mover) _mover->Move(direction * wallRunSpeed);

    if (!vl::Mathf::Approximately(_weight, 1.f)) {
        _weight = vl::Mathf::MoveTowards(_weight, 1.f, _step * vl::Time::deltaTime());
        const float t = vl::Mathf::Clamp01(_weight);
        const vl::Vector3 position = vl::Vector3::Lerp(_startPos, _targetPos, t);
        if (_mover) {
            _mover->SetPosition(position);
        } else {
            transform()->set_position(position);
        }
        transform()->set_rotation(vl::Quaternion::Lerp(_startRot, _targetRot, t));
        // The animation is not checked during the snap, so the ability cannot end before the
        // weight has reached 1.
        return;
    }
    if (HasFinishedAnimation(wallRunAnimState)) StopAbility();
}

void WallRun::OnStopAbility() {
    if (_mover) _mover->EnableGravity();
}

}  // namespace Tarvick::Abilities
