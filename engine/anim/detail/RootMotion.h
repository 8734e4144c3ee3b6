#pragma once
// Internal to engine/anim: the root motion of one evaluation, summed from the layers' playing clips,
// and target matching, which bends it so a body part lands on a target.
#include <span>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Playback.h"
#include "engine/anim/detail/Pose.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl::anim::detail {

// A change of the root pose, in the frame of the pose it starts from.
struct Delta {
    Vector3 pos;
    Quaternion rot;
};

// The root's motion while the clip plays from state time a to b, across as many loops as that spans
// (at most 16 whole loops are added: more in one step only happens after a stall).
Delta ClipDelta(const AnimationClip& clip, double a, double b);

// A MatchTarget request on layer 0's current state.
struct TargetMatch {
    bool active = false;
    bool complete = false;  // InterruptMatchTarget(true): land at the next evaluation
    Vector3 position;
    Quaternion rotation;
    AvatarTarget part = AvatarTarget::Root;
    MatchTargetWeightMask mask;
    float start = 0, end = 1;  // normalised times within the loop it was asked in
    int state = -1;
    double base = 0;  // the loop the match was asked in

    // Starts matching on the layer's current state (`loop`: whether that state loops). Refused while
    // the layer is in transition or has no state, past the end time, or with the end before the start.
    void Start(const LayerPlayback& layer, bool loop, const Vector3& targetPosition,
               const Quaternion& targetRotation, AvatarTarget bodyPart, const MatchTargetWeightMask& weights,
               float startTime, float endTime);
};

struct RootMotion {
    Vector3 deltaPosition;     // world space
    Quaternion deltaRotation;  // in the object's frame
    float lastDt = 0;          // the evaluation's time step, for velocity
    TargetMatch match;

    void Clear() {
        deltaPosition = Vector3::zero;
        deltaRotation = Quaternion::identity;
    }
    // The step's root motion from the object's pose: every layer whose mask holds the root overrides
    // the layers below by its weight; then target matching bends it.
    void Evaluate(const AnimatorController& controller, std::span<const LayerPlayback> layers,
                  std::span<const PlayingClip> clips, const Vector3& objectPosition,
                  const Quaternion& objectRotation, const RestPose& rest);

private:
    void MatchStep(std::span<const LayerPlayback> layers, std::span<const PlayingClip> clips,
                   const RestPose& restPose, Vector3& rootPos, Quaternion& rootRot);
};

}  // namespace vl::anim::detail
