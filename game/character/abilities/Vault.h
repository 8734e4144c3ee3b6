#pragma once
// Vault: with the stick held, jumps the character over an obstacle up to maxVaultHeight high whose far
// face lies within capsuleCastDistance ahead. It finds the far face and the landing spot, then carries the
// character along a quadratic Bezier curve over the obstacle's top with collisions off.
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Debugging {
class CastDebug;
}

namespace Tarvick::Abilities {

// One key of a curve as data sets it.
struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

VL_STRUCT(CurveKey, fields.Add("time", &CurveKey::time)
                        .Add("value", &CurveKey::value)
                        .Add("inTangent", &CurveKey::inTangent)
                        .Add("outTangent", &CurveKey::outTangent));

class Vault : public AbstractAbility {
public:
    void Awake() override;
    void Start() override;

    // The stick is held and the vault search finds a vault; the ground is not tested.
    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // The vault search: on success the landing spot, its rotation and the curve's control point are set.
    bool FindVault();

    static vl::Vector3 BezierLerp(const vl::Vector3& start, const vl::Vector3& control,
                                  const vl::Vector3& end, float t);

    vl::Vector3 TargetPosition() const { return _targetPosition; }
    vl::Quaternion TargetRotation() const { return _targetRotation; }
    vl::Vector3 BezierPoint() const { return _tweenBezierPoint; }
    float TweenWeight() const { return _currentTweenWeight; }

    // Editor-set.
    vl::LayerMask vaultMask;           // what can be vaulted
    float capsuleCastRadius = 0.2f;    // metres
    float capsuleCastDistance = 1.2f;  // metres ahead the far face may lie
    float maxVaultHeight = 1.5f;       // metres above the feet; anything higher is not vaulted
    float distanceAfterVault = 0.5f;   // metres past the far face the character lands
    float vaultDuration = 0.4f;        // seconds the tween takes over one metre; it scales with 1/distance
    std::string vaultAnimationState = "Vault";
    // Tween weight (0..1) to path parameter (0..1); linear when data sets no keys.
    vl::AnimationCurve movementCurve;

protected:
    VL_FIELDS_ACCESS(Vault);

    void TweenStep(float dt);

    std::vector<CurveKey> movementCurveKeys;  // what data sets as "movementCurve"

    float _currentTweenWeight = 1.f;
    float _tweenStep = 0.f;  // weight per second
    vl::Vector3 _tweenStartPosition;
    vl::Quaternion _tweenStartRotation = vl::Quaternion::identity;
    vl::Vector3 _tweenBezierPoint;
    vl::Vector3 _targetPosition;
    vl::Quaternion _targetRotation = vl::Quaternion::identity;

    Components::ICapsule* _capsule = nullptr;
    Components::IMover* _mover = nullptr;
    Debugging::CastDebug* _debug = nullptr;  // on the same object; null when absent
};

}  // namespace Tarvick::Abilities
