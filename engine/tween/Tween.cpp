// The Tween handle: state queries, settings, callbacks and control.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/detail/Pool.h"
#include "engine/tween/detail/Timeline.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/Values.h"

namespace vl {

namespace td = tween::detail;
using td::TweenCore;

// The other methods reach the core through here. Cores can be reused, so the pointer alone proves
// nothing: a handle of generation 4 whose core now has generation 5 gets null and cannot touch the
// new tween.
TweenCore* Tween::Live() const {
    return core_ && core_->alive && !core_->killed && core_->gen == gen_ ? core_ : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
    const TweenCore* c = Live();
    return c && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
    const TweenCore* c = Live();
    return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Live();
    if (!c) return 0.f;
    const float d = c->isSequence ? c->seqDuration : c->duration;
    if (!includeLoops) return d;
    const int loops = td::LoopsOf(c);
    // The delay is left out, and endless loops give -1; 2 s with 3 loops is 6 s.
    return loops < 0 ? -1.f : d * static_cast<float>(loops);
}
float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Live();
    if (!c) return 0.f;
    // Inside a sequence the last local time stands in for the tween's own clock. Both count the
    // delay, so the difference is negative while waiting and is raised to 0.
    const double played = std::max(0.0, (c->parent ? c->lastLocal : c->elapsed) - c->delay);
    if (includeLoops) return static_cast<float>(played);
    const double d = c->isSequence ? c->seqDuration : c->duration;
    // Time within the current loop: 5 s played of a 2 s tween is 5 - 2 * 2 = 1 s. The test keeps a
    // zero length from being divided by.
    return d > 0 ? static_cast<float>(played - std::floor(played / d) * d) : 0.f;
}
int Tween::CompletedLoops() const {
    const TweenCore* c = Live();
    return c ? c->completedLoops : 0;
}

// ---------------------------------------------------------------- settings
Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        // Without this an earlier curve would stay in force over the new ease.
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        // Amplitude shares the overshoot field, as EaseValue takes both through one parameter.
        c->overshoot = amplitude;
        c->period = period;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Live()) {
        c->curve = curve;
        c->useCurve = true;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Live()) c->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Live()) {
        // Any negative count is stored as -1, the mark for endless; 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Live()) c->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Live()) c->timeScale = std::max(0.f, scale);
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Live()) c->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Live()) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetSnapping(bool snap) {
    if (TweenCore* c = Live()) c->snapping = snap;
    return *this;
}
Tween& Tween::From() {
    TweenCore* c = Live();
    // Only an unstarted tween with a value and no special effect can be turned round; otherwise
    // the call changes nothing.
    if (!c || c->started || c->effect != td::Effect::Normal ||
        std::holds_alternative<std::monostate>(c->value)) {
        return *this;
    }
    // Work out both ends now and jump to the given value: the tween then plays back to where it was.
    c->from = true;
    // Startup runs with from set to find both ends, and Apply writes the given value to the object
    // at once instead of at the first update. Clearing started lets the normal start still happen
    // later, and fixedStart marks the ends as already worked out.
    td::Startup(c);
    td::Apply(c, td::Eased(c, 0.f), 0);
    c->started = false;
    c->fixedStart = true;  // start holds the given value, endv the value it had
    c->from = false;
    // The ends are actual values by now, so an offset must not be added to them again.
    c->relative = false;
    c->rotateMode = c->rotateMode == RotateMode::Fast ? RotateMode::Fast : RotateMode::FastBeyond360;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (TweenCore* c = Live()) {
        // Changes only the object the tween is found and killed by; the property it writes stays
        // the same.
        c->target = Ref<Object>(target);
        c->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::SetId(std::int64_t id) {
    if (TweenCore* c = Live()) {
        c->id = id;
        // A separate flag is needed because every number, 0 included, is a valid id.
        c->hasId = true;
    }
    return *this;
}

// ---------------------------------------------------------------- callbacks
Tween& Tween::OnStart(std::function<void()> fn) {
    // Each event holds one function, so setting it again replaces the earlier one.
    if (TweenCore* c = Live()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onStep = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onKill = std::move(fn);
    return *this;
}

// ---------------------------------------------------------------- control
namespace {
// Refuses a dead handle quietly and a sequence's child with a warning, since moving a child alone
// would put it out of step with the sequence's timeline.
bool Controllable(const TweenCore* c, const char* op) {
    if (!c) return false;
    if (c->parent) {
        LogWarningFormat("Tween.{}: a tween inside a sequence is played by the sequence; ignored", op);
        return false;
    }
    return true;
}

// Back to the start (or to the end of the delay), playing on or paused there.
void BackToStart(TweenCore* c, const char* op, bool includeDelay, bool paused) {
    if (!Controllable(c, op)) return;
    ++c->jumps;
    // elapsed counts from before the delay. With a delay of 1 s, 0 waits that second again and 1
    // starts the motion at once.
    c->elapsed = includeDelay ? 0.0 : c->delay;
    c->complete = false;
    c->paused = paused;
    // Puts the object back right away, even if the delay has to run again; a tween that has not
    // started is not rendered.
    if (c->started) td::Render(c, std::max(c->elapsed, static_cast<double>(c->delay)));
}
}  // namespace

void Tween::Kill(bool complete) {
    TweenCore* c = Live();
    if (!Controllable(c, "Kill")) return;
    if (complete) td::CompleteNow(c);
    td::Kill(c);
}
void Tween::Complete() {
    TweenCore* c = Live();
    // The completing test keeps a callback that calls Complete again from starting a second
    // completion inside the first.
    if (!Controllable(c, "Complete") || c->completing) return;
    td::CompleteNow(c);
    // A callback may have killed the tween during CompleteNow, hence the second test.
    if (c->autoKill && !c->killed) td::Kill(c);
}
void Tween::Pause() {
    if (TweenCore* c = Live(); Controllable(c, "Pause")) c->paused = true;
}
void Tween::Play() {
    if (TweenCore* c = Live(); Controllable(c, "Play")) c->paused = false;
}
void Tween::Restart(bool includeDelay) { BackToStart(Live(), "Restart", includeDelay, false); }
void Tween::Rewind(bool includeDelay) { BackToStart(Live(), "Rewind", includeDelay, true); }
void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Live();
    if (!Controllable(c, "Goto")) return;
    ++c->jumps;
    // seconds counts from the end of the delay: Goto(2) with a delay of 1 sets elapsed to 3. The
    // render below follows at once, paused or not.
    c->elapsed = c->delay + std::max(0.f, seconds);
    c->paused = !andPlay;
    td::Render(c, c->elapsed);
}

}  // namespace vl
