/*
 * Finds a ledge around an airborne character, tweens the body onto it and keeps it there until the
 * hold ends. ReadyToRun sweeps for a wall face and a top and stores the best pair through
 * SetCurrent; UpdateClimbHit turns that pair into two markers parented to the ledge.
 * OnStartAbility tweens to the pose the markers give. UpdateAbility then advances the tween,
 * follows ledge motion, sends intents to the climbing state and re-finds the ledge, in that order.
 * Awake must find the mover and capsule first: the run uses them unchecked and relies on
 * ReadyToRun refusing while _usable is false.
 */
#include "game/character/abilities/ClimbAbility.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/character/climbing/ClimbIK.h"
#include "game/character/climbing/Ledge.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(ClimbAbility, fields.Base<AbstractAbility>()
                               .Add("climbMask", &ClimbAbility::climbMask)
                               .Add("obstacleMask", &ClimbAbility::obstacleMask)
                               .Add("ignoreTags", &ClimbAbility::ignoreTags)
                               .Add("grabReference", &ClimbAbility::grabReference)
                               .Add("globalRadiusDetection", &ClimbAbility::globalRadiusDetection)
                               .Add("offsetOnLedge", &ClimbAbility::offsetOnLedge)
                               .Add("capsuleCastDistance", &ClimbAbility::capsuleCastDistance)
                               .Add("capsuleHeight", &ClimbAbility::capsuleHeight)
                               .Add("capsuleRadius", &ClimbAbility::capsuleRadius)
                               .Add("capsuleCastIterations", &ClimbAbility::capsuleCastIterations)
                               .Add("sphereCastMaxHeight", &ClimbAbility::sphereCastMaxHeight)
                               .Add("sphereCastDistance", &ClimbAbility::sphereCastDistance)
                               .Add("sphereCastRadius", &ClimbAbility::sphereCastRadius)
                               .Add("sideCastIterations", &ClimbAbility::sideCastIterations)
                               .Add("sideCastRange", &ClimbAbility::sideCastRange)
                               .Add("sideCastRadius", &ClimbAbility::sideCastRadius)
                               .Add("sideCastHeight", &ClimbAbility::sideCastHeight)
                               .Add("footMask", &ClimbAbility::footMask)
                               .Add("footCastRadius", &ClimbAbility::footCastRadius)
                               .Add("footCapsuleHeight", &ClimbAbility::footCapsuleHeight)
                               .Add("footCastDistance", &ClimbAbility::footCastDistance)
                               .Add("startClimbMatchTime", &ClimbAbility::startClimbMatchTime)
                               .Add("defaultMatchingCurve", &ClimbAbility::defaultMatchingCurve)
                               .Add("debugColor", &ClimbAbility::debugColor));

namespace {

using vl::Vector3;
constexpr auto kWithTriggers = vl::QueryTriggerInteraction::Collide;
constexpr float kZeroSquared = 1e-10f;  // squared length below which a vector counts as zero
constexpr float kMinNormal = 1e-5f;     // length below which a flattened normal counts as none
// A cosine: 0.5 accepts tops that slope up to 60 degrees.
constexpr float kTopNormal = 0.5f;      // least up component of a ledge top's normal
// A cosine as well: a side-on wall gives 0 and passes, while a face turned about 96 degrees or
// more from the character's forward is dropped.
constexpr float kFacingWall = -0.1f;    // faces looking the character's way more than this are skipped
constexpr float kSnapFacing = 0.2f;     // a grab point snaps only when its forward is this far from ours
constexpr float kStillStick = 0.4f;     // |x| at or below which the grip stays put on a re-find
constexpr float kCornerStick = 0.2f;    // |x| from which a side probe asks for a corner
constexpr float kStraightTurn = 0.85f;  // |quaternion dot| above which a tween moves in a straight line
constexpr float kRayLift = 1.f;         // metres above the grab reference the top rays start
constexpr float kRayStep = 0.05f;       // metres between two top rays
constexpr float kRayLength = 3.f;
constexpr float kRefindTopLength = 3.f;
constexpr float kDropSpeed = 3.f;  // m/s down at the stop of a drop
constexpr float kParamDamp = 0.1f;
constexpr const char* kStartClimb = "Climb.Start Climb";

// Projects onto the ground plane and renormalises: (0.3, 0.9, 0.4) becomes (0.6, 0, 0.8). A
// vertical vector gives zero rather than a division by a tiny length, so callers must expect a
// zero result.
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    const float length = v.magnitude();
    return length > kMinNormal ? v / length : Vector3::zero;
}

bool IsZero(float v) { return vl::Mathf::Approximately(v, 0.f); }

}  // namespace

vl::Transform* ClimbAbility::MakeMarker(const char* name) {
    return vl::GameObject::Create(name)->transform();
}

