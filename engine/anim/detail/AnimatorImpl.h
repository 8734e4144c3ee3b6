#pragma once
// Internal to engine/anim: everything an Animator keeps between evaluations, and the evaluation that
// puts the parts together. The parts live in their own files: StateMachine (states, transitions,
// parameters), Pose (blend weights, layered poses, curve-driven parameters), RootMotion (root motion
// and target matching), EventsAndIK (clip events, IK goals, bones).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/detail/EventsAndIK.h"
#include "engine/anim/detail/Pose.h"
#include "engine/anim/detail/RootMotion.h"
#include "engine/anim/detail/StateMachine.h"

namespace vl::anim::detail {

struct AnimatorImpl {
    explicit AnimatorImpl(Animator* a) : owner(a) {}

    Animator* owner;
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const Avatar> avatar;
    StateMachine machine;
    CurveDriver curves;
    RootMotion root;
    EventQueue events;
    IKGoals ik;
    Skeleton skeleton;
    std::vector<int> logged;  // hashes of the names already logged
    bool everDisabled = false;

    // --- Animator.cpp: set-up, warnings and the whole evaluation.
    void SetController(std::shared_ptr<const AnimatorController> c);
    // The controller from the start: default states and parameter values, no transition, no target
    // matching, no root motion, IK goals cleared.
    void ResetState();
    void Evaluate(float dt);
    bool FirstTime(int hash);  // true once per hash: whether to log
    std::string Where() const;
    void Warn(int hash, const std::string& message);

    // --- EventsAndIK.cpp: events, IK and bones.
    // Sends the collected events to the object's receivers; stops if the animator is destroyed.
    void DispatchEvents(const Ref<Animator>& self);
    void BindBones();
    // The animated pose of a bone relative to the object (cached per evaluation), and in world space.
    BonePose LocalPose(HumanBodyBones bone);
    BonePose WorldPose(HumanBodyBones bone);
    // Each goal's final pose: the animated pose blended toward what the pass set.
    void FinishIK();
    // Writes every bound bone: the IK limbs at their final poses, the others at their animated ones.
    void WriteBones();
};

}  // namespace vl::anim::detail
