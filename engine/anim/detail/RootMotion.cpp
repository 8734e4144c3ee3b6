/*
 * Works out how the object's root moves in one evaluation and bends that motion towards a
 * requested target. Evaluate gathers each layer's clip motion over the step, blends the layers
 * from the base upwards, applies the result to the object's pose, lets MatchStep correct that
 * pose, and only then turns it back into deltas. Motion travels as Delta values, each in the frame
 * of its own starting pose, so successive pieces are chained with Compose, not added. A match set
 * up by TargetMatch::Start lives on across evaluations until it lands or layer 0 leaves the
 * matched state.
 */
#include "engine/anim/detail/RootMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/detail/Index.h"
#include "engine/math/Mathf.h"

namespace vl::anim::detail {

namespace {

// b is measured in the frame where a ends, so a's rotation turns b's offset as well. The order
// matters: swapping the two gives a different path as soon as either one turns.
Delta Compose(const Delta& a, const Delta& b) { return {a.pos + a.rot * b.pos, a.rot * b.rot}; }

// Undoing the rotation at u0 frees the result from where the root stood and faced there, so pieces
// from different parts of a clip can be chained. u1 may lie before u0, which gives the motion of
// playing backwards.
Delta Segment(const AnimationClip& c, float u0, float u1) {
    Vector3 p0, p1;
    Quaternion q0, q1;
    c.SampleRoot(u0, p0, q0);
    c.SampleRoot(u1, p1, q1);
    const Quaternion inv = Quaternion::Inverse(q0);
    return {inv * (p1 - p0), inv * q1};
}

// The root motion of a layer's clips from their previous time to now, or (toEnd) from now to `endFor`,
// only the current state's when `curOnly` (their positions then averaged by weight).
Delta LayerDelta(std::span<const PlayingClip> clips, const LayerPlayback& l, bool curOnly, double endFor,
                 bool toEnd) {
    Vector3 pos;
    RotAccum rot;
    float total = 0;
    for (const PlayingClip& clip : LayerClips(clips, l, curOnly)) {
        Delta d = ClipDelta(*clip.child->clip, toEnd ? clip.now : clip.prev, toEnd ? endFor : clip.now);
        if (clip.mirror) d = {MirrorV(d.pos), MirrorQ(d.rot)};
        // No division is needed for the full list: during a fade the current state's clips carry 1
        // - p of the weight and the next state's carry p.
        pos += d.pos * clip.weight;
        rot.Add(d.rot, clip.weight);
        total += clip.weight;
    }
    // One state's clips alone can weigh less than 1 in total, so the sum is scaled back to an
    // average. The rotation needs no such step, as RotAccum normalises.
    if (curOnly && total > 1e-6f) pos = pos / total;
    return {pos, rot.Get()};
}

}  // namespace

Delta ClipDelta(const AnimationClip& c, double a, double b) {
    if (!c.hasRootMotion() || a == b) return {};
    if (!c.loop) {
        const float ua = ClipTime(a, false), ub = ClipTime(b, false);
        return ua == ub ? Delta{} : Segment(c, ua, ub);
    }
    const double fa = std::floor(a), fb = std::floor(b);
    // Whole loops are subtracted in double before narrowing to float, so the fraction stays
    // precise after many loops.
    if (fa == fb) return Segment(c, static_cast<float>(a - fa), static_cast<float>(b - fa));
    if (b > a) {
        // Forwards over a loop end: from 0.75 to 2.25 this takes 0.75 to 1, then one full loop (2
        // - 0 - 1), then 0 to 0.25.
        Delta d = Segment(c, static_cast<float>(a - fa), 1.f);
        const double loops = fb - fa - 1.0;  // NaN when both ends are infinite
        // A NaN fails the comparison and gives 0, and the cap comes before the cast so that a huge
        // count cannot overflow int.
        const int full = loops > 0.0 ? static_cast<int>(std::min(loops, 16.0)) : 0;
        if (full > 0) {
            const Delta loop = Segment(c, 0.f, 1.f);
            for (int k = 0; k < full; ++k) d = Compose(d, loop);
        }
        return Compose(d, Segment(c, 0.f, static_cast<float>(b - fb)));
    }
    // Backwards, each piece runs in reverse: from 2.25 to 0.75 this takes 0.25 to 0, one full loop
    // from 1 to 0, then 1 to 0.75.
    Delta d = Segment(c, static_cast<float>(a - fa), 0.f);
    const double loops = fa - fb - 1.0;  // NaN when both ends are infinite
    const int full = loops > 0.0 ? static_cast<int>(std::min(loops, 16.0)) : 0;
    if (full > 0) {
        const Delta loop = Segment(c, 1.f, 0.f);
        for (int k = 0; k < full; ++k) d = Compose(d, loop);
    }
    return Compose(d, Segment(c, 1.f, static_cast<float>(b - fb)));
}

void TargetMatch::Start(const LayerPlayback& layer, bool loop, const Vector3& targetPosition,
                        const Quaternion& targetRotation, AvatarTarget bodyPart,
                        const MatchTargetWeightMask& weights, float startTime, float endTime) {
    if (layer.inTransition || layer.cur < 0) return;
    // The start and end times count within the present loop: at state time 3.4 a looping state
    // gives base 3 and an in-loop time of 0.4.
    const double loopBase = loop ? std::floor(layer.curTime) : 0.0;
    if (layer.curTime - loopBase >= endTime || endTime < startTime) return;
    // A refused request has returned before this point without changing a field, so a match
    // already running carries on.
    active = true;
    complete = false;
    position = targetPosition;
    rotation = targetRotation;
    part = bodyPart;
    mask = weights;
    start = startTime;
    end = endTime;
    state = layer.cur;
    base = loopBase;
}

void RootMotion::Evaluate(const AnimatorController& controller, std::span<const LayerPlayback> layers,
                          std::span<const PlayingClip> clips, const Vector3& objectPosition,
                          const Quaternion& objectRotation, const RestPose& rest) {
    Delta total;
    for (int li = 0; li < controller.layerCount(); ++li) {
        const LayerPlayback& l = At(layers, li);
        const float lw = LayerWeight(li, l);
        if (l.entryCount == 0 || lw <= 0.f ||
            !(controller.layer(li).mask & MaskBit(AvatarMaskBodyPart::Root)))
            continue;
        const Delta d = LayerDelta(clips, l, false, 0, false);
        if (li == 0) {
            total = d;
        } else {
            // lw is how far the result moves from the layers below towards this layer: at 0.25 it
            // keeps three quarters of theirs.
            total.pos = Vector3::Lerp(total.pos, d.pos, lw);
            total.rot = Quaternion::Lerp(total.rot, d.rot, lw);
        }
    }
    Vector3 rootPos = objectPosition + objectRotation * total.pos;
    Quaternion rootRot = objectRotation * total.rot;
    MatchStep(layers, clips, rest, rootPos, rootRot);
    deltaPosition = rootPos - objectPosition;
    deltaRotation = Quaternion::Normalize(Quaternion::Inverse(objectRotation) * rootRot);
}

// Bends this step's root motion so that the matched body part lands on its target at the end time.
void RootMotion::MatchStep(std::span<const LayerPlayback> layers, std::span<const PlayingClip> clips,
                           const RestPose& restPose, Vector3& rootPos, Quaternion& rootRot) {
    if (!match.active) return;
    if (layers.empty()) {
        match.active = false;
        return;
    }
    const LayerPlayback& l = layers.front();
    // The match belongs to one state, so a fade or a switch to another state drops it for good.
    if (l.inTransition || l.cur != match.state) {
        match.active = false;
        return;
    }
    const double t1 = l.curTime - match.base, t0 = l.curPrev - match.base;
    if (!match.complete && t1 < match.start) return;
    float f = 1.f;
    if (!match.complete && t1 < match.end) {
        // f is the share of the remaining error to remove now. With end 0.6 and steps of 0.1 from
        // 0.3 it is 1/3, then 1/2, then 1, which spreads the correction evenly and leaves none at
        // the end.
        const double from = std::max(t0, static_cast<double>(match.start));
        const double span = match.end - from;
        f = span > 1e-9 ? static_cast<float>(std::clamp((t1 - from) / span, 0.0, 1.0)) : 1.f;
    }
    const double endTime = match.base + match.end;
    // The motion the clips will still add between now and the end time. The max keeps this from
    // running backwards when the step has already passed the end.
    const Delta rest = LayerDelta(clips, l, true, std::max(endTime, l.curTime), true);

    // The part's pose relative to the root at the end time.
    BonePose part;
    // For the root itself, part keeps its default pose and the prediction is of the root alone.
    if (match.part != AvatarTarget::Root) {
        const HumanBodyBones bone = TargetBone(match.part);
        Vector3 sum;
        RotAccum rot;
        float total = 0;
        for (const PlayingClip& clip : LayerClips(clips, l, true)) {
            const BonePose p = ClipBonePose(
                clip, bone, ClipTime(std::max(endTime, l.curTime), clip.child->clip->loop), restPose);
            sum += p.position * clip.weight;
            rot.Add(p.rotation, clip.weight);
            total += clip.weight;
        }
        part = total > 1e-6f ? BonePose{sum / total, rot.Get()} : At(restPose, bone);
    }
    // Predicts where the part will be in the world at the end time if the root has rotation rr now
    // and the clips play on unaltered.
    auto predict = [&](const Quaternion& rr, Vector3& wp, Quaternion& wq) {
        const Quaternion endRot = rr * rest.rot;
        wp = rootPos + rr * rest.pos + endRot * part.position;
        wq = endRot * part.rotation;
    };
    Vector3 wp;
    Quaternion wq;
    predict(rootRot, wp, wq);
    const float rw = Mathf::Clamp01(match.mask.rotationWeight) * f;
    if (rw > 0.f) {
        const Quaternion err = match.rotation * Quaternion::Inverse(wq);
        // Rotation is corrected first because turning the root also swings the part to another
        // place. The position error is therefore measured after a second prediction.
        rootRot = Quaternion::Normalize(Quaternion::Slerp(Quaternion::identity, err, rw) * rootRot);
        predict(rootRot, wp, wq);
    }
    Vector3 e = match.position - wp;
    const Vector3& m = match.mask.positionXYZWeight;
    // Weights apply per world axis, so a y weight of 0 leaves the height to the animation.
    e = Vector3(e.x * Mathf::Clamp01(m.x), e.y * Mathf::Clamp01(m.y), e.z * Mathf::Clamp01(m.z));
    rootPos += e * f;
    if (f >= 1.f) match.active = false;
}

}  // namespace vl::anim::detail
