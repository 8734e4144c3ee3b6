#pragma once
// Small value types and enums shared by clips, controllers and the Animator.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace vl {

class AnimationClip;

// Stable 32-bit hash of a state, parameter, layer or tag name (FNV-1a). Names and their hashes are
// interchangeable at every Animator call that takes either.
constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The humanoid bones an avatar can map and clips can pose. Values follow the usual engine numbering.
enum class HumanBodyBones : std::uint8_t {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LastBone
};
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// "LeftHand" -> LeftHand; false for an unknown name.
bool HumanBoneFromName(std::string_view name, HumanBodyBones& out);
const char* HumanBoneName(HumanBodyBones bone);

// The body part that MatchTarget moves onto its target.
enum class AvatarTarget : std::uint8_t { Root, Body, LeftFoot, RightFoot, LeftHand, RightHand };

// The four limbs that IK places: left foot 0, right foot 1, left hand 2, right hand 3.
enum class AvatarIKGoal : std::uint8_t { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
inline constexpr int kIKGoalCount = 4;

// How much of a target each axis of the position (world axes) and the rotation take, 0..1.
struct MatchTargetWeightMask {
    Vector3 positionXYZWeight{1, 1, 1};
    float rotationWeight = 0;
    constexpr MatchTargetWeightMask() = default;
    constexpr MatchTargetWeightMask(const Vector3& position, float rotation)
        : positionXYZWeight(position), rotationWeight(rotation) {}
};

enum class AnimatorControllerParameterType : std::uint8_t { Float, Int, Bool, Trigger };

// Normal: scaled frame time in the animation phase. AnimatePhysics: fixed steps, before the physics
// step. UnscaledTime: unscaled frame time in the animation phase (menus that run while paused).
enum class AnimatorUpdateMode : std::uint8_t { Normal, AnimatePhysics, UnscaledTime };

// Avatar-mask parts a layer can affect; a layer's mask is a set of these bits.
enum class AvatarMaskBodyPart : std::uint8_t { Root, Body, Head, LeftLeg, RightLeg, LeftArm, RightArm };
inline constexpr std::uint32_t kAllBodyParts = 0x7Fu;
constexpr std::uint32_t MaskBit(AvatarMaskBodyPart part) { return 1u << static_cast<unsigned>(part); }
bool BodyPartFromName(std::string_view name, AvatarMaskBodyPart& out);
AvatarMaskBodyPart BodyPartOf(HumanBodyBones bone);

// A snapshot of a layer's current or next state.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // "<layer>.<path>", e.g. "Base Layer.Air.Jump"
    int pathHash = 0;       // the state's path in its layer, e.g. "Air.Jump"
    int shortNameHash = 0;  // the last part of the path, e.g. "Jump"
    int tagHash = 0;
    // Grows without bound: the whole part counts completed loops. A non-looping state keeps growing
    // past 1 while its pose holds at the end.
    float normalizedTime = 0;
    float length = 0;           // seconds of one pass at the state's own speed
    float speed = 1;            // the state's speed
    float speedMultiplier = 1;  // its speed parameter's value (1 when it has none)
    bool loop = false;

    // True for the full path, the path or the short name.
    bool IsName(std::string_view name) const {
        const int h = StringToHash(name);
        return h == fullPathHash || h == pathHash || h == shortNameHash;
    }
    bool IsTag(std::string_view tag) const { return StringToHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0;  // progress of the cross-fade, 0..1
    float duration = 0;        // seconds
    bool anyState = false;     // a transition from any state
    bool fromScript = false;   // started by Play/CrossFade rather than by the controller's data
};

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;  // blend weight in its state times the state's transition weight
};

// What an animation event passes to its receiver (SendMessage with this as the argument).
struct AnimationEvent {
    float time = 0;  // normalised time of the event in its clip, 0..1
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    AnimatorStateInfo animatorStateInfo;
    AnimatorClipInfo animatorClipInfo;
};

}  // namespace vl
