#pragma once
// ClimbAbility: an airborne character finds a ledge in reach, grabs it, is carried onto its hanging pose,
// hangs with gravity off, follows the ledge when it moves, shuffles sideways by root motion and lets go
// when the ledge is lost. What it does with the ledge (climb up, drop, corners, hops) is decided by the
// climbing state machine, to which it passes the intents.
//
// Every query below reports trigger colliders too unless it says otherwise; the sweep-all queries skip
// hits at distance 0 (the shape started inside that collider).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/climbing/ClimbStateContext.h"
#include "game/character/climbing/ClimbablePoint.h"

namespace vl {
class Camera;
class Collider;
}  // namespace vl

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Climbing {
class ClimbIK;
}

namespace Tarvick::Abilities {

class ClimbAbility : public AbstractAbility {
public:
    static constexpr float kBlockTime = 1.f;         // seconds a let-go ledge is ignored by the search
    static constexpr float kLostLedgeTime = 0.1f;    // seconds without a ledge before the climb ends
    static constexpr float kFollowLimit = 0.25f;     // metres a ledge may move in a frame and be followed
    static constexpr float kHangSmoothTime = 0.12f;  // seconds of the hang weight's smoothing
    static constexpr float kTweenGrace = 0.1f;       // seconds after its duration a tween is finished anyway
    static constexpr int kTopRays = 20;              // rays of the held ledge's top probe
    static constexpr int kMaxHits = 16;              // hits one sweep keeps (the nearest ones)

    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // Re-finds the held ledge in front of the grab reference; false (and the ledge fields cleared) when
    // it is gone.
    virtual bool HasCurrentLedge();
    // Turns the jump and drop requests into intents for the current climbing state.
    virtual void ProccessInput();

    void Idle();
    void ClimbUp();
    void Jump();
    void Drop();
    void CornerOut(Climbing::CornerSide side);

    // True when the hanging capsule for this pair overlaps nothing of obstacleMask (triggers ignored).
    bool PositionFreeToClimb(const vl::RaycastHit& horizontalHit, const vl::RaycastHit& topHit);
    vl::Vector3 GetCharacterPositionOnLedge(const vl::RaycastHit& horizontalHit,
                                            const vl::RaycastHit& topHit) const;
    vl::Quaternion GetCharacterRotationOnLedge(const vl::RaycastHit& horizontalHit) const;
    // From the grip marker: its position as the top point, its forward as the face normal.
    vl::Vector3 GetCharacterPositionOnLedge() const;
    vl::Quaternion GetCharacterRotationOnLedge() const;

    // Carries the character to a pose over `duration` seconds, eased by `curve` (which must outlive the
    // tween); the end pose rides with `targetLedge` when there is one. Turns larger than the straight
    // path allows bow along a curve away from the wall.
    void StartTween(const vl::Vector3& targetPosition, const vl::Quaternion& targetRotation, float duration,
                    const vl::AnimationCurve& curve, vl::Collider* targetLedge);
    void StartTween(const vl::Vector3& targetPosition, const vl::Quaternion& targetRotation, float duration,
                    vl::Collider* targetLedge);
    // Stops the ability once `animationState` reaches `targetNormalizedTime`, matching the right foot to
    // the pose meanwhile (the second form does not match).
    void FinishAfterAnimation(const std::string& animationState, const vl::Vector3& targetMatchPosition,
                              const vl::Quaternion& targetMatchRotation, float targetNormalizedTime);
    void FinishAfterAnimation(const std::string& animationState, float targetNormalizedTime);
    // Collisions on, root motion off, the velocity set; gravity on when asked (hops off the wall).
    void SetVelocity(const vl::Vector3& velocity, bool gravity);
    void EnableTransformUpdate();
    void DisableTransformUpdate() { _updateTransform = false; }
    void ResetClimbVars();
    void BlockCurrentLedge();
    static vl::Vector3 BezierLerp(const vl::Vector3& start, const vl::Vector3& end,
                                  const vl::Vector3& control, float t);

    // Editor-set.
    vl::LayerMask climbMask;
    vl::LayerMask obstacleMask;
    std::vector<std::string> ignoreTags;
    vl::Ref<vl::Transform> grabReference;
    float globalRadiusDetection = 0.5f;
    vl::Vector2 offsetOnLedge;  // x: origin out from the wall; y: origin relative to the ledge top
    float capsuleCastDistance = 0.75f;
    float capsuleHeight = 1.f;
    float capsuleRadius = 0.15f;
    std::int32_t capsuleCastIterations = 10;
    float sphereCastMaxHeight = 1.f;
    float sphereCastDistance = 2.f;
    float sphereCastRadius = 0.1f;
    std::int32_t sideCastIterations = 10;
    float sideCastRange = 0.5f;
    float sideCastRadius = 0.1f;
    float sideCastHeight = 0.5f;
    vl::LayerMask footMask;
    float footCastRadius = 0.3f;
    float footCapsuleHeight = 1.f;
    float footCastDistance = 1.f;
    float startClimbMatchTime = 0.15f;
    std::vector<vl::Vector2> defaultMatchingCurve;  // keys (time, value), built into a curve when created
    vl::Color debugColor{0, 1, 0, 1};

