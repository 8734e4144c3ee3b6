#include "engine/async/Task.h"

#include <vector>

#include "engine/async/detail/AsyncHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vl {
namespace async::detail {
namespace {

// Frames step time in float deltas; a due time this close counts as reached (see MainThread.cpp).
constexpr double kDueTolerance = 1e-5;

struct TaskState {
    PromiseBase* unfinished = nullptr;  // intrusive list of bodies not yet finished
    int unfinishedCount = 0;
    // Three buffers that trade places each pass, so waiting allocates nothing once they have grown.
    std::vector<Waiter*> waiting;
    std::vector<Waiter*> scratch;
    std::vector<Waiter*> ready;
};

TaskState& S() {
    static TaskState s;
    return s;
}

void Unlink(PromiseBase* p) {
    if (!p->listed) return;
    p->listed = false;
    auto& s = S();
    if (p->prev)
        p->prev->next = p->next;
    else
        s.unfinished = p->next;
    if (p->next) p->next->prev = p->prev;
    p->prev = p->next = nullptr;
    --s.unfinishedCount;
}

bool IsDue(const Waiter* w, std::uint64_t frame) {
    switch (w->kind) {
        case WaitKind::Scaled:
            return frame > w->startFrame && Time::timeAsDouble() + kDueTolerance >= w->until;
        case WaitKind::Realtime:
            return frame > w->startFrame && Time::unscaledTimeAsDouble() + kDueTolerance >= w->until;
        case WaitKind::Frames:
            return static_cast<double>(frame) >= w->until;
    }
    return true;
}

}  // namespace

PromiseBase::PromiseBase() {
    auto& s = S();
    next = s.unfinished;
    if (next) next->prev = this;
    s.unfinished = this;
    listed = true;
    ++s.unfinishedCount;
}

PromiseBase::~PromiseBase() {
    Unlink(this);
    if (status == TaskStatus::Faulted && error && !observed)
        LogException(error, "Task exception never awaited");
}

void PromiseBase::unhandled_exception() noexcept {
    error = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledException&) {
        status = TaskStatus::Canceled;
    } catch (...) {
        status = TaskStatus::Faulted;
    }
}

std::coroutine_handle<> PromiseBase::Finish(PromiseBase& p) noexcept {
    Unlink(&p);
    std::coroutine_handle<> next = std::exchange(p.continuation, {});
    // With nobody holding the task any more, this destroys the frame (it is suspended at its end).
    Release(&p);
    return next ? next : std::noop_coroutine();
}

void RethrowIfFailed(PromiseBase* p) {
    if (!p || !p->error) return;
    p->observed = true;
    std::rethrow_exception(p->error);
}

void Enqueue(Waiter* w) {
    const auto frame = static_cast<std::uint64_t>(Time::frameCount());
    w->startFrame = frame;
    switch (w->kind) {
        case WaitKind::Scaled:
            w->until = Time::timeAsDouble() + w->amount;
            break;
        case WaitKind::Realtime:
            w->until = Time::unscaledTimeAsDouble() + w->amount;
            break;
        case WaitKind::Frames:
            w->until = static_cast<double>(frame) + w->amount;
            break;
    }
    S().waiting.push_back(w);
}

void Outcomes::Add(PromiseBase* p) {
    if (!p || !p->error) return;
    p->observed = true;
    if (p->status == TaskStatus::Canceled) {
        if (!cancel_) cancel_ = p->error;
    } else if (!fault_) {
        fault_ = p->error;
    } else {
        LogException(p->error, "WhenAll (one more task failed)");
    }
}

void Outcomes::Rethrow() {
    if (fault_) std::rethrow_exception(fault_);
    if (cancel_) std::rethrow_exception(cancel_);
}

}  // namespace async::detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks) co_await t.WhenDone();
    async::detail::Outcomes outcomes;
    for (auto& t : tasks) outcomes.Add(t.promise());
    outcomes.Rethrow();
}

int PendingTaskCount() { return async::detail::S().unfinishedCount; }

namespace async::detail {

void RunTaskWaits() {
    auto& s = S();
    if (s.waiting.empty()) return;
    const auto frame = static_cast<std::uint64_t>(Time::frameCount());
    // Sort out what is due first, then resume in the order the waits began; waits begun by the
    // resumed tasks go into `waiting` behind the older ones.
    s.scratch.swap(s.waiting);
    for (Waiter* w : s.scratch) {
        if (w->token.IsCancellationRequested()) {
            w->cancelled = true;
            s.ready.push_back(w);
        } else if (IsDue(w, frame)) {
            s.ready.push_back(w);
        } else {
            s.waiting.push_back(w);
        }
    }
    s.scratch.clear();
    for (std::size_t i = 0; i < s.ready.size(); ++i) s.ready[i]->handle.resume();
    s.ready.clear();
}

void DropTasks() {
    auto& s = S();
    s.waiting.clear();
    s.scratch.clear();
    s.ready.clear();
    // Abandon every unfinished body: drop its own hold, so it goes once no handle refers to it. Held
    // here meanwhile, as destroying one frame can release handles to others.
    std::vector<PromiseBase*> bodies;
    for (PromiseBase* p = s.unfinished; p; p = p->next) bodies.push_back(p);
    for (PromiseBase* p : bodies) Retain(p);
    for (PromiseBase* p : bodies) {
        Unlink(p);
        Release(p);
    }
    for (PromiseBase* p : bodies) Release(p);
}

}  // namespace async::detail
}  // namespace vl
