#pragma once
// ClimbIK: the hands and feet of a climbing character. This holds its effector objects, its settings and
// its global weight, which rises to 1 over kRiseTime when a climb starts and falls back to 0 when it
// stops; the limb placement itself runs in the animator's IK pass.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace vl {
class Animator;
}

namespace Tarvick::Abilities {
class ClimbAbility;
}

namespace Tarvick::Climbing {

class ClimbIK : public vl::Component {
public:
    enum class TargetHandIK : int { OnLedge = 0, OnJump = 1 };

    static constexpr float kRiseTime = 0.12f;  // seconds from one end of the global weight to the other
    static constexpr float kHandTime = 0.1f;   // seconds of a hand's move between ledge and hop target

    void Awake() override;
    void Start() override;
    // The weights move every frame, also after the climb has stopped (nothing is applied then), so the
    // next grab rises from 0 again.
    void Update() override;

    // The climb started: the global weight rises to 1, both hands go back onto the ledge.
    void RunIK();
    // The climb stopped: the global weight falls to 0.
    void StopIK();
    void SetLeftHandJumpEffector(const vl::Vector3& position);
    void SetRightHandJumpEffector(const vl::Vector3& position);
    void SetLeftHandIKTarget(TargetHandIK target);
    void SetRightHandIKTarget(TargetHandIK target);
    // The held face, handed in by the ability every frame.
    void UpdateIKReferences(const vl::RaycastHit& horizontalHit, vl::LayerMask climbMask,
                            vl::LayerMask footMask);

    float WeightIK() const { return _weightIK; }
    float LeftHandWeight() const { return _leftHandIKWeight; }
    float RightHandWeight() const { return _rightHandIKWeight; }
    vl::Transform* Effectors() const { return _effectors.get(); }

    // Editor-set.
    vl::Vector3 handIKOffset{0.2f, 0.f, 0.f};  // x: hands' sideways spread; y: above the top; z: off the face
    vl::Quaternion handIKRotation = vl::Quaternion::identity;
    float footOffset = 0.4f;  // metres kept between a foot and its wall
    bool applyIK = true;

private:
    VL_FIELDS_ACCESS(ClimbIK);
    static void MoveToward(float& value, float target, float step);
    vl::Transform* Child(const char* name);

    vl::Animator* _animator = nullptr;
    vl::Ref<Abilities::ClimbAbility> _climbAbility;
    vl::LayerMask _climbMask;
    vl::LayerMask _footMask;
    vl::RaycastHit _currentHorizontalHit;

    vl::Ref<vl::Transform> _effectors;  // "Climb IK Effectos", a child of the character
    vl::Ref<vl::Transform> _leftHandEffector, _rightHandEffector;
    vl::Ref<vl::Transform> _leftHandJumpEffector, _rightHandJumpEffector;
    vl::Ref<vl::Transform> _currentLeftHand, _currentRightHand;
    vl::Ref<vl::Transform> _rightFootEffector, _leftFootEffector;
    vl::Ref<vl::Transform> _leftHandJumpTarget, _rightHandJumpTarget;  // stand-alone, in world space

    float _weightIK = 0.f, _weightStep = 0.f, _weightTarget = 0.f;
    float _rightHandIKWeight = 0.f, _leftHandIKWeight = 0.f;
    float _rhStep = 0.f, _lhStep = 0.f, _rhTargetWeight = 0.f, _lhTargetWeight = 0.f;
    float _rightFootDelta = 0.f, _leftFootDelta = 0.f;
};

}  // namespace Tarvick::Climbing
