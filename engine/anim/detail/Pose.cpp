/*
 * Turns playing clips into blend weights, bone poses and curve-driven float parameters.
 * BlendWeights shares a state among its children, and MotionLength needs those weights to find the
 * state's length. LayeredPose samples each clip through ClipBonePose, sums a layer's clips by
 * weight and blends the result over the layers below. CurveDriver goes through the layers in the
 * same order for parameters, using buffers that Allocate must have sized for the same controller
 * before Drive runs.
 */
#include "engine/anim/detail/Pose.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/Index.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace vl::anim::detail {

// The swap is its own inverse, so each pair needs both cases. Bones without a side map to
// themselves.
HumanBodyBones MirrorBone(HumanBodyBones bone) {
    using B = HumanBodyBones;
    switch (bone) {
        case B::LeftUpperLeg:
            return B::RightUpperLeg;
        case B::RightUpperLeg:
            return B::LeftUpperLeg;
        case B::LeftLowerLeg:
            return B::RightLowerLeg;
        case B::RightLowerLeg:
            return B::LeftLowerLeg;
        case B::LeftFoot:
            return B::RightFoot;
        case B::RightFoot:
            return B::LeftFoot;
        case B::LeftShoulder:
            return B::RightShoulder;
        case B::RightShoulder:
            return B::LeftShoulder;
        case B::LeftUpperArm:
            return B::RightUpperArm;
        case B::RightUpperArm:
            return B::LeftUpperArm;
        case B::LeftLowerArm:
            return B::RightLowerArm;
        case B::RightLowerArm:
            return B::LeftLowerArm;
        case B::LeftHand:
            return B::RightHand;
        case B::RightHand:
            return B::LeftHand;
        case B::LeftToes:
            return B::RightToes;
        case B::RightToes:
            return B::LeftToes;
        default:
            return bone;
    }
}

// Writes the first `childCount` entries of `weights`, which must have room for them or Run throws.
// With no children it leaves the buffer untouched.
void BlendWeights(const Layer& layer, const State& state, std::span<const ParamValue> params,
                  std::span<float> weights) {
    const auto kids = Run(layer.children, state.firstChild, state.childCount);
    const auto w = Run(weights, 0, state.childCount);
    const std::size_t n = kids.size();
    if (n == 0) return;
    std::fill(w.begin(), w.end(), 0.f);
    // A lone child takes the full weight whatever the motion type, before any blend parameter is
    // looked up.
    if (state.motion == MotionType::Clip || n == 1) {
        w[0] = 1;
        return;
    }
    if (state.motion == MotionType::Blend1D) {
        const float x = At(params, state.paramX).f;
        // Written as a negated test so that a NaN parameter also ends up on the first child.
        if (!(x > kids[0].threshold)) {
            w[0] = 1;
            return;
        }
        if (x >= kids[n - 1].threshold) {
            w[n - 1] = 1;
            return;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float a = kids[i].threshold, b = kids[i + 1].threshold;
            // With thresholds 0, 2 and 6 and x = 3, the pair 2 and 6 gives t = 0.25, so weights
            // 0.75 and 0.25. Equal thresholds cannot pass this test, which keeps b - a from being
            // zero.
            if (x >= a && x < b) {
                const float t = (x - a) / (b - a);
                w[i] = 1 - t;
                w[i + 1] = t;
                return;
            }
        }
        // The list starts below x and ends above it, so some neighbouring pair brackets x unless a
        // threshold is NaN.
        w[n - 1] = 1;
        return;
    }
    // Freeform 2-D: gradient bands. Each child's weight is the least of its "influence" against every
    // other child; weights are then normalised.
    const Vector2 p(At(params, state.paramX).f, At(params, state.paramY).f);
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float wi = 1;
        const Vector2 pi = kids[i].position;
        for (std::size_t j = 0; j < n && wi > 0; ++j) {
            if (j == i) continue;
            const Vector2 pij = kids[j].position - pi;
            const float d = Vector2::Dot(pij, pij);
            // Two children at the same position have no direction between them, and dividing by d
            // would fail.
            if (d <= 0) continue;
            // Influence falls from 1 at the child's own position to 0 at the other's. For children
            // at (0, 0) and (4, 0) with p = (1, 0), the first gets 1 - 4/16 = 0.75 and the second
            // 1 - 12/16 = 0.25.
            wi = std::min(wi, 1.f - Vector2::Dot(p - pi, pij) / d);
        }
        w[i] = std::max(wi, 0.f);
        sum += w[i];
    }
    if (sum > 1e-6f) {
        for (float& wi : w) wi /= sum;
        return;
    }
    // With next to no influence to normalise, the nearest child plays alone, so the weights still
    // add up to 1.
    std::size_t best = 0;
    float bestD = Mathf::Infinity;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = p - kids[i].position;
        const float dd = Vector2::Dot(d, d);
        if (dd < bestD) bestD = dd, best = i;
    }
    w[best] = 1;
}

float MotionLength(const Layer& layer, const State& state, std::span<const float> weights) {
    const auto kids = Run(layer.children, state.firstChild, state.childCount);
    const auto w = Run(weights, 0, state.childCount);
    float len = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) len += w[i] * kids[i].clip->length;
    // A state with no children or only zero-length clips counts as length 1, so the result is
    // never zero.
    return len > 1e-6f ? len : 1.f;
}