void ClimbAbility::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    _climbIK = GetComponent<Climbing::ClimbIK>();
    if (vl::Camera* camera = vl::Camera::main()) _mainCamera = camera;
    if (!_targetClimbCharPos) _targetClimbCharPos = MakeMarker("Climb Char Target");
    if (!_climbTargetHit) _climbTargetHit = MakeMarker("Climb Hit");
    if (!_tweenTarget) _tweenTarget = MakeMarker("Climb Tween Target");
    // An empty key list leaves the curve without keys, so a straight 0 to 1 line replaces it and
    // tweens on the default curve still progress.
    for (const vl::Vector2& key : defaultMatchingCurve) _defaultCurve.AddKey(key.x, key.y);
    if (_defaultCurve.length() == 0) _defaultCurve = vl::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    // The chain stops at the first missing item, so one log line names one item even when several
    // are absent.
    const char* missing = !grabReference ? "grab reference"
                          : !_climbIK    ? "ClimbIK"
                          : !_mainCamera ? "main camera"
                          : !_mover      ? "mover"
                          : !_capsule    ? "capsule"
                                         : nullptr;
    _usable = missing == nullptr;
    if (missing)
        vl::LogErrorFormat("ClimbAbility on {}: no {}; it never grabs a ledge", gameObject()->name(),
                           missing);
}

// ---- geometry ----

vl::Vector3 ClimbAbility::GetCharacterPositionOnLedge(const vl::RaycastHit& horizontalHit,
                                                      const vl::RaycastHit& topHit) const {
    // The pose is built from the top point, lifted by offset y and pushed out along the level wall
    // normal by offset x. With offset (0.3, -1.5), a top at (0, 2, 5) and a normal of (0, 0, -1),
    // the origin lands at (0, 0.5, 4.7).
    return topHit.point + Vector3::up * offsetOnLedge.y + Flat(horizontalHit.normal) * offsetOnLedge.x;
}

vl::Quaternion ClimbAbility::GetCharacterRotationOnLedge(const vl::RaycastHit& horizontalHit) const {
    // The normal points out of the wall, so its negation turns the character to face the wall,
    // kept upright because Flat removes any tilt.
    return vl::Quaternion::LookRotation(-Flat(horizontalHit.normal));
}

vl::Vector3 ClimbAbility::GetCharacterPositionOnLedge() const {
    vl::Transform* grip = _climbTargetHit.get();
    if (!grip) return transform()->position();
    return grip->position() + Vector3::up * offsetOnLedge.y + Flat(grip->forward()) * offsetOnLedge.x;
}

vl::Quaternion ClimbAbility::GetCharacterRotationOnLedge() const {
    vl::Transform* grip = _climbTargetHit.get();
    if (!grip) return transform()->rotation();
    return vl::Quaternion::LookRotation(-Flat(grip->forward()));
}

bool ClimbAbility::PositionFreeToClimb(const vl::RaycastHit& horizontalHit, const vl::RaycastHit& topHit) {
    if (!_capsule) return false;
    // The pose is taken as the capsule's lowest point, so the end spheres are centred r above it
    // and r below its top: radius 0.3 and height 1.8 put them at 0.3 and 1.5.
    const Vector3 p = GetCharacterPositionOnLedge(horizontalHit, topHit);
    const float r = _capsule->GetCapsuleRadius();
    const float h = _capsule->GetCapsuleHeight();
    return !vl::Physics::CheckCapsule(p + Vector3::up * r, p + Vector3::up * (h - r), r, obstacleMask,
                                      vl::QueryTriggerInteraction::Ignore);
}

bool ClimbAbility::IgnoredTag(const vl::Collider* collider) const {
    if (!collider || ignoreTags.empty()) return false;
    const std::string& tag = collider->gameObject()->tag();
    return std::find(ignoreTags.begin(), ignoreTags.end(), tag) != ignoreTags.end();
}

bool ClimbAbility::IsBlocked(const vl::Collider* collider) const {
    // _everBlocked guards the time before any block exists: _timeBlockStarted is 0 then, so in the
    // first second a null collider would match the still empty reference.
    return _everBlocked && collider == _ledgeBlocked.get() &&
           vl::Time::time() - _timeBlockStarted < kBlockTime;
}

void ClimbAbility::SetCurrent(vl::Collider* collider, const vl::RaycastHit& horizontalHit,
                              const vl::RaycastHit& topHit) {
    _currentCollider = collider;
    // Only a real collider is remembered here, and ResetClimbVars leaves this field alone, so
    // UpdateAbility can still tell which ledge to block after a failed re-find.
    if (collider) _lastHeldCollider = collider;
    _currentHorizontalHit = horizontalHit;
    _currentTopHit = topHit;
}

// ---- the search ----

