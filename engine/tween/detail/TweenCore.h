#pragma once
// The state behind the tween handles: settings, play state, the value moved, the callbacks and, for a
// sequence, its timeline. Cores live in the pool at stable addresses and are reused; a handle names
// one by address and generation.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/ValueAccess.h"

namespace vl::tween::detail {

// Normal: from the start to the end. Shake, Punch: around the start and back to it. Call: no value; a
// delayed call.
enum class Effect : std::uint8_t { Normal, Shake, Punch, Call };

// One entry of a sequence's timeline: a child tween, or a callback when child is null.
struct SeqItem {
    TweenCore* child = nullptr;
    float at = 0;  // seconds from the start of the timeline
    std::function<void()> callback;
};

struct TweenCore {
    // Pool bookkeeping.
    std::uint32_t gen = 1;        // a handle is current while it holds this generation
    bool alive = false;           // handed out by the pool
    bool killed = false;          // stale; back to the pool at the next update
    int activeIndex = -1;         // place on the update list; -1 once a sequence plays it
    TweenCore* parent = nullptr;  // that sequence
    std::uint32_t jumps = 0;      // Goto, Restart, Rewind and Complete calls on this root so far

    // Settings.
    bool isSequence = false;
    float duration = 0, delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot, period = 0;
    bool useCurve = false;
    AnimationCurve curve;
    bool unscaled = false, autoKill = true, relative = false, from = false, snapping = false, paused = false;
    float timeScale = 1;
    Ref<Object> target;
    bool hasTarget = false;  // a target was set, so losing it kills the tween
    std::int64_t id = 0;
    bool hasId = false;

    // Play state: `elapsed` is this tween's own clock, delay included.
    double elapsed = 0;
    bool started = false, complete = false;
    bool completing = false;  // inside CompleteNow: a Complete from the callbacks it runs does nothing
    int completedLoops = 0;
    double lastLocal = -1;  // as a child: the time its sequence last rendered it at

    // Value.
    ValueAccess value;
    ValueShape shape;  // of value, fixed when made
    Effect effect = Effect::Normal;
    RotateMode rotateMode = RotateMode::Fast;
    bool fixedStart = false;  // start values given, not read
    Floats start{}, endv{}, change{};
    // Shakes and punches.
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90, elasticity = 1;
    bool fadeOut = true;
    std::uint32_t seed = 0;

    std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;
    std::function<void()> call;  // a delayed call's function

    // Sequence.
    std::vector<SeqItem> items;
    float seqDuration = 0, lastAt = 0;  // lastAt: where the last thing added starts (Join)
    double seqLast = 0;                 // timeline position last rendered
    int seqLoop = 0;
    bool seqFresh = true;  // callbacks at the current position have not fired yet
    bool targetLost = false;
};

// The sequence at the top of c's family (c itself when it plays alone): the only one that can be
// controlled, and the one the update list holds.
inline TweenCore* Root(TweenCore* c) {
    while (c->parent) c = c->parent;
    return c;
}

// The one way between handles and cores.
struct TweenAccess {
    template <class H>
    static H Make(TweenCore* c) {
        H h;
        h.core_ = c;
        h.gen_ = c->gen;
        return h;
    }
    static TweenCore* Core(const Tween& t) { return t.Live(); }
};

}  // namespace vl::tween::detail
