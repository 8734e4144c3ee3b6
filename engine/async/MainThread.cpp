#include "engine/async/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/async/detail/AsyncHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace vl {
namespace {

// Frames step unscaled time in float deltas; a due time this close counts as reached, so a 1 s delay at
// 50 frames a second resumes after 50 frames and not 51.
constexpr double kDueTolerance = 1e-5;

struct Entry {
    std::function<void()> fn;
    double delay = 0.0;  // seconds of unscaled time
    double at = 0.0;     // absolute unscaled time; valid when stamped
    bool stamped = false;
};

struct QueueState {
    std::mutex mutex;
    std::vector<Entry> incoming;  // guarded by mutex: posts not yet picked up by a frame
    std::vector<Entry> pending;   // engine thread only: picked up, waiting for their delivery point
    std::atomic<int> count{0};
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

QueueState& Q() {
    static QueueState q;
    return q;
}

void Enqueue(double delay, std::function<void()> fn) {
    if (!fn) return;
    auto& q = Q();
    Entry e;
    e.fn = std::move(fn);
    e.delay = delay > 0.0 ? delay : 0.0;
    if (std::this_thread::get_id() == q.mainThread.load(std::memory_order_relaxed)) {
        e.at = Time::unscaledTimeAsDouble() + e.delay;
        e.stamped = true;
    }
    q.count.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(q.mutex);
    q.incoming.push_back(std::move(e));
}

}  // namespace

void MainThread::Post(std::function<void()> fn) { Enqueue(0.0, std::move(fn)); }

void MainThread::PostDelayedRealtime(float seconds, std::function<void()> fn) {
    Enqueue(seconds, std::move(fn));
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == Q().mainThread.load(std::memory_order_relaxed);
}

int MainThread::PendingCount() { return Q().count.load(std::memory_order_relaxed); }

namespace async::detail {

void TakeIncomingPosts() {
    auto& q = Q();
    q.mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    std::lock_guard lock(q.mutex);
    if (q.incoming.empty()) return;
    // A post from another thread was made some time during the last frame; count its delay from there.
    const double since = Time::unscaledTimeAsDouble() - Time::unscaledDeltaTime();
    for (auto& e : q.incoming) {
        if (!e.stamped) {
            e.at = since + e.delay;
            e.stamped = true;
        }
        q.pending.push_back(std::move(e));
    }
    q.incoming.clear();
}

void DeliverPosts() {
    auto& q = Q();
    auto& pending = q.pending;
    if (pending.empty()) return;
    const double now = Time::unscaledTimeAsDouble() + kDueTolerance;
    // Posts made while delivering go to `incoming`, so this loop only sees what the frame picked up.
    std::size_t keep = 0;
    const std::size_t n = pending.size();
    for (std::size_t i = 0; i < n && i < pending.size(); ++i) {
        if (pending[i].at > now) {
            if (keep != i) pending[keep] = std::move(pending[i]);
            ++keep;
            continue;
        }
        std::function<void()> fn = std::move(pending[i].fn);
        q.count.fetch_sub(1, std::memory_order_relaxed);
        Engine::Guard("MainThread post", nullptr, fn);
    }
    if (keep < pending.size())
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(keep), pending.end());
}

void DropPosts() {
    auto& q = Q();
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.incoming);
    }
    for (auto& e : q.pending) dropped.push_back(std::move(e));
    q.pending.clear();
    q.count.store(0, std::memory_order_relaxed);
    // Destroyed outside the lock: a capture's destructor may post again.
}

}  // namespace async::detail
}  // namespace vl
