/*
 * Gathers the clip events a step passes and sends them to the object's components, and turns
 * layered animation and IK goals into transform poses. Collect's entries point into the playing
 * clip list, so that list has to stay as it is until DispatchEvents has sent them. LocalPose
 * caches a bone's pose for one evaluation, and WorldPose places it in the world for both FinishIK
 * and WriteBones. FinishIK has to run before WriteBones, which takes the limb bones from the
 * goals' final poses.
 */
#include "engine/anim/detail/EventsAndIK.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/detail/AnimatorImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vl::anim::detail {

// ---------------------------------------------------------------- events
void EventQueue::Collect(std::span<const LayerPlayback> layers, std::span<const PlayingClip> clips) {
    pending.clear();
    for (const PlayingClip& pc : clips) {
        if (LayerWeight(pc.layer, At(layers, pc.layer)) <= 0.f) continue;
        const AnimationClip& clip = *pc.child->clip;
        if (clip.events().empty() || pc.now < pc.prev) continue;
        if (!clip.loop) {
            // Both ends are clamped, so a clip held past its end stops firing. A step from 0.9 to
            // 1.2 tests 0.9 to 1 and fires an event at 1; the next step has a = b = 1 and fires
            // nothing.
            const double a = std::clamp(pc.prev, 0.0, 1.0), b = std::clamp(pc.now, 0.0, 1.0);
            for (const ClipEvent& ev : clip.events()) {
                // The start is excluded and the end included, so an event exactly where two steps
                // meet fires once. A fresh state has no earlier step to cover its start, so there
                // the start counts too.
                if ((ev.time > a || (pc.fresh && ev.time >= a)) && ev.time <= b)
                    pending.push_back({&ev, &pc});
            }
            continue;
        }
        // At most 17 loops' events in one step, counted in whole numbers: past 2^53 adding 1 to a time
        // changes nothing, and a huge speed gets there in a frame or two.
        const double first = std::floor(pc.prev);
        const double span = std::floor(pc.now) - first;
        // From 0.8 to 2.1, first is 0 and loops is 2, so an event at 0.5 is tried at 0.5, 1.5 and
        // 2.5 and fires only at 1.5. A NaN span fails the comparison and gives 0 instead of
        // reaching the cast.
        const int loops = span >= 0.0 ? static_cast<int>(std::min(span, 16.0)) : 0;
        for (int n = 0; n <= loops; ++n) {
            const double k = first + n;
            for (const ClipEvent& ev : clip.events()) {
                const double at = k + ev.time;
                if ((at > pc.prev || (pc.fresh && at >= pc.prev)) && at <= pc.now)
                    pending.push_back({&ev, &pc});
            }
        }
    }
}

void AnimatorImpl::DispatchEvents(const Ref<Animator>& self) {
    // A receiver may destroy the animator, so `self` is tested again before each event touches
    // `owner`.
    for (std::size_t i = 0; i < events.pending.size() && self; ++i) {
        const PendingEvent pe = events.pending[i];
        GameObject* go = owner->gameObject();
        bool receiver = false;
        for (const auto& c : go->components()) {
            if (c->HasReceiver(pe.event->functionName)) receiver = true;
        }
        if (!receiver) {
            // Salted so a function name does not share its once-only slot with a state or parameter name.
            if (FirstTime(StringToHash(pe.event->functionName) ^ 0x5bd1e995))
                LogErrorFormat(owner, "{}: animation event \"{}\" of clip \"{}\" has no receiver", Where(),
                               pe.event->functionName, pe.clip->child->clip->name);
            continue;
        }
        AnimationEvent ev;
        ev.time = pe.event->time;
        ev.functionName = pe.event->functionName;
        ev.floatParameter = pe.event->floatParameter;
        ev.intParameter = pe.event->intParameter;
        ev.stringParameter = pe.event->stringParameter;
        const LayerPlayback& l = At(machine.layers, pe.clip->layer);
        // The state info carries the state's time at the end of the step, while `ev.time` is the
        // event's own place in the clip.
        ev.animatorStateInfo = machine.Info(pe.clip->layer, pe.clip->isNext ? l.next : l.cur, pe.clip->now);
        ev.animatorClipInfo = {pe.clip->child->clip, pe.clip->weight};
        go->SendMessage(ev.functionName, MessageArg(ev));
    }
    events.pending.clear();
}

