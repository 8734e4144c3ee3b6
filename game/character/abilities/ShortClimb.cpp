/*
 * Finds a ledge in front of an airborne character and plays a root-motion climb onto it.
 * ReadyToRun runs FindEdge, whose three physics queries narrow from anything nearby, to a wall
 * ahead, to the top of that wall, and leave the result in _targetHit. UpdateAbility later turns
 * that stored hit into an animator match target, so the search must have succeeded before the
 * climb starts. OnStartAbility switches collision and gravity off for the clip, and OnStopAbility
 * switches them back on.
 */
#include "game/character/abilities/ShortClimb.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/character/debugging/CastDebug.h"
#include "game/character/health/CourseTargets.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(ShortClimb, fields.Base<AbstractAbility>()
                             .Add("shortClimbMask", &ShortClimb::shortClimbMask)
                             .Add("overlapRadius", &ShortClimb::overlapRadius)
                             .Add("capsuleCastRadius", &ShortClimb::capsuleCastRadius)
                             .Add("capsuleCastHeight", &ShortClimb::capsuleCastHeight)
                             .Add("minClimbHeight", &ShortClimb::minClimbHeight)
                             .Add("maxClimbHeight", &ShortClimb::maxClimbHeight)
                             .Add("shortClimbAnimState", &ShortClimb::shortClimbAnimState));

namespace {

constexpr float kClimbFade = 0.1f;   // seconds of cross-fade into the climb
constexpr float kMatchSink = 0.05f;  // metres the matched root lies under the top
constexpr float kMatchInset = 0.5f;  // share of the capsule radius the root lands past the edge

}  // namespace

void ShortClimb::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    _debug = GetComponent<Debugging::CastDebug>();
}

void ShortClimb::Start() {
    AbstractAbility::Start();
    // Looks a second time, for a CastDebug that was not there yet during Awake.
    if (!_debug) _debug = GetComponent<Debugging::CastDebug>();
}

bool ShortClimb::ReadyToRun() {
    // The cheap test comes first, so a grounded character costs no physics queries; without a
    // mover the climb is never ready.
    if (!_mover || _mover->IsGrounded()) return false;
    return FindEdge();
}

// Writes _targetHit only when all three queries succeed; a failed search leaves the previous hit
// in place.
bool ShortClimb::FindEdge() {
    const vl::Transform* body = transform();
    const vl::Vector3 p = body->position();
    const vl::Vector3 f = body->forward();
    const vl::Vector3 up = vl::Vector3::up;

    // Raised by its own radius, the sphere rests on the feet: at 0.75 it spans 0 to 1.5 m above
    // them.
    const vl::Vector3 centre = p + up * overlapRadius;
    if (_debug) _debug->AddSphere(centre, overlapRadius);
    // One slot is enough, because only whether anything overlaps matters, not what it is.
    std::array<vl::Collider*, 1> near{};
    if (vl::Physics::OverlapSphereNonAlloc(centre, overlapRadius, near, shortClimbMask,
                                           vl::QueryTriggerInteraction::Collide) == 0)
        return false;

    // These are the centres of the capsule's end spheres, so the radius is added below and taken
    // off above. With the defaults they lie 0.7 and 0.8 m above the feet, and the capsule covers
    // 0.5 to 1.0 m.
    const vl::Vector3 bottom = p + up * (minClimbHeight + capsuleCastRadius);
    const vl::Vector3 top = p + up * (capsuleCastHeight - capsuleCastRadius);
    if (_debug) _debug->AddCapsule(bottom, top, capsuleCastRadius);
    vl::RaycastHit wall;
    if (!vl::Physics::CapsuleCast(bottom, top, capsuleCastRadius, f, wall, overlapRadius, shortClimbMask,
                                  vl::QueryTriggerInteraction::Collide))
        return false;

    // A sphere that starts inside an obstacle higher than maxClimbHeight hits nothing: too high to climb.
    const vl::Vector3 above{wall.point.x, p.y + maxClimbHeight + capsuleCastRadius, wall.point.z};
    // The sphere's lowest point starts at maxClimbHeight and sweeps down to minClimbHeight: by
    // default its centre starts at 1.7 m and travels 1 m, so the lowest point goes from 1.5 to 0.5
    // m.
    const float reach = maxClimbHeight - minClimbHeight;
    if (_debug) _debug->AddCast(above, above + vl::Vector3::down * reach, capsuleCastRadius);
    vl::RaycastHit edge;
    if (!vl::Physics::SphereCast(above, capsuleCastRadius, vl::Vector3::down, edge, reach, shortClimbMask,
                                 vl::QueryTriggerInteraction::Collide))
        return false;

    // The downward cast's own normal describes the top surface; the wall's replaces it because
    // MatchPosition needs a horizontal direction across the edge.
    vl::Vector3 normal = wall.normal;
    normal.y = 0.f;
    edge.normal = normal.normalized();
    _targetHit = edge;
    return true;
}

vl::Vector3 ShortClimb::MatchPosition() {
    const float radius = _capsule ? _capsule->GetCapsuleRadius() : capsuleCastRadius;
    // The normal points away from the wall, so subtracting it moves over the top: a radius of 0.2
    // lands the root 0.1 m past the edge point.
    vl::Vector3 point = _targetHit.point - _targetHit.normal * (radius * kMatchInset);
    point.y -= kMatchSink;
    return point;
}

void ShortClimb::OnStartAbility() {
    if (_capsule) _capsule->DisableCollision();
    if (_mover) {
        _mover->DisableGravity();
        _mover->ApplyRootMotion(vl::Vector3::one, false);
        _mover->StopMovement();
    }
    SetAnimationState(shortClimbAnimState, kClimbFade);
    // Re-arms the match, so that each climb issues its own target once.
    _hasMatchTarget = false;
    // Off the ground: push zones and platforms must stop pushing and carrying the character.
    Components::RemoveTargetFromCourse(gameObject());
}

void ShortClimb::UpdateAbility() {
    vl::Animator* animator = _animator;
    // The match waits until the climb state is current and the cross-fade is over, and
    // _hasMatchTarget keeps later frames from issuing it again.
    if (animator && !_hasMatchTarget && !animator->isMatchingTarget() &&
        animator->HasState(0, shortClimbAnimState) && !animator->IsInTransition(0) &&
        animator->GetCurrentAnimatorStateInfo(0).IsName(shortClimbAnimState)) {
        // Position has full weight on all axes and rotation weight 0, so the identity rotation
        // passed here does not turn the character.
        animator->MatchTarget(MatchPosition(), vl::Quaternion::identity, vl::AvatarTarget::Root,
                              vl::MatchTargetWeightMask(vl::Vector3::one, 0.f), kMatchStart, kMatchEnd);
        _hasMatchTarget = true;
    }
    // A missing state counts as finished, so collisions and gravity never stay off.
    if (HasFinishedAnimation(shortClimbAnimState)) StopAbility();
}

// Undoes OnStartAbility: collision, gravity and the mover's own motion come back together.
void ShortClimb::OnStopAbility() {
    if (_capsule) _capsule->EnableCollision();
    if (_mover) {
        _mover->EnableGravity();
        _mover->StopRootMotion();
        _mover->StopMovement();
    }
}

}  // namespace Tarvick::Abilities
