#pragma once
// Tasks: eager C++20 coroutines for work that takes frames (loading, waiting on a simulated SDK), in the
// style of a game's async/await. A function returning Task<T> runs at once up to its first wait; every
// wait resumes from the frame loop (AfterUpdate, HookOrder::kTasks), so a task always continues on the
// engine thread. A task nobody awaits keeps running; its frame lives until it finishes.
//
//     Task<int> LoadLevel(CancellationToken ct) {
//         co_await Delay(500, ct);        // scaled milliseconds; DelayRealtime for unscaled
//         co_await DelayFrame(2, ct);     // frames
//         co_await Yield();               // the next frame
//         co_return 7;
//     }
//     int level = co_await LoadLevel(cts.Token());
//     LoadLevel({}).Forget();             // fire and forget
//
// Outcomes: a task succeeds (co_return), faults (an exception escapes it), or is cancelled (a wait saw
// its token cancelled, or the body threw OperationCanceledException). Awaiting a task, or reading
// Result(), gives its value or rethrows: a cancelled task throws OperationCanceledException, so the
// cancellation travels up through every awaiting task unless one catches it. A fault nobody observes is
// logged when the task's last handle is gone; a cancellation nobody observes is not an error and is not
// logged. Engine thread only (a token may be cancelled from any thread).
#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/FramePool.h"

namespace vl {

class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace async::detail {
struct CancelState {
    std::atomic<bool> cancelled{false};
};
}  // namespace async::detail

// A view of a CancellationTokenSource; a default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const {
        return state_ && state_->cancelled.load(std::memory_order_acquire);
    }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<async::detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<async::detail::CancelState> state_;
};

// Copies share one cancellation. Cancel is thread-safe; waiting tasks see it at the next task pass.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<async::detail::CancelState>()) {}
    CancellationTokenSource(const CancellationTokenSource&) = default;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = default;

    void Cancel() { state_->cancelled.store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return state_->cancelled.load(std::memory_order_acquire); }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<async::detail::CancelState> state_;
};

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace async::detail {

struct PromiseBase {
    PromiseBase();   // joins the list of unfinished tasks (Engine::Reset abandons them)
    ~PromiseBase();  // logs a fault nobody observed
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;  // the one coroutine awaiting this task
    std::exception_ptr error;
    std::uint32_t refs = 1;  // one per Task handle, plus one while the body has not finished
    TaskStatus status = TaskStatus::Pending;
    bool observed = false;  // someone saw the error
    bool listed = false;
    PromiseBase* prev = nullptr;
    PromiseBase* next = nullptr;

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return Finish(h.promise());
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;

    // Ends the body: leaves the unfinished list, drops the body's hold, hands over to the awaiter.
    static std::coroutine_handle<> Finish(PromiseBase& p) noexcept;

    static void* operator new(std::size_t n) { return frame_pool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { frame_pool::Free(p, n); }
};

inline void Retain(PromiseBase* p) {
    if (p) ++p->refs;
}
inline void Release(PromiseBase* p) {
    if (p && --p->refs == 0) p->self.destroy();
}
// Marks the error seen and rethrows it; nothing when there is none.
void RethrowIfFailed(PromiseBase* p);

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
        status = TaskStatus::Succeeded;
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() { status = TaskStatus::Succeeded; }
};

template <class P>
concept TaskPromise = std::derived_from<P, PromiseBase>;

}  // namespace async::detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = async::detail::Promise<T>;

    // An empty task: a Task<void> counts as done; a Task<T> has no result (awaiting it throws).
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            async::detail::Release(p_);
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ~Task() { async::detail::Release(p_); }

    TaskStatus status() const { return p_ ? p_->status : TaskStatus::Succeeded; }
    bool IsCompleted() const { return status() != TaskStatus::Pending; }
    bool IsSucceeded() const { return status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return status() == TaskStatus::Canceled; }

    // The value of a task that succeeded; rethrows the outcome of one that did not. Reading a pending
    // task is a logic error (thrown).
    decltype(auto) Result() {
        CheckReadable();
        async::detail::RethrowIfFailed(p_);
        if constexpr (!std::is_void_v<T>) return static_cast<T&>(*p_->value);
    }

    // Lets the task run on without a handle. A fault it ends with is logged.
    void Forget() {
        async::detail::Release(p_);
        p_ = nullptr;
    }

    // Suspends the awaiting coroutine until the task ends; what it hands back is up to the awaiter.
    struct WaitForEnd {
        promise_type* p;
        bool await_ready() const noexcept { return !p || p->status != TaskStatus::Pending; }
        template <async::detail::TaskPromise P>
        void await_suspend(std::coroutine_handle<P> h) {
            if (p->continuation)
                throw std::logic_error("a Task can only be awaited by one coroutine at a time");
            p->continuation = h;
        }
    };

    template <bool Move>
    struct Awaiter : WaitForEnd {
        using WaitForEnd::p;
        T await_resume() {
            if (!p) {
                if constexpr (std::is_void_v<T>)
                    return;
                else
                    throw std::logic_error("awaited an empty Task");
            } else {
                async::detail::RethrowIfFailed(p);
                if constexpr (Move && !std::is_void_v<T>)
                    return std::move(*p->value);
                else if constexpr (!std::is_void_v<T>)
                    return *p->value;
            }
        }
    };
    Awaiter<false> operator co_await() & { return {{p_}}; }
    Awaiter<true> operator co_await() && { return {{p_}}; }

    // Waits until the task has ended, whatever its outcome, without rethrowing it.
    struct DoneAwaiter : WaitForEnd {
        void await_resume() const noexcept {}
    };
    DoneAwaiter WhenDone() const { return {{p_}}; }

    // Internal.
    async::detail::PromiseBase* promise() const { return p_; }
    explicit Task(promise_type* p) : p_(p) {}