bool ClimbAbility::ReadyToRun() {
    if (!_usable || _mover->IsGrounded()) return false;
    vl::Transform* reference = grabReference.get();
    if (!reference) return false;
    const Vector3 g = reference->position();
    // One overlap test around the grab reference comes before the many sweeps. Only its count
    // matters; the colliders it collects are not read.
    if (vl::Physics::OverlapSphereNonAlloc(g, globalRadiusDetection, _overlaps, climbMask, kWithTriggers) ==
        0)
        return false;

    const Vector3 forward = transform()->forward();
    // Distance from the capsule's centre to each end sphere's centre. Height 1 and radius 0.15
    // give 0.35, so the whole capsule spans 1 m around the grab reference.
    const float k = capsuleHeight * 0.5f - capsuleRadius;
    const Vector3 bottom = g + Vector3::down * k;
    const Vector3 top = g + Vector3::up * k;
    const int iterations = std::max<std::int32_t>(capsuleCastIterations, 1);

    bool found = false;
    float bestFacing = -1.f;
    vl::RaycastHit bestHorizontal, bestTop;
    for (int i = 0; i < iterations; ++i) {
        // Sweeps are spread evenly around the vertical axis; 10 iterations give one every 36
        // degrees. Each starts capsuleCastDistance behind the reference and travels twice that
        // far, passing through it, so 0.75 covers 1.5 m and walls on either side can be met.
        const float a = static_cast<float>(i) * 360.f / static_cast<float>(iterations) * vl::Mathf::Deg2Rad;
        const Vector3 d(std::cos(a), 0.f, std::sin(a));
        const Vector3 back = d * capsuleCastDistance;
        const int count =
            vl::Physics::CapsuleCastNonAlloc(bottom - back, top - back, capsuleRadius, d, _hits,
                                             2.f * capsuleCastDistance, climbMask, kWithTriggers);
        for (int n = 0; n < count; ++n) {
            vl::RaycastHit h = _hits[static_cast<std::size_t>(n)];
            if (IsBlocked(h.collider) || IgnoredTag(h.collider) || h.distance <= 0.f) continue;
            if (Vector3::Dot(-h.normal, forward) < kFacingWall) continue;

            // The face hit says where the wall is but not where its top is, so a sphere drops onto
            // the same spot from sphereCastMaxHeight above the reference. With the default 1 and 2
            // m its centre travels from 1 m above the reference to 1 m below.
            const Vector3 topStart(h.point.x, g.y + sphereCastMaxHeight, h.point.z);
            const int topCount =
                vl::Physics::SphereCastNonAlloc(topStart, sphereCastRadius, Vector3::down, _topHits,
                                                sphereCastDistance, climbMask, kWithTriggers);
            const vl::RaycastHit* t = nullptr;
            for (int m = 0; m < topCount; ++m) {
                const vl::RaycastHit& s = _topHits[static_cast<std::size_t>(m)];
                // The top must belong to the collider whose face was hit; otherwise a floor or
                // another ledge under the sphere would be paired with the wrong wall.
                if (s.distance > 0.f && s.collider == h.collider &&
                    Vector3::Dot(s.normal, Vector3::up) >= kTopNormal) {
                    t = &s;
                    break;
                }
            }
            if (!t) continue;
            vl::RaycastHit topHit = *t;
            // A ledge with grab points replaces both the normal and the top point, so the pose
            // comes from the point instead of the raw hits. The point's forward is used as an
            // outward normal, hence the test that it does not look our way. This has to precede
            // PositionFreeToClimb, which must test the snapped pose.
            if (auto* ledge = topHit.collider->GetComponent<Climbing::Ledge>()) {
                vl::Transform* point = ledge->GetClosestPoint(topHit.point);
                if (point && Vector3::Dot(point->forward(), forward) < kSnapFacing) {
                    h.normal = point->forward();
                    topHit.point = point->position();
                }
            }
            if (!PositionFreeToClimb(h, topHit)) continue;
            const float facing = Vector3::Dot(-h.normal, forward);
            // The face most squarely ahead wins, and on a tie the earlier one stays. Facing cannot
            // fall to the starting -1 here: raw hits give at least -0.1 and snapped ones more than
            // -0.2, so the first usable pair is always taken.
            if (facing > bestFacing) {
                bestFacing = facing;
                bestHorizontal = h;
                bestTop = topHit;
                found = true;
            }
        }
    }
    if (!found) return false;
    SetCurrent(bestTop.collider, bestHorizontal, bestTop);
    UpdateClimbHit();
    // Starting point for UpdateAbility's follow step, which measures how far the marker has moved
    // since this value was saved.
    _lastHitPoint = _targetClimbCharPos->position();
    return true;
}

