#pragma once
// Internal to engine/anim: the clip events a step passes over, the IK pass's goals, and the avatar's
// bones with the animated pose of each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/detail/Index.h"
#include "engine/anim/detail/Playback.h"
#include "engine/anim/detail/Pose.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vl::anim::detail {

struct PendingEvent {
    const ClipEvent* event;
    const PlayingClip* clip;
};

// The events whose times this step's playing clips passed, in clip order, then in time order.
struct EventQueue {
    std::vector<PendingEvent> pending;

    // Only forward time fires, on layers of weight above 0: once per loop, and at the very start of a
    // state in the step it is entered.
    void Collect(std::span<const LayerPlayback> layers, std::span<const PlayingClip> clips);
};

struct IKGoal {
    Vector3 pos;
    Quaternion rot;
    float posWeight = 0, rotWeight = 0;
    bool posSet = false, rotSet = false;
    Vector3 finalPos;  // the animated pose blended toward the goal, after the pass
    Quaternion finalRot;
};

struct IKGoals {
    std::array<IKGoal, kIKGoalCount> goals{};
    bool inPass = false;
    bool done = false;  // the final poses are from an evaluation

    // A goal value outside the enum counts as the nearest goal.
    static int Index(AvatarIKGoal goal) { return std::clamp(static_cast<int>(goal), 0, kIKGoalCount - 1); }
    IKGoal& operator[](AvatarIKGoal goal) { return At(goals, Index(goal)); }
    const IKGoal& operator[](AvatarIKGoal goal) const { return At(goals, Index(goal)); }
    static HumanBodyBones Bone(AvatarIKGoal goal) { return At(kLimbs, Index(goal)).bone; }

    // Every goal starts the pass unset, with weights 0.
    void BeginPass();
};

// The avatar's bones bound to transforms under the animator's object, their rest poses, and the
// animated pose of each bone, worked out at most once per evaluation.
struct Skeleton {
    bool stale = true;  // bind again before the next use
    std::array<Ref<Transform>, kHumanBoneCount> transforms;
    RestPose rest{};
    std::array<BonePose, kHumanBoneCount> cache{};
    std::array<std::uint32_t, kHumanBoneCount> stamp{};
    std::uint32_t evalStamp = 1;  // a cached pose is current while its stamp equals this

    void Invalidate() { ++evalStamp; }
};

}  // namespace vl::anim::detail