// ---------------------------------------------------------------- IK and bones
void IKGoals::BeginPass() {
    // The goal's position and rotation keep their old values, which FinishIK ignores until the
    // matching flag is set again.
    for (IKGoal& g : goals) {
        g.posSet = g.rotSet = false;
        g.posWeight = g.rotWeight = 0;
    }
}

void AnimatorImpl::BindBones() {
    skeleton.stale = false;
    Transform* object = owner->transform();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        Ref<Transform>& bound = At(skeleton.transforms, bone);
        BonePose& rest = At(skeleton.rest, bone);
        // Cleared first, so a bone that is no longer mapped or found does not hold on to its
        // former transform.
        bound.reset();
        rest = {Vector3::zero, Quaternion::identity};
        if (!avatar) continue;
        const Avatar::Bone& b = avatar->bone(bone);
        if (!b.mapped) continue;
        rest = {b.restPosition, b.restRotation};
        Transform* t = object ? object->Find(b.path) : nullptr;
        if (!t) {
            if (owner->logWarnings)
                LogWarningFormat(owner, "{}: avatar \"{}\" maps {} to \"{}\", which is not under the object",
                                 Where(), avatar->name, HumanBoneName(bone), b.path);
            continue;
        }
        bound = Ref<Transform>(t);
        // The rest pose is read from where the transform stands now, relative to the object and
        // not to the parent bone. Binding after a pose was written therefore captures that pose.
        rest = {object->InverseTransformPoint(t->position()),
                Quaternion::Inverse(object->rotation()) * t->rotation()};
    }
    // Cached poses may be built on the old rest poses, so they have to be worked out again.
    skeleton.Invalidate();
}

BonePose AnimatorImpl::LocalPose(HumanBodyBones bone) {
    const std::size_t b = CheckedIndex(bone, kHumanBoneCount);
    // Stamps start at 0 and `evalStamp` at 1, so no bone counts as cached before its first use.
    if (skeleton.stamp[b] == skeleton.evalStamp) return skeleton.cache[b];
    // Before a controller is set (or after it is taken away) every bone rests.
    const BonePose pose = controller
                              ? LayeredPose(*controller, machine.layers, machine.clips, bone, skeleton.rest)
                              : skeleton.rest[b];
    skeleton.cache[b] = pose;
    skeleton.stamp[b] = skeleton.evalStamp;
    return pose;
}

BonePose AnimatorImpl::WorldPose(HumanBodyBones bone) {
    const BonePose local = LocalPose(bone);
    Transform* t = owner->transform();
    return {t->TransformPoint(local.position), t->rotation() * local.rotation};
}

void AnimatorImpl::FinishIK() {
    for (const Limb& limb : kLimbs) {
        IKGoal& g = ik[limb.goal];
        const BonePose animated = WorldPose(limb.bone);
        // A position weight of 0.25 puts the limb a quarter of the way from its animated place to
        // the goal. Unset goals still get a final pose, because WriteBones reads it for each bound
        // limb bone.
        g.finalPos = g.posSet ? Vector3::Lerp(animated.position, g.pos, g.posWeight) : animated.position;
        g.finalRot = g.rotSet ? Quaternion::Slerp(animated.rotation, g.rot, g.rotWeight) : animated.rotation;
    }
}

void AnimatorImpl::WriteBones() {
    if (!avatar) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        Transform* t = At(skeleton.transforms, bone).get();
        if (!t) continue;
        if (const Limb* limb = LimbOfBone(bone)) {
            const IKGoal& g = ik[limb->goal];
            t->SetPositionAndRotation(g.finalPos, g.finalRot);
        } else {
            // The pose comes from the clips and the object, not from the parent bone's transform,
            // so bones already written do not change it.
            const BonePose p = WorldPose(bone);
            t->SetPositionAndRotation(p.position, p.rotation);
        }
    }
}

}  // namespace vl::anim::detail