void ClimbAbility::UpdateClimbHit() {
    vl::Collider* collider = _currentCollider.get();
    vl::Transform* grip = _climbTargetHit.get();
    vl::Transform* character = _targetClimbCharPos.get();
    if (!collider || !grip || !character) return;
    vl::Transform* ledge = collider->transform();
    // Decides whether the grip marker stays where it was. With the stick nearly still on the same
    // ledge, after kMinRunTime, it is kept, so small changes in the hit point don't make the
    // character creep. Past kStillStick the grip moves to the newest hit, which lets sideways root
    // motion carry the hold along.
    const bool keepGrip = std::abs(_localCoordMove.x) <= kStillStick && grip->parent() == ledge &&
                          IsAbilityRunning() && vl::Time::time() - StartTime() >= kMinRunTime;
    if (!keepGrip) {
        grip->SetParent(ledge, true);
        grip->set_position(_currentTopHit.point);
        grip->set_rotation(vl::Quaternion::LookRotation(_currentHorizontalHit.normal));
    }
    // This marker is placed from the grip after the grip is settled, so a kept grip also keeps the
    // character's pose. As a child of the ledge it moves with it between frames, and UpdateAbility
    // reads that movement.
    character->SetParent(ledge, true);
    character->set_position(GetCharacterPositionOnLedge());
}

bool ClimbAbility::HasCurrentLedge() {
    vl::Transform* reference = grabReference.get();
    if (!reference) return false;
    const Vector3 g = reference->position();
    const Vector3 forward = transform()->forward();
    const float k = sideCastHeight * 0.5f - sideCastRadius;
    const int count =
        vl::Physics::CapsuleCastNonAlloc(g + Vector3::up * k, g + Vector3::down * k, capsuleRadius, forward,
                                         _hits, capsuleCastDistance, climbMask, kWithTriggers);
    vl::Collider* held = _currentCollider.get();
    for (int n = 0; n < count; ++n) {
        vl::RaycastHit h = _hits[static_cast<std::size_t>(n)];
        if (h.distance <= 0.f) continue;
        // While a ledge is held, only that collider counts; other colliders in the sweep are
        // passed over.
        if (held && h.collider == held) {
            // Vertical rays step forward from above the reference until one lands on the held
            // ledge's top. The 20 rays cover 0 to 0.95 m ahead, each from 1 m above the reference
            // to 2 m below it.
            for (int j = 0; j < kTopRays; ++j) {
                const Vector3 origin =
                    g + Vector3::up * kRayLift + forward * (kRayStep * static_cast<float>(j));
                const int rays = vl::Physics::RaycastNonAlloc(origin, Vector3::down, _topHits, kRayLength,
                                                              climbMask, kWithTriggers);
                for (int m = 0; m < rays; ++m) {
                    vl::RaycastHit r = _topHits[static_cast<std::size_t>(m)];
                    if (r.distance <= 0.f || r.collider != h.collider) continue;
                    if (Vector3::Dot(r.normal, Vector3::up) < kTopNormal || !PositionFreeToClimb(h, r))
                        continue;
                    SetCurrent(r.collider, h, r);
                    if (IgnoredTag(r.collider)) return false;
                    // The ray may have landed some way in from the edge, so x and z are taken from
                    // the face and only the height from the top. It comes after SetCurrent, which
                    // would overwrite it, and before UpdateClimbHit, which places the grip from
                    // it.
                    _currentTopHit.point = Vector3(h.point.x, r.point.y, h.point.z);
                    UpdateClimbHit();
                    return true;
                }
            }
        } else if (!held) {
            // Nothing is held, as in the frame after a failed re-find cleared the fields, so the
            // first ledge in front with a usable top and room for the body may be taken over
            // within the kLostLedgeTime grace.
            const Vector3 topStart(h.point.x, g.y + sphereCastMaxHeight, h.point.z);
            const int tops =
                vl::Physics::SphereCastNonAlloc(topStart, sphereCastRadius, Vector3::down, _topHits,
                                                kRefindTopLength, climbMask, kWithTriggers);
            for (int m = 0; m < tops; ++m) {
                vl::RaycastHit s = _topHits[static_cast<std::size_t>(m)];
                if (s.distance <= 0.f || s.collider != h.collider) continue;
                if (Vector3::Dot(s.normal, Vector3::up) < kTopNormal || !PositionFreeToClimb(h, s)) continue;
                s.point = Vector3(h.point.x, s.point.y, h.point.z);
                if (auto* ledge = s.collider->GetComponent<Climbing::Ledge>()) {
                    if (vl::Transform* point = ledge->GetClosestPoint(s.point)) {
                        s.point = point->position();
                        h.normal = point->forward();
                    }
                }
                SetCurrent(s.collider, h, s);
                UpdateClimbHit();
                return true;
            }
        }
    }
    // Reached when no hit led to a return above. Clearing the collider is what opens the branch
    // for an empty hold on the next call.
    ResetClimbVars();
    return false;
}

