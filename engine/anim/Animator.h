#pragma once
// Animator: runs an animator controller on its object. Every frame, in the frame loop's animation phase
// (after Update and the routines, before LateUpdate), each enabled animator advances its layers' states,
// takes transitions, drives curve parameters, fires clip events, produces root motion (handed to
// OnAnimatorMove, or applied by the animator itself), runs the IK pass (OnAnimatorIK per layer with an
// IK pass) and writes the pose of the avatar's bones.
//
// Operations on states take a state's path ("Air.Jump"), its short name ("Jump"), its full path
// ("Base Layer.Air.Jump") or the hash of any of them (StringToHash). Layer -1 means: the first layer
// that has the state.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

class AnimatorController;
class Avatar;
class Transform;
namespace anim::detail {
struct AnimatorImpl;
}

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- Settings (data-set fields). ---
    // Resource paths of the controller and avatar files, loaded when the animator wakes (data sets
    // them; code may set the objects directly instead).
    std::string controllerPath;
    std::string avatarPath;
    bool applyRootMotion = false;  // move the object by the animation when no OnAnimatorMove takes it
    float speed = 1.f;             // multiplies every layer's time; 0 freezes the animator
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;  // false: re-enabling starts again from the default states
    bool fireEvents = true;
    bool logWarnings = true;  // unknown states and parameters are logged once per name

    // --- Controller and avatar. ---
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const;
    // Starts the new controller from its default states and parameter values.
    void set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const Avatar>& avatar() const;
    // The bones are bound again before the next evaluation.
    void set_avatar(std::shared_ptr<const Avatar> avatar);
    bool isHuman() const;
    // Binds the avatar's bones again (their rest poses as they stand now) and starts the controller over:
    // default states, default parameter values, no transition, no target matching.
    void Rebind();
    // Evaluates now by `deltaTime` seconds (0 applies pending changes without advancing time).
    using Component::Update;
    void Update(float deltaTime);

    // --- Parameters. An unknown name, or a call of the wrong type, is logged once per name and ignored
    // (reads give 0/false). Names and hashes (StringToHash) are interchangeable.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Damped: smooths toward `value` over about `dampTime` seconds (critically damped, as SmoothDamp),
    // stepping by `deltaTime`. A value a clip curve drives is overwritten at the next evaluation.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it fires, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsParameterControlledByCurve(std::string_view name) const;
    int parameterCount() const;

    // --- States. ---
    static constexpr float kCurrentTime = -INFINITY;
    // Switches at once, ending any transition. With kCurrentTime a state that is already current keeps
    // its time, another starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kCurrentTime) {
        Play(StringToHash(stateName), layer, normalizedTime, stateName);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kCurrentTime) {
        Play(stateHash, layer, normalizedTime, {});
    }
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0.f);
    // Cross-fades: the layer is in transition from this call on (IsInTransition, the next state's info).
    // Cross-fading to the current state (not in transition) fades into a fresh pass of it; to the state
    // a running transition already heads for, does nothing. Unknown states: nothing, logged once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.f) {
        Fade(StringToHash(stateName), normalizedTransitionDuration, false, layer, normalizedTimeOffset, false,
             stateName);
    }
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.f) {
        Fade(stateHash, normalizedTransitionDuration, false, layer, normalizedTimeOffset, false, {});
    }
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f) {
        Fade(StringToHash(stateName), fixedTransitionDuration, true, layer, fixedTimeOffset, true, stateName);
    }
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f) {
        Fade(stateHash, fixedTransitionDuration, true, layer, fixedTimeOffset, true, {});
    }
    bool HasState(int layer, int stateHash) const;
    bool HasState(int layer, std::string_view stateName) const {
        return HasState(layer, StringToHash(stateName));
    }
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; an empty info (all hashes 0) when not in transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    // The clips of the current state with their weights (as of the last evaluation).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    // --- Layers. ---
    int layerCount() const;
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 when none has that name
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1; the base layer stays at 1

    // --- Root motion of the last evaluation. ---
    Vector3 deltaPosition() const;     // world space, metres
    Quaternion deltaRotation() const;  // in the object's frame: rotation = rotation * deltaRotation
    Vector3 velocity() const;          // deltaPosition over the evaluation's time step
    Vector3 rootPosition() const;      // where the root motion takes the object: position + deltaPosition
    Quaternion rootRotation() const;
    bool hasRootMotion() const;
    // Moves the object by the last evaluation's deltas (what applyRootMotion does); for OnAnimatorMove.
    void ApplyBuiltinRootMotion();

    // --- Target matching (layer 0's current state). Between the state's normalised times start and end
    // the root motion is bent so that the body part arrives at the target at `targetNormalizedTime`.
    // Ignored during a transition, past the end time, or without a controller; cancelled when layer 0
    // leaves the state.
    void MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation,
                     AvatarTarget targetBodyPart, const MatchTargetWeightMask& weightMask,
                     float startNormalizedTime, float targetNormalizedTime = 1.f);
    // With completeMatch, the next evaluation puts the body part on the target at once.
    void InterruptMatchTarget(bool completeMatch = true);
    bool isMatchingTarget() const;

    // --- IK. Goals start every IK pass at the animated pose with weight 0; set them in OnAnimatorIK.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // clamped to 0..1
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    // The goal as set this pass, else the animated pose (world space).
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    // --- Bones: the avatar's transform for a bone, or null when unmapped or missing.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // The animated pose of a bone in world space (the final pose for the IK limbs), bound or not.
    Vector3 GetBonePosition(HumanBodyBones bone) const;

    // Frame-loop entry (engine internal): evaluates every enabled animator of the update mode.
    static void UpdateAll(bool physicsStep);

private:
    void Play(int stateHash, int layer, float normalizedTime, std::string_view nameForLog);
    void Fade(int stateHash, float duration, bool fixed, int layer, float offset, bool offsetInSeconds,
              std::string_view nameForLog);
    std::unique_ptr<anim::detail::AnimatorImpl> impl_;
};

// The animator overrides no per-frame hook (the animation phase drives it); its Update(float) is an
// operation, not the Update hook.
template <>
constexpr std::uint32_t HookMaskOf<Animator>() {
    return 0;
}

}  // namespace vl