float SpeedMultiplier(const State& state, std::span<const ParamValue> params) {
    return state.speedParam >= 0 ? At(params, state.speedParam).f : 1.f;
}

bool IsMirrored(const State& state, std::span<const ParamValue> params) {
    // The parameter flips the state's own setting: a state marked as mirrored plays unmirrored
    // while the parameter is true.
    return state.mirror != (state.mirrorParam >= 0 && At(params, state.mirrorParam).b);
}

BonePose ClipBonePose(const PlayingClip& clip, HumanBodyBones bone, float u, const RestPose& rest) {
    // Mirroring takes two steps: read the opposite side's bone here, then reflect its pose below.
    // A missing pose falls back to the opposite bone's rest, so that the reflection brings it to
    // the right side.
    const HumanBodyBones source = clip.mirror ? MirrorBone(bone) : bone;
    BonePose pose;
    if (const ClipPose* p = clip.child->clip->FindPose(source)) {
        pose.position = p->position.Evaluate(u);
        pose.rotation =
            p->rotation.empty() ? Quaternion::identity : Quaternion::Euler(p->rotation.Evaluate(u));
    } else {
        pose = At(rest, source);
    }
    if (clip.mirror) {
        pose.position = MirrorV(pose.position);
        pose.rotation = MirrorQ(pose.rotation);
    }
    return pose;
}

BonePose LayeredPose(const AnimatorController& controller, std::span<const LayerPlayback> layers,
                     std::span<const PlayingClip> clips, HumanBodyBones bone, const RestPose& rest) {
    BonePose pose = At(rest, bone);
    const std::uint32_t bit = MaskBit(BodyPartOf(bone));
    for (int li = 0; li < controller.layerCount(); ++li) {
        const LayerPlayback& l = At(layers, li);
        const float lw = LayerWeight(li, l);
        if (l.entryCount == 0 || lw <= 0.f || !(controller.layer(li).mask & bit)) continue;
        Vector3 position;
        RotAccum rotation;
        for (const PlayingClip& clip : LayerClips(clips, l)) {
            const BonePose p = ClipBonePose(clip, bone, clip.u, rest);
            // The sum is not divided by the total weight, so a layer's clip weights have to add up
            // to 1 or the position is scaled.
            position += p.position * clip.weight;
            rotation.Add(p.rotation, clip.weight);
        }
        // Each layer blends over the result so far, so layer order matters: a later layer at
        // weight 1 hides the earlier ones for the bones in its mask.
        pose.position = Vector3::Lerp(pose.position, position, lw);
        pose.rotation = Quaternion::Lerp(pose.rotation, rotation.Get(), lw);
    }
    return pose;
}

void CurveDriver::Allocate(const AnimatorController* controller) {
    // A null controller leaves the buffers empty.
    const std::size_t n = controller ? static_cast<std::size_t>(controller->drivenCount()) : 0u;
    driveValue_.assign(n, 0.f);
    layerValue_.assign(n, 0.f);
    driveHas_.assign(n, 0);
    layerHas_.assign(n, 0);
}

void CurveDriver::Drive(const AnimatorController& controller, std::span<const LayerPlayback> layers,
                        std::span<const PlayingClip> clips, std::span<ParamValue> params) {
    const int slots = controller.drivenCount();
    if (slots == 0) return;
    std::fill(driveHas_.begin(), driveHas_.end(), 0);
    // Starting from the parameter's present value gives an upper layer something to blend from
    // when no lower layer drives the slot.
    for (int s = 0; s < slots; ++s) At(driveValue_, s) = At(params, controller.drivenParam(s)).f;
    for (int li = 0; li < controller.layerCount(); ++li) {
        const LayerPlayback& l = At(layers, li);
        const float lw = LayerWeight(li, l);
        if (l.entryCount == 0 || lw <= 0.f) continue;
        std::fill(layerHas_.begin(), layerHas_.end(), 0);
        std::fill(layerValue_.begin(), layerValue_.end(), 0.f);
        for (const PlayingClip& clip : LayerClips(clips, l)) {
            for (int s = 0; s < slots; ++s) {
                const int curve = controller.clipCurve(clip.child->clipIndex, s);
                float v;
                if (curve >= 0) {
                    v = At(clip.child->clip->curves(), curve).second.Evaluate(clip.u);
                    At(layerHas_, s) = 1;
                } else {
                    // A clip without the curve adds the parameter's default. With a default of 0,
                    // a curve at 1 on a clip of weight 0.6 gives 0.6, so the value fades along
                    // with the clip.
                    v = controller.parameter(controller.drivenParam(s)).defaultFloat;
                }
                At(layerValue_, s) += clip.weight * v;
            }
        }
        for (int s = 0; s < slots; ++s) {
            // If none of the layer's clips has the curve, the sum is only defaults and must not
            // overwrite what lower layers gave.
            if (!At(layerHas_, s)) continue;
            float& out = At(driveValue_, s);
            // The bottom layer replaces the starting value outright; later ones blend by their
            // weight, so 2 under 4 at weight 0.5 gives 3.
            out = li == 0 ? At(layerValue_, s) : Mathf::Lerp(out, At(layerValue_, s), lw);
            At(driveHas_, s) = 1;
        }
    }
    // Slots that no layer drove are not written, so those parameters keep the value they had.
    for (int s = 0; s < slots; ++s) {
        if (At(driveHas_, s)) At(params, controller.drivenParam(s)).f = At(driveValue_, s);
    }
}

}  // namespace vl::anim::detail