float ClimbAbility::CastShimmy(int direction) {
    vl::Transform* reference = grabReference.get();
    if (!reference) return 0.f;
    // Starts at the full range and shrinks to the innermost probe that fails, so a side with ledge
    // all along reports sideCastRange. Probes run from the far end inwards: range 0.5 with 10
    // iterations tests 0.5, 0.45, down to 0.05, and if those at 0.3 and beyond fail the result is
    // 0.3.
    float distance = sideCastRange;
    const int iterations = std::max<std::int32_t>(sideCastIterations, 1);
    const float step = sideCastRange / static_cast<float>(iterations);
    const Vector3 right = transform()->right();
    const Vector3 forward = transform()->forward();
    const float k = sideCastHeight * 0.5f - sideCastRadius;
    vl::Collider* held = _currentCollider.get();
    for (int i = 0; i < iterations; ++i) {
        const float offset = sideCastRange - step * static_cast<float>(i);
        const Vector3 o = reference->position() + right * (static_cast<float>(direction) * offset);
        const int count =
            vl::Physics::CapsuleCastNonAlloc(o + Vector3::up * k, o + Vector3::down * k, sideCastRadius,
                                             forward, _hits, capsuleCastDistance, climbMask, kWithTriggers);
        bool counts = false;
        for (int n = 0; n < count && !counts; ++n) {
            const vl::RaycastHit& h = _hits[static_cast<std::size_t>(n)];
            // A probe counts only on the held ledge and on a face within about 45 degrees of the
            // current one, so a face around a corner ends the free stretch even on the same
            // collider.
            counts = h.distance > 0.f && h.collider == held &&
                     Vector3::Dot(h.normal, _currentHorizontalHit.normal) >= 0.7f;
        }
        if (!counts) distance = offset;
    }
    // ProccesMovement runs after both side probes in UpdateAbility, so this is the stick value
    // from the last update that reached it.
    const float x = _localCoordMove.x;
    const bool awayFromSide = direction > 0 ? x < 0.f : x > 0.f;
    // A corner is asked for when the free stretch is down to half the range (0.25 of 0.5) and the
    // stick pushes towards that side by at least kCornerStick. A push to the left never triggers
    // the right corner.
    if (distance <= sideCastRange * _shimmyMinRatio && std::abs(x) >= kCornerStick && !awayFromSide)
        CornerOut(direction > 0 ? Climbing::CornerSide::Right : Climbing::CornerSide::Left);
    return distance;
}

bool ClimbAbility::HasWall() {
    Vector3 p = transform()->position();
    Vector3 direction = transform()->forward();
    // On a settled hold the probe starts from the ledge pose and follows the wall normal. During a
    // tween the body is still on its way there, so its own position and facing are used instead.
    if (_currentHorizontalHit.collider && !_isDoingTween) {
        p = GetCharacterPositionOnLedge();
        direction = -_currentHorizontalHit.normal;
    }
    // Sweeps a capsule standing on the pose towards the wall. Callers turn the answer into the
    // hang weight: 0 with a wall in front of the lower body, 1 without.
    return vl::Physics::CapsuleCast(p + Vector3::up * footCastRadius,
                                    p + Vector3::up * (footCapsuleHeight - footCastRadius), footCastRadius,
                                    direction, _wallHit, footCastDistance, footMask, kWithTriggers);
}

// ---- intents ----

void ClimbAbility::Idle() {
    // The intent methods pass the call to whichever state is current and do nothing when there is
    // none.
    if (auto* state = _context.CurrentClimbState()) state->Idle(_context);
}
void ClimbAbility::ClimbUp() {
    if (auto* state = _context.CurrentClimbState()) state->ClimbUp(_context);
}
void ClimbAbility::Jump() {
    if (auto* state = _context.CurrentClimbState()) state->Jump(_context);
}
void ClimbAbility::Drop() {
    if (auto* state = _context.CurrentClimbState()) state->Drop(_context);
}
void ClimbAbility::CornerOut(Climbing::CornerSide side) {
    // Stored before the dispatch, so the state can read the side through LastCornerSide while
    // handling the call.
    _cornerSide = side;
    if (auto* state = _context.CurrentClimbState()) state->CornerOut(_context);
}

void ClimbAbility::ProccessInput() {
    if (!_action) return;
    if (_action->jump) {
        // A stick pulled back means a jump back or a hop down, never a climb over the top.
        const bool up = IsZero(_localCoordMove.x) || _localCoordMove.y > 0.5f;
        // A neutral stick (0, 0) sends only ClimbUp, since the length test below fails. Straight
        // up (0, 1) sends ClimbUp and then Jump, sideways (1, 0) only Jump, and back (0, -1) only
        // Jump. Jump looks up the current state again, so it reaches the new one if ClimbUp
        // changed it.
        if (up && _localCoordMove.y >= 0.f) ClimbUp();
        if (_localCoordMove.sqrMagnitude() >= kZeroSquared) Jump();
    }
    if (_action->drop) Drop();
}

