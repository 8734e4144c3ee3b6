/*
 * Runs the layers' state machines and turns them into the list of weighted clips that the pose and
 * root motion are built from. For each layer, a step advances the state times, then either carries
 * on a running fade or looks for a transition to take, and finally records the clips of the states
 * still playing. Scripted switches only change the layer's playback; the next step lists their
 * clips. Parameters are shared by the layers, and one scratch weight buffer is refilled for each
 * state, so its values must be used before another state is measured. Allocate has to come first.
 */
#include "engine/anim/detail/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/Index.h"
#include "engine/anim/detail/Pose.h"

namespace vl::anim::detail {

namespace {

// Exit time reached between prev and now. Below 1 on a looping state it comes round every loop.
bool ExitReached(const Transition& t, const State& s, double prev, double now) {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    // Counts the exit points passed by each time and fires when the count grows. With exit time
    // 0.75, going from 1.6 to 1.8 raises it from 0 to 1; landing exactly on the point fires once,
    // not again on the next step.
    if (s.loop && e < 1.0) return std::floor(now - e) > std::floor(prev - e);
    // Otherwise the exit time is a threshold that stays reached, so the transition can still be
    // taken later, once its conditions hold.
    return now >= e;
}

}  // namespace

void StateMachine::Allocate(const AnimatorController* c) {
    // Only the pointer is kept, and the recorded clips point into the controller's children and
    // states, so it must outlive their use.
    controller = c;
    params.assign(c ? static_cast<std::size_t>(c->parameterCount()) : 0u, ParamValue{});
    layers.assign(c ? static_cast<std::size_t>(c->layerCount()) : 0u, LayerPlayback{});
    const std::size_t maxKids = c ? static_cast<std::size_t>(c->maxChildren()) : 1u;
    clips.clear();
    // A layer plays at most two states at once.
    clips.reserve(layers.size() * 2 * maxKids);
    weights.assign(maxKids, 0.f);
    Reset();
}

void StateMachine::Reset() {
    if (!controller) return;
    for (int i = 0; i < controller->parameterCount(); ++i) {
        const Param& p = controller->parameter(i);
        ParamValue& v = At(params, i);
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        v.velocity = 0;
    }
    for (int i = 0; i < controller->layerCount(); ++i) {
        const Layer& cl = controller->layer(i);
        LayerPlayback& l = At(layers, i);
        // Starting from a new LayerPlayback drops the times, any fade and a layer weight changed
        // at run time.
        l = LayerPlayback{};
        l.weight = cl.weight;
        l.cur = cl.defaultState;
    }
    clips.clear();
}

void StateMachine::Step(float dt) {
    // Layers remember their clips as offsets into this list, so it is emptied once, before the
    // first layer records. Layers run in index order, which also decides who sees a trigger first.
    clips.clear();
    for (int li = 0; li < controller->layerCount(); ++li) StepLayer(li, dt);
}

// ---------------------------------------------------------------- scripted switches
void StateMachine::Play(int layer, int state, float normalizedTime) {
    LayerPlayback& l = At(layers, layer);
    double t = normalizedTime;
    // Must be worked out before l.cur is overwritten. During a fade the time restarts at 0 even if
    // the state is one of the two playing.
    if (std::isinf(normalizedTime) && normalizedTime < 0)
        t = l.cur == state && !l.inTransition ? l.curTime : 0.0;
    l.cur = state;
    // Setting both times alike keeps the jump from counting as time played.
    l.curTime = l.curPrev = t;
    l.curFresh = true;
    l.inTransition = false;
    l.next = -1;
}

void StateMachine::CrossFade(int layer, int state, float duration, bool fixed, float offset,
                             bool offsetInSeconds) {
    LayerPlayback& l = At(layers, layer);
    if (l.inTransition) {
        if (l.next == state) return;
        // Interrupted: whichever of the two states shows more goes on as the source.
        if (l.elapsed >= 0.5f * l.duration) {
            l.cur = l.next;
            l.curTime = l.nextTime;
            l.curPrev = l.nextPrev;
        }
        l.inTransition = false;
        l.next = -1;
    }
    // A layer without a state fades from the target itself, which gives the length lookup below a
    // valid index.
    if (l.cur < 0) l.cur = state;
    // A relative duration is scaled by the source's length, but an offset in seconds by the
    // target's: 0.5 s into a 2 s state starts it at 0.25.
    const float seconds = fixed ? duration : duration * StateSeconds(layer, l.cur);
    const double start = offsetInSeconds ? offset / StateSeconds(layer, state) : offset;
    Begin(l, state, std::max(seconds, 0.f), start, true, false);
}

// ---------------------------------------------------------------- lengths and infos
float StateMachine::StateSeconds(int layer, int state) {
    const Layer& cl = controller->layer(layer);
    const State& s = At(cl.states, state);
    BlendWeights(cl, s, params, weights);
    return MotionLength(cl, s, weights);
}

AnimatorStateInfo StateMachine::Info(int layer, int state, double time) {
    AnimatorStateInfo info;
    if (!controller || state < 0) return info;
    const Layer& cl = controller->layer(layer);
    const State& s = At(cl.states, state);
    info.fullPathHash = s.fullPathHash;
    info.pathHash = s.pathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    info.normalizedTime =
        static_cast<float>(std::clamp(time, -kFloatMax, kFloatMax));  // a double may pass it
    BlendWeights(cl, s, params, weights);
    const float len = MotionLength(cl, s, weights);
    // Reports the length at the state's own speed: a 3 s motion at speed 2 gives 1.5. The
    // parameter multiplier is reported separately and is not included. Speed 0 keeps the plain
    // length, avoiding a division by zero.
    info.length = s.speed != 0.f ? len / std::fabs(s.speed) : len;
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(s, params);
    info.loop = s.loop;
    return info;
}

// ---------------------------------------------------------------- transitions
bool StateMachine::ConditionsHold(const Layer& cl, const Transition& t) const {
    for (const Condition& c : Run(cl.conditions, t.firstCondition, t.conditionCount)) {
        const ParamValue& p = At(params, c.param);
        const auto type = controller->parameter(c.param).type;
        // Lets ordered comparisons work on ints and floats alike; both are strict, so a value
        // equal to the threshold fails.
        const float v = type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is tested on ints, with the threshold cut towards zero: 2.9 compares as
                // 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for a transition being taken, so a trigger stays set while other conditions or the
// exit time hold it back. Once cleared here, it is also unset for the layers stepped after this
// one.
void StateMachine::ConsumeTriggers(const Layer& cl, const Transition& t) {
    for (const Condition& c : Run(cl.conditions, t.firstCondition, t.conditionCount)) {
        if (controller->parameter(c.param).type == AnimatorControllerParameterType::Trigger)
            At(params, c.param).b = false;
    }
}

void StateMachine::Begin(LayerPlayback& l, int to, float durationSec, double offset, bool fromScript,
                         bool anyState) {
    // Zero or less switches at once. A fade therefore always has a positive duration, which
    // StepLayer relies on when dividing by it.
    if (durationSec <= 0.f) {
        l.cur = to;
        l.curTime = l.curPrev = offset;
        l.curFresh = true;
        l.inTransition = false;
        l.next = -1;
        return;
    }
    l.inTransition = true;
    l.next = to;
    l.nextTime = l.nextPrev = offset;
    l.nextFresh = true;
    l.duration = durationSec;
    l.elapsed = 0;
    l.fromScript = fromScript;
    l.anyState = anyState;
}

// Takes at most one transition per step: the any-state list goes before the state's own, and
// within a list the first that passes wins.
void StateMachine::TryTransitions(LayerPlayback& l, int layer) {
    const Layer& cl = controller->layer(layer);
    const State& s = At(cl.states, l.cur);
    auto consider = [&](const Transition& t, bool any) -> bool {
        if (any && t.to == l.cur && !t.canTransitionToSelf) return false;
        // Exit times are measured on the current state, for any-state transitions too.
        if (!ExitReached(t, s, l.curPrev, l.curTime) || !ConditionsHold(cl, t)) return false;
        ConsumeTriggers(cl, t);
        // The source length has to be read before Begin, which may replace l.cur.
        const float dur = t.fixedDuration ? t.duration : t.duration * StateSeconds(layer, l.cur);
        Begin(l, t.to, dur, t.offset, false, any);
        return true;
    };
    for (const Transition& t : Run(cl.transitions, cl.firstAnyState, cl.anyStateCount)) {
        if (consider(t, true)) return;
    }
    for (const Transition& t : Run(cl.transitions, s.firstTransition, s.transitionCount)) {
        if (consider(t, false)) return;
    }
}

// ---------------------------------------------------------------- stepping
void StateMachine::AdvanceState(int layer, int state, double& time, double& prev, float dt) {
    const Layer& cl = controller->layer(layer);
    const State& s = At(cl.states, state);
    BlendWeights(cl, s, params, weights);
    const float len = MotionLength(cl, s, weights);
    prev = time;
    // Time is in passes of the motion, not seconds: 0.1 s at speed 2 on a 4 s motion adds 0.05. A
    // negative speed runs it backwards.
    time += static_cast<double>(dt) * s.speed * SpeedMultiplier(s, params) / len;
}

void StateMachine::Record(int layer, int state, double prev, double now, float stateWeight, bool fresh,
                          bool isNext) {
    const Layer& cl = controller->layer(layer);
    const State& s = At(cl.states, state);
    BlendWeights(cl, s, params, weights);
    const bool mirror = IsMirrored(s, params);
    const auto kids = Run(cl.children, s.firstChild, s.childCount);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // A child at 0.25 in its blend, within a state at 0.5, counts 0.125. Children without
        // weight are left out of the list.
        const float w = weights[i] * stateWeight;
        if (w <= 0.f) continue;
        const MotionChild& c = kids[i];
        clips.push_back(
            PlayingClip{&c, prev, now, w, ClipTime(now, c.clip->loop), mirror, fresh, isNext, layer, &s});
    }
}

void StateMachine::StepLayer(int layer, float dt) {
    LayerPlayback& l = At(layers, layer);
    l.entryBegin = clips.size();
    l.entryCount = l.curEntryCount = 0;
    if (l.cur < 0) return;
    // Copies, because a fade ending in this step hands the target's flag to the current state.
    bool curFresh = l.curFresh, nextFresh = l.nextFresh;
    if (l.inTransition) {
        AdvanceState(layer, l.cur, l.curTime, l.curPrev, dt);
        AdvanceState(layer, l.next, l.nextTime, l.nextPrev, dt);
        // Counts the size of the step, so a fade also finishes when time runs backwards.
        l.elapsed += std::fabs(dt);
        // The target becomes the current state with its own times kept, so its playback continues
        // unbroken. Data transitions are not tested in this step, nor during a fade.
        if (l.elapsed >= l.duration) {
            l.cur = l.next;
            l.curTime = l.nextTime;
            l.curPrev = l.nextPrev;
            curFresh = nextFresh;
            l.inTransition = false;
            l.next = -1;
        }
    } else {
        // The state advances first, so exit times are tested against the span just played.
        AdvanceState(layer, l.cur, l.curTime, l.curPrev, dt);
        TryTransitions(l, layer);  // Begin marks whatever it enters as fresh
        curFresh = l.curFresh;
        nextFresh = l.nextFresh;
    }
    // A fade begun in this step has elapsed 0, so the source still has full weight; an instant
    // switch records the new state at full weight straight away.
    const float p = l.inTransition ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 0.f;
    Record(layer, l.cur, l.curPrev, l.curTime, 1.f - p, curFresh, false);
    // The current state's clips come first in the layer's run, so this count marks where the next
    // state's begin.
    l.curEntryCount = clips.size() - l.entryBegin;
    if (l.inTransition) Record(layer, l.next, l.nextPrev, l.nextTime, p, nextFresh, true);
    l.entryCount = clips.size() - l.entryBegin;
    // A state counts as fresh for one step only.
    l.curFresh = false;
    if (l.inTransition) l.nextFresh = false;
}

}  // namespace vl::anim::detail
