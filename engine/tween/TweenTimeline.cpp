// Play: a tween put at a time of its clock, the loop that time falls in, and a sequence's timeline.
#include <algorithm>
#include <cmath>

#include "engine/tween/detail/Timeline.h"
#include "engine/tween/detail/Values.h"

namespace vl::tween::detail {

int LoopsOf(const TweenCore* c) { return c->loops < 0 && c->parent ? 1 : c->loops; }

double FullDuration(const TweenCore* c) {
    const float d = c->isSequence ? c->seqDuration : c->duration;
    const int loops = LoopsOf(c);
    if (loops < 0) return INFINITY;
    return static_cast<double>(c->delay) + static_cast<double>(d) * loops;
}

namespace {

// Where a time after the delay falls in a run of loops: Restart plays each loop forward, Yoyo every
// other one backwards, Incremental forward and one change further on each time.
struct LoopPosition {
    int loop = 0;            // the loop being played, from 0
    double at = 0;           // seconds into it, counted forward
    bool backwards = false;  // a yoyo's odd loop: played from its end back to its start
    bool done = false;       // at or past the end of the last loop
    int increments = 0;      // whole changes an incremental tween has added by this loop

    // 0..1 through the loop in the direction of play; a zero duration counts as its end.
    float Progress(double duration) const {
        const float f = duration > 0 ? static_cast<float>(at / duration) : 1.f;
        return backwards ? 1.f - f : f;
    }
    // Seconds along a timeline of `duration` in the direction of play.
    double TimelineAt(double duration) const { return backwards ? duration - at : at; }
};

// `loops` -1: endless. A zero duration is at its end at once, in its last loop.
LoopPosition LoopAt(double local, double duration, int loops, LoopType type) {
    LoopPosition p;
    if (duration <= 0) {
        p.done = loops >= 0;
        p.loop = loops > 0 ? loops - 1 : 0;
    } else if (loops >= 0 && local >= duration * loops) {
        p.done = true;
        p.loop = loops - 1;
        p.at = duration;
    } else {
        p.loop = static_cast<int>(std::floor(local / duration));
        p.at = local - p.loop * duration;
    }
    p.backwards = type == LoopType::Yoyo && p.loop % 2 == 1;
    p.increments = type == LoopType::Incremental ? p.loop : 0;
    return p;
}

bool RenderSequence(TweenCore* s, double T);

bool RenderTween(TweenCore* c, double T) {
    if (T < c->delay) {
        if (!c->started) return true;
        // Rewound into the delay: back at the start.
        c->completedLoops = 0;
        c->complete = false;
        return Apply(c, Eased(c, 0.f), 0);
    }
    if (!c->started && (!Startup(c) || !Fire(c, c->onStart, "tween OnStart"))) return false;
    const int loops = LoopsOf(c);
    const LoopPosition p = LoopAt(T - c->delay, c->duration, loops, c->loopType);
    if (p.loop < c->completedLoops) c->completedLoops = p.loop;
    while (c->completedLoops < p.loop) {
        ++c->completedLoops;
        if (!Fire(c, c->onStep, "tween OnStepComplete")) return false;
    }
    if (!Apply(c, Eased(c, p.Progress(c->duration)), p.increments)) return false;
    if (c->effect == Effect::Call && p.done && !c->complete && !Fire(c, c->call, "delayed call"))
        return false;
    if (!Fire(c, c->onUpdate, "tween OnUpdate")) return false;
    if (!p.done) {
        c->complete = false;
    } else if (!c->complete) {
        c->completedLoops = std::max(loops, 1);
        c->complete = true;
        return Fire(c, c->onStep, "tween OnStepComplete") && Fire(c, c->onComplete, "tween OnComplete");
    }
    return true;
}

// Moves a sequence's timeline from a to b (seconds), rendering the children the move touches.
bool Timeline(TweenCore* s, double a, double b) {
    const bool forward = b >= a;
    const std::size_t n = s->items.size();
    for (std::size_t k = 0; k < n; ++k) {
        SeqItem& it = s->items[forward ? k : n - 1 - k];
        if (!it.child) {
            const bool fresh = s->seqFresh && it.at >= a;
            if (forward && (it.at > a || fresh) && it.at <= b && !Fire(s, it.callback, "sequence callback")) {
                return false;
            }
            continue;
        }
        TweenCore* c = it.child;
        if (c->hasTarget && !c->target) {
            Root(s)->targetLost = true;  // the update kills the whole family
            return false;
        }
        if (forward ? b < it.at : !c->started) continue;
        const double local = std::clamp(b - it.at, 0.0, FullDuration(c));
        if (c->started && local == c->lastLocal) continue;
        c->lastLocal = local;
        if (!Render(c, local)) return false;
    }
    s->seqFresh = false;
    return true;
}

bool RenderSequence(TweenCore* s, double T) {
    if (T < s->delay && !s->started) return true;
    if (!s->started) {
        s->started = true;
        s->seqLast = 0;
        s->seqLoop = 0;
        s->seqFresh = true;
        if (!Fire(s, s->onStart, "sequence OnStart")) return false;
    }
    const double dur = s->seqDuration;
    const int loops = LoopsOf(s);
    LoopPosition p = LoopAt(std::max(0.0, T - s->delay), dur, loops, s->loopType);
    if (dur <= 0) p = LoopPosition{.done = p.done};  // an empty timeline takes all its loops in one step
    const bool yoyo = s->loopType == LoopType::Yoyo;
    auto warp = [&](double at) {
        if (dur <= 0) return 0.0;
        if (!s->useCurve && s->ease == Ease::Linear) return at;
        return static_cast<double>(Eased(s, static_cast<float>(at / dur))) * dur;
    };
    // Finish every loop the step crosses, then go to the new position.
    int guard = 0;
    while (s->seqLoop < p.loop && guard++ < 64) {
        const bool backwards = yoyo && s->seqLoop % 2 == 1;
        if (!Timeline(s, s->seqLast, backwards ? 0.0 : warp(dur))) return false;
        ++s->seqLoop;
        ++s->completedLoops;
        if (!Fire(s, s->onStep, "sequence OnStepComplete")) return false;
        if (yoyo) {
            s->seqLast = backwards ? 0.0 : warp(dur);
        } else {
            if (!Timeline(s, warp(dur), 0.0)) return false;  // rewind: every child back to its start
            s->seqLast = 0;
            s->seqFresh = true;
        }
    }
    if (p.loop < s->seqLoop) {  // moved back in time (Goto, Restart)
        s->seqLoop = p.loop;
        s->completedLoops = p.loop;
    }
    const double target = warp(p.TimelineAt(dur));
    const double previous = s->seqLast;
    if (!Timeline(s, previous, target)) return false;
    s->seqLast = target;
    if (target == 0.0 && previous > 0.0) s->seqFresh = true;  // rewound: callbacks at 0 fire again
    if (!Fire(s, s->onUpdate, "sequence OnUpdate")) return false;
    if (!p.done) {
        s->complete = false;
    } else if (!s->complete) {
        s->complete = true;
        s->completedLoops = std::max(loops, 1);
        return Fire(s, s->onStep, "sequence OnStepComplete") && Fire(s, s->onComplete, "sequence OnComplete");
    }
    return true;
}

}  // namespace

bool Render(TweenCore* c, double T) { return c->isSequence ? RenderSequence(c, T) : RenderTween(c, T); }

}  // namespace vl::tween::detail