void ClimbAbility::ProccesMovement() {
    vl::Camera* camera = _mainCamera.get();
    // The camera is looked up again when the stored one is gone; without any camera the stick
    // reads as zero.
    if (!camera && (camera = vl::Camera::main())) _mainCamera = camera;
    if (!camera || !_action) {
        _localCoordMove = vl::Vector2::zero;
        return;
    }
    vl::Transform* view = camera->transform();
    Vector3 flatForward = view->forward();
    flatForward.y = 0.f;
    Vector3 v = view->right() * _action->move.x + flatForward * _action->move.y;
    const float length = v.magnitude();
    // Normalising drops how far the stick is pushed: with camera and character facing the same
    // way, (0.3, 0) becomes (1, 0) and (1, 1) becomes about (0.71, 0.71). The thresholds on
    // _localCoordMove therefore test direction, not strength.
    v = length > kMinNormal ? v / length : Vector3::zero;
    _localCoordMove =
        vl::Vector2(Vector3::Dot(v, transform()->right()), Vector3::Dot(v, transform()->forward()));
}

// ---- the run ----

void ClimbAbility::UpdateContextVars() {
    // States work from these values as they stood at the last call. UpdateAbility refreshes them
    // at its end, so intents sent earlier in a frame see the previous refresh.
    _context.climb = this;
    _context.ik = _climbIK.get();
    _context.animator = _animator;
    _context.grabReference = grabReference.get();
    _context.transform = transform();
    _context.currentCollider = _currentCollider.get();
    _context.horizontalHit = _currentHorizontalHit;
    _context.topHit = _currentTopHit;
    _context.input = _localCoordMove;
}

void ClimbAbility::OnStartAbility() {
    // Filled before SetState below, so the context already describes the ledge ReadyToRun chose
    // when the idle state is entered.
    UpdateContextVars();
    _mover->StopMovement();
    _mover->DisableGravity();
    if (auto* ik = _climbIK.get()) {
        ik->RunIK();
        ik->UpdateIKReferences(_currentHorizontalHit, climbMask, footMask);
    }
    // The weight is set outright and its smoothing velocity cleared, so a new climb does not fade
    // in from where the last one ended.
    _hangWeight = HasWall() ? 0.f : 1.f;
    _hangvel = 0.f;
    if (_animator) _animator->SetFloat("HangWeight", _hangWeight);
    _matchTarget = false;
    _updateTransform = true;
    _waitingAnimation = false;
    _context.SetState(_context.Idle);
    // The target comes from the grip marker ReadyToRun placed. _defaultCurve is a member, which
    // meets the rule that the curve outlives the tween.
    StartTween(GetCharacterPositionOnLedge(), GetCharacterRotationOnLedge(), startClimbMatchTime,
               _defaultCurve, _currentCollider.get());
    SetAnimationState(kStartClimb, 0.1f);
    _timeWithoutLedge = 0.f;
}

void ClimbAbility::UpdateAbility() {
    const float dt = vl::Time::deltaTime();
    if (auto* ik = _climbIK.get()) ik->UpdateIKReferences(_currentHorizontalHit, climbMask, footMask);
    _hangWeight = vl::Mathf::SmoothDamp(_hangWeight, HasWall() ? 0.f : 1.f, _hangvel, kHangSmoothTime,
                                        vl::Mathf::Infinity, dt);
    if (_animator) _animator->SetFloat("HangWeight", _hangWeight);
    if (_isDoingTween) UpdateTween();
    // While an ending clip plays, ledge checks and input are skipped, so a lost ledge cannot cut
    // the clip short. The tween above still advances.
    if (_waitingAnimation) {
        WaitAnimation();
        return;
    }
    // The tween owns the body until it lands. If UpdateTween finished just above, the flag is
    // already false and the rest of the hold runs in this same frame.
    if (_isDoingTween) return;

    vl::Transform* body = transform();
    const Vector3 marker = _targetClimbCharPos->position();
    // Moves the body by as much as the ledge carried the marker: a platform that slid 0.1 m takes
    // the character 0.1 m. A jump of kFollowLimit or more is not followed. This has to precede
    // HasCurrentLedge, which repositions the marker and would hide the movement.
    if (Vector3::Distance(marker, _lastHitPoint) < kFollowLimit && _updateTransform)
        _mover->SetPosition(body->position() + marker - _lastHitPoint);

    ProccessInput();

    if (HasCurrentLedge()) {
        // No tween was running a few lines up, so one seen here was started by an intent just
        // sent; snapping to the ledge would fight it.
        if (!_isDoingTween && _updateTransform) {
            _mover->SetPosition(GetCharacterPositionOnLedge());
            body->set_rotation(GetCharacterRotationOnLedge());
        }
        _leftDistanceToShimmy = CastShimmy(-1);
        _rightDistanceToShimmy = CastShimmy(1);
        ProccesMovement();
        _mover->ApplyRootMotion(Vector3::one, false);
        Idle();

        const float x = _localCoordMove.x;
        if (_context.CurrentClimbState() == &_context.Idle) {
            // Two thresholds keep the shuffle from flickering at an edge. With range 0.5, a side
            // stops below 0.25 and is released only from 0.475; between them the earlier decision
            // stands.
            const float stopBelow = sideCastRange * _shimmyMinRatio;
            const float freeFrom = sideCastRange * 0.95f;
            if (_rightDistanceToShimmy < stopBelow)
                _stopRightShimmy = true;
            else if (_rightDistanceToShimmy >= freeFrom)
                _stopRightShimmy = false;
            if (_leftDistanceToShimmy < stopBelow)
                _stopLeftShimmy = true;
            else if (_leftDistanceToShimmy >= freeFrom)
                _stopLeftShimmy = false;
            if (_animator) {
                // Undamped on purpose of the stop: the value drops to 0 at once, whereas the
                // damped call below would let the shuffle run on past the edge.
                if ((x > 0.f && _stopRightShimmy) || (x < 0.f && _stopLeftShimmy))
                    _animator->SetFloat("Horizontal", 0.f);
                else
                    _animator->SetFloat("Horizontal", x, kParamDamp, dt);
            }
        } else if (_animator) {
            _animator->SetFloat("Horizontal", 0.f);
        }
        if (_animator) _animator->SetFloat("Vertical", _localCoordMove.y, kParamDamp, dt);
        if (auto* state = _context.CurrentClimbState()) state->CornerIn(_context);
        // Saved last, after the re-find has placed the marker, so the next frame's difference
        // contains only the ledge's own movement.
        _lastHitPoint = _targetClimbCharPos->position();
        _timeWithoutLedge = 0.f;
    } else {
        // Time counts only while transform updates are on, so a state that switched them off is
        // not ended by this timer. At 0.04 s a frame the climb ends on the third miss, at 0.12 s.
        if (_updateTransform) _timeWithoutLedge += dt;
        // Detaching also makes the parent test in UpdateClimbHit fail, so the next ledge found
        // gets a freshly placed grip.
        _climbTargetHit->SetParent(nullptr, true);
        if (_timeWithoutLedge > kLostLedgeTime) {
            // The failed re-find has just cleared the held collider: block the one last held, or the
            // search would grab it again at once.
            _ledgeBlocked = _lastHeldCollider;
            _timeBlockStarted = vl::Time::time();
            _everBlocked = true;
            StopAbility();
        }
    }
    UpdateContextVars();
}