private:
    void CheckReadable() const {
        if constexpr (!std::is_void_v<T>) {
            if (!p_) throw std::logic_error("read the result of an empty Task");
        }
        if (p_ && p_->status == TaskStatus::Pending)
            throw std::logic_error("read the result of a pending Task");
    }
    promise_type* p_ = nullptr;
};

template <class T>
Task<T> async::detail::Promise<T>::get_return_object() {
    self = std::coroutine_handle<Promise>::from_promise(*this);
    ++refs;
    return Task<T>(this);
}

inline Task<void> async::detail::Promise<void>::get_return_object() {
    self = std::coroutine_handle<Promise>::from_promise(*this);
    ++refs;
    return Task<void>(this);
}

// ---- waits (inside tasks) ----
namespace async::detail {
enum class WaitKind : std::uint8_t { Scaled, Realtime, Frames };
struct Waiter {
    std::coroutine_handle<> handle;
    CancellationToken token;
    double amount = 0.0;  // seconds, or frames
    double until = 0.0;   // due time, or due frame
    std::uint64_t startFrame = 0;
    WaitKind kind = WaitKind::Scaled;
    bool cancelled = false;
};
void Enqueue(Waiter* w);
}  // namespace async::detail

// Resumes the task once the wait is over, or throws OperationCanceledException into it once its token
// is cancelled (a token already cancelled throws at once).
class [[nodiscard]] DelayAwaiter {
public:
    DelayAwaiter(async::detail::WaitKind kind, double amount, CancellationToken token) {
        w_.kind = kind;
        w_.amount = amount;
        w_.token = std::move(token);
    }
    bool await_ready() noexcept {
        if (w_.token.IsCancellationRequested()) {
            w_.cancelled = true;
            return true;
        }
        return w_.kind == async::detail::WaitKind::Frames && w_.amount <= 0.0;
    }
    template <async::detail::TaskPromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        w_.handle = h;
        async::detail::Enqueue(&w_);
    }
    void await_resume() const {
        if (w_.cancelled) throw OperationCanceledException();
    }

private:
    async::detail::Waiter w_;
};

// `ms` milliseconds of scaled time (frozen at time scale 0); resumes no earlier than the next frame.
inline DelayAwaiter Delay(int ms, CancellationToken ct = {}) {
    return {async::detail::WaitKind::Scaled, ms / 1000.0, std::move(ct)};
}
// `ms` milliseconds of unscaled time; resumes no earlier than the next frame.
inline DelayAwaiter DelayRealtime(int ms, CancellationToken ct = {}) {
    return {async::detail::WaitKind::Realtime, ms / 1000.0, std::move(ct)};
}
// `frames` frames later (0 or less: goes on at once).
inline DelayAwaiter DelayFrame(int frames, CancellationToken ct = {}) {
    return {async::detail::WaitKind::Frames, static_cast<double>(frames), std::move(ct)};
}
// The next frame.
inline DelayAwaiter Yield(CancellationToken ct = {}) { return DelayFrame(1, std::move(ct)); }

// ---- WhenAll ----
template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace async::detail {
// Gathers the outcomes of tasks that all ended: the first fault wins over a cancellation; other faults
// are logged, since nobody else will see them.
class Outcomes {
public:
    void Add(PromiseBase* p);
    void Rethrow();

private:
    std::exception_ptr fault_;
    std::exception_ptr cancel_;
};

template <class T>
TaskValue<T> TakeValue(Task<T>& t) {
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(t.Result());
    }
}
}  // namespace async::detail

// Ends when every task has ended. Values come back in argument order (void ones as std::monostate);
// with only void tasks it is a Task<void>.
template <class... T>
auto WhenAll(Task<T>... tasks)
    -> std::conditional_t<(std::is_void_v<T> && ...), Task<void>, Task<std::tuple<TaskValue<T>...>>> {
    (co_await tasks.WhenDone(), ...);
    async::detail::Outcomes outcomes;
    (outcomes.Add(tasks.promise()), ...);
    outcomes.Rethrow();
    if constexpr ((std::is_void_v<T> && ...)) {
        co_return;
    } else {
        co_return std::tuple<TaskValue<T>...>(async::detail::TakeValue(tasks)...);
    }
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (auto& t : tasks) co_await t.WhenDone();
    async::detail::Outcomes outcomes;
    for (auto& t : tasks) outcomes.Add(t.promise());
    outcomes.Rethrow();
    std::vector<T> out;
    out.reserve(tasks.size());
    for (auto& t : tasks) out.push_back(std::move(t.Result()));
    co_return out;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Tasks started and not yet finished (for tests and tools).
int PendingTaskCount();

}  // namespace vl