    float CapsuleCastHeight() const { return capsuleHeight; }
    float CapsuleCastRadius() const { return capsuleRadius; }
    float SphereCastHeight() const { return sphereCastMaxHeight; }
    float SphereCastRadius() const { return sphereCastRadius; }
    vl::LayerMask ClimbMask() const { return climbMask; }
    vl::Collider* CurrentCollider() const { return _currentCollider.get(); }
    const std::vector<std::string>& IgnoreTags() const { return ignoreTags; }
    const vl::AnimationCurve& DefaultMatchingCurve() const { return _defaultCurve; }

    // Read by tests and tools.
    Climbing::ClimbStateContext& Context() { return _context; }
    const vl::RaycastHit& CurrentHorizontalHit() const { return _currentHorizontalHit; }
    const vl::RaycastHit& CurrentTopHit() const { return _currentTopHit; }
    vl::Transform* ClimbHit() const { return _climbTargetHit.get(); }
    vl::Transform* ClimbCharTarget() const { return _targetClimbCharPos.get(); }
    vl::Vector2 LocalCoordMove() const { return _localCoordMove; }
    bool IsDoingTween() const { return _isDoingTween; }
    float HangWeight() const { return _hangWeight; }
    float RightDistanceToShimmy() const { return _rightDistanceToShimmy; }
    float LeftDistanceToShimmy() const { return _leftDistanceToShimmy; }
    Climbing::CornerSide LastCornerSide() const { return _cornerSide; }
    // False when something the ability needs was missing at creation (logged then).
    bool IsUsable() const { return _usable; }

protected:
    VL_FIELDS_ACCESS(ClimbAbility);

    bool IgnoredTag(const vl::Collider* collider) const;
    bool IsBlocked(const vl::Collider* collider) const;
    void SetCurrent(vl::Collider* collider, const vl::RaycastHit& horizontalHit,
                    const vl::RaycastHit& topHit);
    void UpdateClimbHit();
    void UpdateContextVars();
    void UpdateTween();
    void WaitAnimation();
    void ProccesMovement();
    bool HasWall();
    float CastShimmy(int direction);
    vl::Transform* MakeMarker(const char* name);

    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    vl::Ref<Climbing::ClimbIK> _climbIK;
    Climbing::ClimbStateContext _context;
    vl::Ref<vl::Collider> _currentCollider;
    vl::Ref<vl::Collider> _lastHeldCollider;  // what the character last held, for the block on losing it
    vl::RaycastHit _currentHorizontalHit;
    vl::RaycastHit _currentTopHit;
    vl::RaycastHit _wallHit;
    float _hangWeight = 0.f, _hangvel = 0.f;
    vl::Ref<vl::Transform> _targetClimbCharPos;  // "Climb Char Target"
    vl::Ref<vl::Transform> _climbTargetHit;      // "Climb Hit"
    vl::Vector3 _lastHitPoint;
    float _timeWithoutLedge = 0.f;
    vl::Ref<vl::Camera> _mainCamera;
    vl::Vector2 _localCoordMove;
    bool _updateTransform = true;
    bool _waitingAnimation = false;
    std::string _animationStateToWait;
    bool _matchTarget = false;
    vl::Vector3 _matchTargetPosition;
    vl::Quaternion _matchTargetRotation = vl::Quaternion::identity;
    float _targetNormalizedTime = 0.f;
    bool _isDoingTween = false;
    float _currentTweenWeight = 0.f, _tweenDuration = 0.f, _tweenStartTime = 0.f, _tweenStep = 0.f;
    vl::Vector3 _tweenStartPosition;
    vl::Quaternion _tweenStartRotation = vl::Quaternion::identity;
    vl::Vector3 _tweenBezierPoint;
    bool _tweenHasPosition = false;       // a target at the world origin is a real target, not "none"
    vl::Ref<vl::Transform> _tweenTarget;  // "Climb Tween Target"
    const vl::AnimationCurve* _targetCurve = nullptr;
    vl::AnimationCurve _defaultCurve;
    float _leftDistanceToShimmy = 0.f, _rightDistanceToShimmy = 0.f;
    float _shimmyMinRatio = 0.5f;
    bool _stopRightShimmy = false, _stopLeftShimmy = false;
    vl::Ref<vl::Collider> _ledgeBlocked;
    float _timeBlockStarted = 0.f;
    bool _everBlocked = false;
    Climbing::CornerSide _cornerSide = Climbing::CornerSide::Right;
    bool _usable = false;

    std::array<vl::RaycastHit, kMaxHits> _hits{};     // outer sweep
    std::array<vl::RaycastHit, kMaxHits> _topHits{};  // the top search inside it
    std::array<vl::Collider*, 4> _overlaps{};
};

}  // namespace Tarvick::Abilities