void ClimbAbility::WaitAnimation() {
    // During a transition the current state may still be the outgoing one, so nothing is judged
    // until the blend is over and the awaited state is playing.
    if (!_animator || _animator->IsInTransition(0)) return;
    const vl::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName(_animationStateToWait)) return;
    // Keeps the fraction of the current loop: 1.3 becomes 0.3. The result stays below 1, so
    // _targetNormalizedTime has to be below 1 to be reached.
    const float t = std::clamp(state.normalizedTime - std::floor(state.normalizedTime), 0.f, 1.f);
    if (_matchTarget && !_animator->isMatchingTarget()) {
        _capsule->DisableCollision();
        _animator->MatchTarget(_matchTargetPosition, _matchTargetRotation, vl::AvatarTarget::RightFoot,
                               vl::MatchTargetWeightMask(Vector3::one, 0.f), 0.4f, 0.9f);
        // Cleared so that the match is requested once per FinishAfterAnimation call, not on each
        // frame of the clip.
        _matchTarget = false;
    }
    if (t >= _targetNormalizedTime) StopAbility();
}

void ClimbAbility::OnStopAbility() {
    if (auto* ik = _climbIK.get()) ik->StopIK();
    _mover->StopRootMotion();
    _mover->EnableGravity();
    // The name last passed to FinishAfterAnimation decides this push. It comes after root motion
    // is stopped and gravity is back on, so the fall starts at kDropSpeed.
    if (_animationStateToWait.find("Drop") != std::string::npos)
        _mover->SetVelocity(Vector3::down * kDropSpeed);
    _capsule->EnableCollision();
}

void ClimbAbility::StartTween(const vl::Vector3& targetPosition, const vl::Quaternion& targetRotation,
                              float duration, const vl::AnimationCurve& curve, vl::Collider* targetLedge) {
    vl::Transform* target = _tweenTarget.get();
    // Parented first and posed in world space afterwards, so the end pose is right now and then
    // moves with the ledge. The start pose stays fixed in the world.
    target->SetParent(targetLedge ? targetLedge->transform() : nullptr, true);
    _currentTweenWeight = 0.f;
    _isDoingTween = true;
    _tweenDuration = duration;
    _tweenStartPosition = transform()->position();
    _tweenStartRotation = transform()->rotation();
    target->set_position(targetPosition);
    target->set_rotation(targetRotation);
    _tweenHasPosition = true;
    _tweenStartTime = vl::Time::time();
    _targetCurve = &curve;
    // A zero duration gives an infinite step, which takes the weight to 1 on the first advance
    // with time passing.
    _tweenStep = duration > 0.f ? 1.f / duration : vl::Mathf::Infinity;
    const vl::Quaternion halfway = vl::Quaternion::Slerp(_tweenStartRotation, targetRotation, 0.5f);
    // The control point is the midpoint pulled 1 m back from the halfway facing. Going from (0, 0,
    // 0) facing +z to (1, 0, 1) facing -x, it is about (1.21, 0, -0.21), which swings the body out
    // around the corner instead of through it.
    _tweenBezierPoint = (_tweenStartPosition + targetPosition) * 0.5f - halfway * Vector3::forward;
    _mover->StopRootMotion();
}

