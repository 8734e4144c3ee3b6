#pragma once
// Internal to engine/anim: what an animator's state machine keeps per parameter and per layer, and the
// clips its layers play in one evaluation, which the pose, root motion and events then read.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <stdexcept>

#include "engine/anim/AnimatorController.h"

namespace vl::anim::detail {

struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;      // bools and triggers
    float velocity = 0;  // damped SetFloat state
};

struct LayerPlayback {
    float weight = 1;
    int cur = -1;  // state index in the layer; -1 before the layer has one
    double curTime = 0, curPrev = 0;
    bool curFresh = true;  // entered this step: an event at its start time fires
    int next = -1;
    double nextTime = 0, nextPrev = 0;
    bool nextFresh = true;
    bool inTransition = false;
    bool fromScript = false;
    bool anyState = false;
    float duration = 0;  // seconds
    float elapsed = 0;
    // This evaluation's playing clips: [entryBegin, entryBegin + entryCount), the current state's first.
    std::size_t entryBegin = 0, entryCount = 0, curEntryCount = 0;
};

// One clip of a state playing in this evaluation.
struct PlayingClip {
    const MotionChild* child;
    double prev, now;  // the state's normalised time before and after the step
    float weight;      // child weight in its state times the state's transition weight
    float u;           // clip time 0..1 at `now`
    bool mirror;
    bool fresh;
    bool isNext;  // of the transition's destination
    int layer;
    const State* state;
};

// A layer's playing clips of this evaluation, or only those of its current state.
inline std::span<const PlayingClip> LayerClips(std::span<const PlayingClip> clips, const LayerPlayback& l,
                                               bool currentOnly = false) {
    const std::size_t count = currentOnly ? l.curEntryCount : l.entryCount;
    if (l.entryBegin + count > clips.size()) [[unlikely]] {
        throw std::out_of_range("a layer's playing clips run past this evaluation's list");
    }
    return clips.subspan(l.entryBegin, count);
}

// Clip time 0..1 of a state time: looping clips wrap, others hold their ends.
inline float ClipTime(double t, bool loop) {
    if (!loop) return static_cast<float>(std::clamp(t, 0.0, 1.0));
    return static_cast<float>(t - std::floor(t));
}

}  // namespace vl::anim::detail
