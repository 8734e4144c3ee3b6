#pragma once
// Routines: C++20 coroutines hosted by a component, resumed by the frame loop.
//
//     Routine Blink(Renderer* r) {
//         for (;;) {
//             r->enabled = !r->enabled;
//             co_await WaitForSeconds{0.5f};
//         }
//     }
//     Coroutine* c = StartCoroutine(this, Blink(renderer));
//
// A routine function returns `Routine` and does nothing until it is started: StartCoroutine runs it at
// once up to its first wait, then the frame loop resumes it (AfterUpdate, HookOrder::kRoutines) when the
// wait is over. Waits:
//   co_await NextFrame{}  or  co_yield nullptr      the next frame
//   co_await WaitForSeconds{s}                      s seconds of scaled time (frozen at time scale 0)
//   co_await WaitForSecondsRealtime{s}              s seconds of unscaled time
//   co_await WaitUntil{pred} / WaitWhile{pred}      pred checked now, then once a frame
//   co_await WaitForEndOfFrame{}                    the end of this frame (EndOfFrame phase)
//   co_await WaitForFixedUpdate{}                   after the next fixed step's FixedUpdate and physics
//   co_await OtherRoutine(...)                      runs it inside this one, to its end
// A timed wait of zero or less still waits for the next frame.
//
// A routine stops when its host component is destroyed or the host's object is deactivated (even if it
// is activated again before the routine would resume), not when only the component is disabled; and by
// StopCoroutine / StopAllCoroutines. An exception thrown out of a routine is logged with the host's name
// and ends it (an awaiting routine may catch what a nested one throws). Engine thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/async/FramePool.h"
#include "engine/core/Object.h"

namespace vl {

class Component;
class GameObject;
class Coroutine;

namespace async::detail {
enum class Wait : std::uint8_t { None, NextFrame, Seconds, Realtime, Predicate, EndOfFrame, FixedUpdate };
// Records `leaf` as the frame to resume and what it waits for; called from await_suspend.
void Suspend(Coroutine* c, std::coroutine_handle<> leaf, Wait wait, double seconds);
void SuspendOnPredicate(Coroutine* c, std::coroutine_handle<> leaf, bool (*check)(void*), void* pred,
                        bool whileTrue);
struct NextFrameAwaiter;
}  // namespace async::detail

// The return type of routine functions. Move-only; owns the coroutine frame until it is started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine from another routine runs it in the awaiting one's record, to its end.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    friend struct CoroutineAccess;
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) std::exchange(h_, {}).destroy();
    }
    Handle h_;
};

namespace async::detail {
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace async::detail

struct Routine::promise_type {
    Coroutine* record = nullptr;
    Handle parent;  // the routine awaiting this one; empty for the started one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.parent) {
                async::detail::Suspend(p.record, p.parent, async::detail::Wait::None, 0.0);
                return p.parent;
            }
            return std::noop_coroutine();  // the started frame: its record sees it done
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    async::detail::NextFrameAwaiter yield_value(std::nullptr_t) { return {}; }

    static void* operator new(std::size_t n) { return frame_pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { frame_pool::Free(p, n); }
};

inline std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.record = parent.promise().record;
    child.parent = parent;
    async::detail::Suspend(child.record, h_, async::detail::Wait::None, 0.0);
    return h_;
}

inline void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, {}));
}

// ---- waits ----
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::Suspend(h.promise().record, h, async::detail::Wait::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

inline void async::detail::NextFrameAwaiter::await_suspend(Routine::Handle h) noexcept {
    Suspend(h.promise().record, h, Wait::NextFrame, 0.0);
}

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::Suspend(h.promise().record, h, async::detail::Wait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::Suspend(h.promise().record, h, async::detail::Wait::Realtime, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::Suspend(h.promise().record, h, async::detail::Wait::EndOfFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::Suspend(h.promise().record, h, async::detail::Wait::FixedUpdate, 0.0);
    }
    void await_resume() const noexcept {}
};

// Waits until pred() is true (WaitUntil) or while it is true (WaitWhile). The predicate lives in the
// awaiting frame, so a capturing lambda costs no allocation. An exception from it ends the routine.
template <class Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() { return static_cast<bool>(pred()); }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::SuspendOnPredicate(h.promise().record, h, &Check, &pred, false);
    }
    void await_resume() const noexcept {}
    static bool Check(void* p) { return static_cast<bool>((*static_cast<Pred*>(p))()); }
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

template <class Pred>
struct WaitWhile {
    Pred pred;
    bool await_ready() { return !static_cast<bool>(pred()); }
    void await_suspend(Routine::Handle h) noexcept {
        async::detail::SuspendOnPredicate(h.promise().record, h, &Check, &pred, true);
    }
    void await_resume() const noexcept {}
    static bool Check(void* p) { return static_cast<bool>((*static_cast<Pred*>(p))()); }
};
template <class Pred>
WaitWhile(Pred) -> WaitWhile<Pred>;

// ---- running routines ----
// A started routine. The engine deletes it at the end of the frame in which it ended, so a raw pointer
// is good for the current frame; hold a Ref<Coroutine> for longer (it empties when the routine is gone).
class Coroutine final : public Object {
public:
    ~Coroutine() override;
    // The host, or null once it is gone.
    Component* host() const;
    bool running() const { return !finished_; }

    static void* operator new(std::size_t n) { return frame_pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { frame_pool::Free(p, n); }

private:
    friend struct CoroutineAccess;
    Coroutine() = default;

    core::detail::RefBlock* hostBlock_ = nullptr;
    Component* host_ = nullptr;
    GameObject* object_ = nullptr;
    std::uint32_t deactivations_ = 0;  // the object's count when the routine started
    Routine root_;
    std::coroutine_handle<> leaf_;  // the innermost frame, resumed when the wait is over
    async::detail::Wait wait_ = async::detail::Wait::None;
    bool waitWhile_ = false;
    bool finished_ = false;
    bool running_ = false;        // inside resume()
    bool stopRequested_ = false;  // stopped from inside itself: ends at its next wait
    bool listed_ = false;         // in the engine's list; deleted by it
    std::uint64_t stamp_ = 0;     // the frame (or fixed step, or end-of-frame pass) of the wait
    double until_ = 0.0;
    bool (*check_)(void*) = nullptr;
    void* pred_ = nullptr;
};

// Starts `routine` on `host`: runs it now up to its first wait. An inactive host object is an error
// logged, and the routine does not run (null is returned).
Coroutine* StartCoroutine(Component* host, Routine routine);
// Null and finished routines are ignored. A routine that stops itself ends at its next wait.
void StopCoroutine(Coroutine* coroutine);
void StopAllCoroutines(Component* host);
// Routines started on `host` and still running.
int RunningCoroutineCount(const Component* host);

}  // namespace vl