void ClimbAbility::StartTween(const vl::Vector3& targetPosition, const vl::Quaternion& targetRotation,
                              float duration, vl::Collider* targetLedge) {
    StartTween(targetPosition, targetRotation, duration, _defaultCurve, targetLedge);
}

void ClimbAbility::UpdateTween() {
    vl::Transform* target = _tweenTarget.get();
    vl::Transform* body = transform();
    // The landing happens on the call after the weight reaches 1, or once the grace has run out.
    // Either way the body is put exactly on the target, wherever the ledge has carried it.
    if (vl::Time::time() - _tweenStartTime > _tweenDuration + kTweenGrace ||
        vl::Mathf::Approximately(_currentTweenWeight, 1.f)) {
        if (_tweenHasPosition) _mover->SetPosition(target->position());
        body->set_rotation(target->rotation());
        vl::Transform* character = _targetClimbCharPos.get();
        character->SetParent(target->parent(), true);
        character->set_position(target->position());
        character->set_rotation(target->rotation());
        // The marker and this point are set to the same place, so the follow step that may run
        // later in this frame sees no movement.
        _lastHitPoint = target->position();
        _isDoingTween = false;
        return;
    }
    _currentTweenWeight = std::min(1.f, _currentTweenWeight + _tweenStep * vl::Time::deltaTime());
    const float e = _targetCurve ? _targetCurve->Evaluate(_currentTweenWeight) : _currentTweenWeight;
    const float clamped = std::clamp(e, 0.f, 1.f);
    if (_tweenHasPosition) {
        // A rotation and its negation are the same turn: compare the absolute dot.
        const bool straight =
            std::abs(vl::Quaternion::Dot(_tweenStartRotation, target->rotation())) > kStraightTurn;
        _mover->SetPosition(straight
                                ? Vector3::Lerp(_tweenStartPosition, target->position(), clamped)
                                : BezierLerp(_tweenStartPosition, target->position(), _tweenBezierPoint, e));
    }
    body->set_rotation(vl::Quaternion::Slerp(_tweenStartRotation, target->rotation(), clamped));
}

vl::Vector3 ClimbAbility::BezierLerp(const vl::Vector3& start, const vl::Vector3& end,
                                     const vl::Vector3& control, float t) {
    const float u = 1.f - t;
    // Quadratic Bezier: the weights add up to 1, and at t = 0.5 they are a quarter start, half
    // control and a quarter end. The control point is approached, not passed through.
    return start * (u * u) + control * (2.f * t * u) + end * (t * t);
}

void ClimbAbility::FinishAfterAnimation(const std::string& animationState,
                                        const vl::Vector3& targetMatchPosition,
                                        const vl::Quaternion& targetMatchRotation,
                                        float targetNormalizedTime) {
    _animationStateToWait = animationState;
    // Only arms the wait: UpdateAbility calls WaitAnimation from then on, and that ends the
    // ability. The caller has to start the clip itself.
    _waitingAnimation = true;
    _capsule->DisableCollision();
    _matchTarget = true;
    _matchTargetPosition = targetMatchPosition;
    _matchTargetRotation = targetMatchRotation;
    _targetNormalizedTime = targetNormalizedTime;
}

void ClimbAbility::FinishAfterAnimation(const std::string& animationState, float targetNormalizedTime) {
    FinishAfterAnimation(animationState, Vector3::zero, vl::Quaternion::identity, targetNormalizedTime);
    // Must follow the call above, which switches matching on; the zero position and identity
    // rotation passed there are then never used as a target.
    _matchTarget = false;
}

void ClimbAbility::SetVelocity(const vl::Vector3& velocity, bool gravity) {
    _capsule->EnableCollision();
    _mover->StopRootMotion();
    _mover->SetVelocity(velocity);
    if (gravity) _mover->EnableGravity();
}

void ClimbAbility::EnableTransformUpdate() {
    // Skips the fade, so the hold resumes at the braced value; the next UpdateAbility smooths it
    // towards 1 if HasWall finds nothing.
    _hangWeight = 0.f;
    if (_animator) _animator->SetFloat("HangWeight", 0.f);
    _updateTransform = true;
}

void ClimbAbility::ResetClimbVars() {
    _currentCollider.reset();
    _currentHorizontalHit = vl::RaycastHit{};
    _currentTopHit = vl::RaycastHit{};
}

void ClimbAbility::BlockCurrentLedge() {
    // Takes the collider held now, so it has to be called before ResetClimbVars, or the block
    // would apply to nothing.
    _ledgeBlocked = _currentCollider;
    _timeBlockStarted = vl::Time::time();
    _everBlocked = true;
}

}  // namespace Tarvick::Abilities
