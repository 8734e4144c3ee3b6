#pragma once
// Internal to engine/anim: blend weights, the layered pose of a bone and the parameters clip curves
// drive, each worked out from the controller's data, the layers' playback and the parameter values
// alone, so they can be checked without an animator.
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Playback.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl::anim::detail {

// The limbs IK places and MatchTarget can aim, in AvatarIKGoal order: the one table from goal to target
// to bone.
struct Limb {
    AvatarIKGoal goal;
    AvatarTarget target;
    HumanBodyBones bone;
};
inline constexpr std::array<Limb, kIKGoalCount> kLimbs{{
    {AvatarIKGoal::LeftFoot, AvatarTarget::LeftFoot, HumanBodyBones::LeftFoot},
    {AvatarIKGoal::RightFoot, AvatarTarget::RightFoot, HumanBodyBones::RightFoot},
    {AvatarIKGoal::LeftHand, AvatarTarget::LeftHand, HumanBodyBones::LeftHand},
    {AvatarIKGoal::RightHand, AvatarTarget::RightHand, HumanBodyBones::RightHand},
}};

constexpr bool LimbsInGoalOrder() {
    for (std::size_t i = 0; i < kLimbs.size(); ++i) {
        if (static_cast<std::size_t>(kLimbs[i].goal) != i) return false;
    }
    return true;
}
static_assert(LimbsInGoalOrder(), "kLimbs is indexed by AvatarIKGoal");

// The limb whose end bone is `bone`; null for a bone IK does not place.
constexpr const Limb* LimbOfBone(HumanBodyBones bone) {
    for (const Limb& limb : kLimbs) {
        if (limb.bone == bone) return &limb;
    }
    return nullptr;
}

// The bone MatchTarget puts on the target: a limb's end bone, the hips for the body. (The root is the
// object itself and needs no bone.)
constexpr HumanBodyBones TargetBone(AvatarTarget target) {
    for (const Limb& limb : kLimbs) {
        if (limb.target == target) return limb.bone;
    }
    return HumanBodyBones::Hips;
}

// Mirroring swaps left and right: x flips, and so do turns about y and z.
inline Vector3 MirrorV(const Vector3& v) { return {-v.x, v.y, v.z}; }
inline Quaternion MirrorQ(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }
HumanBodyBones MirrorBone(HumanBodyBones bone);

// Weighted sum of rotations on one hemisphere, normalised (identity when they cancel out).
struct RotAccum {
    float x = 0, y = 0, z = 0, w = 0;
    void Add(const Quaternion& q, float weight) {
        const float s = (q.w * w + q.x * x + q.y * y + q.z * z) < 0.f ? -weight : weight;
        x += q.x * s, y += q.y * s, z += q.z * s, w += q.w * s;
    }
    Quaternion Get() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-8f ? Quaternion(x / n, y / n, z / n, w / n) : Quaternion::identity;
    }
};

// A bone's pose relative to the animator's object.
struct BonePose {
    Vector3 position;
    Quaternion rotation;
};
using RestPose = std::array<BonePose, kHumanBoneCount>;

// Fills weights[0, childCount) of the state's motion at the parameter values. A clip, or a blend of
// one child, weighs 1. 1-D: linear between the two thresholds around the parameter, clamped at the
// ends. 2-D: freeform cartesian gradient bands, normalised; a point on a child gives that child alone.
// `weights` must hold childCount values.
void BlendWeights(const Layer& layer, const State& state, std::span<const ParamValue> params,
                  std::span<float> weights);

// Seconds of one pass of the state's motion at those weights; 1 for a state without a motion or whose
// clips last 0.
float MotionLength(const Layer& layer, const State& state, std::span<const float> weights);

// The value of the state's speed parameter (1 when it has none).
float SpeedMultiplier(const State& state, std::span<const ParamValue> params);
// The state's own mirror flag, flipped while its mirror parameter is true.
bool IsMirrored(const State& state, std::span<const ParamValue> params);

// The weight a layer counts with: the base layer's is always 1.
inline float LayerWeight(int layerIndex, const LayerPlayback& layer) {
    return layerIndex == 0 ? 1.f : layer.weight;
}

// The pose of `bone` in one playing clip at clip time u (mirrored with its state): the clip's pose
// of the bone, else the bone's rest pose.
BonePose ClipBonePose(const PlayingClip& clip, HumanBodyBones bone, float u, const RestPose& rest);

// The animated pose of `bone`: its rest pose, overridden layer after layer by the weighted sum of the
// layer's playing clips, each layer by its weight and only where its mask holds the bone's body part.
BonePose LayeredPose(const AnimatorController& controller, std::span<const LayerPlayback> layers,
                     std::span<const PlayingClip> clips, HumanBodyBones bone, const RestPose& rest);

// Writes the float parameters that clip curves drive. A layer that plays a clip with the curve
// overrides the layers below by its weight (its clips without it count the parameter's default);
// where no playing clip has it, the parameter keeps its value.
class CurveDriver {
public:
    void Allocate(const AnimatorController* controller);  // sizes the scratch buffers
    void Drive(const AnimatorController& controller, std::span<const LayerPlayback> layers,
               std::span<const PlayingClip> clips, std::span<ParamValue> params);

private:
    std::vector<float> driveValue_, layerValue_;
    std::vector<unsigned char> driveHas_, layerHas_;
};

}  // namespace vl::anim::detail
