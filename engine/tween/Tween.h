#pragma once
// Tweens: values that move from where they are to an end value over a duration, eased, delayed,
// looped, chained in sequences. All tweens run in the frame loop's AfterUpdate phase, after the
// invokes, routines and tasks; a tween made before that point in a frame advances in the same frame,
// one made later (LateUpdate, a tween callback) from the next. Scaled time unless SetUpdate(true).
//
// Handles (Tween, Sequence) are small values that can outlive what they name: once a tween is killed or
// has completed (and auto-kill is on) every call on its handles does nothing and IsActive() is false.
// A tween with a target (SetTarget/SetLink; transform tweens target their transform) is killed, without
// its completion, as soon as the target is destroyed. Tweens are pooled: a steady frame of running
// tweens makes no heap allocation.
#include <cstdint>
#include <functional>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace vl {

class Object;
namespace tween::detail {
struct TweenCore;
struct TweenAccess;
}  // namespace tween::detail

// Restart: each loop starts again from the start value. Yoyo: every other loop plays backwards.
// Incremental: each loop carries on from where the last one ended (sequences treat it as Restart).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Euler rotation tweens. Fast: each angle the short way round. FastBeyond360: the whole difference of
// the angles, many turns if it says so. WorldAxisAdd / LocalAxisAdd: the end value is an amount to add.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not killed (a completed auto-kill tween is killed)
    bool IsPlaying() const;  // active and not paused
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }
    float Duration(bool includeLoops = true) const;  // seconds without the delay; -1 for endless loops
    float Elapsed(bool includeLoops = true) const;   // seconds played, without the delay
    int CompletedLoops() const;

    // Settings; call them before the tween's first update (values at the start are taken then).
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetEase(const AnimationCurve& curve);                    // progress = curve(time fraction)
    Tween& SetDelay(float seconds);                                 // before the first loop only
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTimeScale(float scale);          // this tween's own speed factor
    Tween& SetRelative(bool relative = true);  // the end value is added to the start value
    Tween& SetAutoKill(bool autoKill);         // false keeps a completed tween for Restart/Rewind
    Tween& SetSnapping(bool snap);             // whole numbers
    // Plays from the given end value back to the current value.
    Tween& From();
    Tween& SetTarget(Object* target);
    Tween& SetLink(Object* target) { return SetTarget(target); }
    Tween& SetId(std::int64_t id);

    Tween& OnStart(std::function<void()> fn);         // at the first update after the delay
    Tween& OnUpdate(std::function<void()> fn);        // after every update that changes the value
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of each loop
    Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
    Tween& OnKill(std::function<void()> fn);          // when killed, for whatever reason

    // Kill(true) first jumps to the end (OnComplete runs); Kill() stops where it is.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);
    // Jumps to `seconds` of played time (without the delay).
    void Goto(float seconds, bool andPlay = false);

    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_ && a.gen_ == b.gen_; }

protected:
    friend struct tween::detail::TweenAccess;
    tween::detail::TweenCore* core_ = nullptr;
    std::uint32_t gen_ = 0;
    tween::detail::TweenCore* Live() const;  // the core while the handle is current, else null
};

// A timeline of tweens, intervals and callbacks. A tween added to a sequence is played by it (its own
// delay and loops count inside the sequence; endless loops play once). Sequences ease linearly unless
// SetEase says otherwise. A destroyed target of any tween in it kills the whole sequence.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(Tween t);  // after everything so far
    Sequence& Join(Tween t);    // at the same time as the last thing added
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& Prepend(Tween t);  // before everything, pushing it later
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

private:
    friend struct tween::detail::TweenAccess;
};

namespace Tweens {
// Generic tweens of anything with a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
         float duration);
// Shakes around the current value: `vibrato` moves a second, each `randomness` degrees off the last
// direction, shrinking to nothing when fadeOut; ends back at the start. A zero z strength shakes in x-y.
Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
Tween Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
            Vector2 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
// Punches toward `punch` and springs back through the start `vibrato` times a second; elasticity 0
// goes out and back only, 1 swings as far past the start as toward the punch.
Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato = 10, float elasticity = 1.f);
Tween Punch(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 punch,
            float duration, int vibrato = 10, float elasticity = 1.f);
// A value from `from` to `to` handed to onUpdate at every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls fn after `delay` seconds (as a tween: it can be killed, and it dies with its target).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
vl::Sequence Sequence();

// Kill or complete every tween with this target, or this id; the count of tweens affected.
int Kill(const Object* target, bool complete = false);
int KillById(std::int64_t id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object* target);
bool IsTweening(const Object* target);
int TotalActive();  // running and paused tweens (not counting those inside sequences)
int TotalPlaying();
// Grows the pool so that `count` tweens can exist without allocating.
void SetCapacity(int count);
int PooledCount();  // tweens made so far, in use or free
}  // namespace Tweens

}  // namespace vl
