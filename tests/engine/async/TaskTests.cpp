/*
 * Checks Task coroutines driven by engine frames. A task body runs inside the call up to its first
 * unfinished wait and is resumed by Step; its value, exception or cancellation then stays in the
 * task until Result or a co_await takes it out. Dropping or forgetting the handle does not stop
 * the task, but a fault that nobody observed goes to the log. Cancellation travels through a token
 * passed down to the waits, which throw when they see it.
 */
#include "engine/async/Task.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "AsyncTestUtil.h"

namespace vl::testing {
namespace {

using Trace = std::vector<std::string>;
std::string F(const char* what) { return std::string(what) + " " + std::to_string(Time::frameCount()); }

class AsyncTaskTest : public AsyncTest {
protected:
    Trace trace;
};

// The trace is held by reference and must outlive the task. The token is used only by the wait, so
// "start" is recorded even when it is already cancelled.
Task<int> DelayedValue(Trace& t, int ms, int value, bool realtime = false, CancellationToken ct = {}) {
    t.push_back(F("start"));
    if (realtime)
        co_await DelayRealtime(ms, ct);
    else
        co_await Delay(ms, ct);
    t.push_back(F("done"));
    co_return value;
}

TEST_F(AsyncTaskTest, RunsAtOnceUpToItsFirstWaitThenResumesWhenTheDelayIsOver) {
    Task<int> t = DelayedValue(trace, 500, 42);
    EXPECT_EQ(trace, Trace{"start 0"});
    EXPECT_FALSE(t.IsCompleted());
    Step(4);
    EXPECT_FALSE(t.IsCompleted());
    Step();
    EXPECT_EQ(trace, (Trace{"start 0", "done 5"}));
    ASSERT_TRUE(t.IsSucceeded());
    EXPECT_EQ(t.Result(), 42);
}

TEST_F(AsyncTaskTest, ScaledDelayFreezesAtTimeScaleZeroWhileRealtimeGoesOn) {
    Trace scaled, real;
    Task<int> a = DelayedValue(scaled, 300, 1);
    Task<int> b = DelayedValue(real, 300, 2, true);
    Time::set_timeScale(0.f);
    Step(10);
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_EQ(real.back(), "done 3");
    Time::set_timeScale(1.f);
    // The 300 ms begin to count only now: frames 11, 12 and 13 supply them, hence "done 13".
    Step(3);
    EXPECT_EQ(scaled.back(), "done 13");
}

Task<void> Frames(Trace& t) {
    // Zero frames means no wait at all, so the body is still in frame 2. Delay(0) below differs:
    // it takes one frame, from 6 to 7.
    co_await DelayFrame(0);
    t.push_back(F("frame+0"));
    co_await DelayFrame(3);
    t.push_back(F("frame+3"));
    co_await Yield();
    t.push_back(F("yield"));
    co_await Delay(0);
    t.push_back(F("delay 0"));
}

TEST_F(AsyncTaskTest, FrameWaitsCountFrames) {
    Step(2);
    Task<void> t = Frames(trace);
    Step(6);
    EXPECT_EQ(trace, (Trace{"frame+0 2", "frame+3 5", "yield 6", "delay 0 7"}));
    EXPECT_TRUE(t.IsSucceeded());
}

Task<std::string> Chain(Trace& t) {
    int a = co_await DelayedValue(t, 100, 2);
    // Starts here, in frame 1, where the first task ended, and not at the co_await below. Its 200
    // ms therefore end in frame 3.
    Task<int> pending = DelayedValue(t, 200, 3);
    int b = co_await pending;
    co_return std::to_string(a * b);
}

TEST_F(AsyncTaskTest, AwaitingATaskGivesItsValue) {
    Task<std::string> t = Chain(trace);
    Step(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), "6");
    EXPECT_EQ(trace, (Trace{"start 0", "done 1", "start 1", "done 3"}));
}

Task<void> Fails(int ms, const char* what) {
    // Even 0 ms waits for a frame, so the fault arises during Step and never inside the call.
    co_await Delay(ms);
    throw std::runtime_error(what);
}

TEST_F(AsyncTaskTest, WhenAllGivesValuesInArgumentOrderOnceAllEnded) {
    auto all = WhenAll(DelayedValue(trace, 300, 1), DelayedValue(trace, 100, 2), Fails(0, "never"));
    // A void task fills its place in the tuple with std::monostate, so positions still match the
    // arguments.
    static_assert(std::is_same_v<decltype(all), Task<std::tuple<int, int, std::monostate>>>);
    all.Forget();

    Trace t2;
    std::vector<Task<int>> list;
    list.push_back(DelayedValue(t2, 200, 7));
    list.push_back(DelayedValue(t2, 100, 8));
    Task<std::vector<int>> vec = WhenAll(std::move(list));
    auto both = WhenAll(DelayedValue(t2, 100, 1), DelayedValue(t2, 300, 2));
    Step(2);
    EXPECT_FALSE(both.IsCompleted());
    ASSERT_TRUE(vec.IsSucceeded());
    // The second task ended first, in frame 1, yet its value stays in second place.
    EXPECT_EQ(vec.Result(), (std::vector<int>{7, 8}));
    Step();
    ASSERT_TRUE(both.IsSucceeded());
    EXPECT_EQ(both.Result(), std::make_tuple(1, 2));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "never"));  // the forgotten WhenAll faulted
}

TEST_F(AsyncTaskTest, WhenAllRethrowsTheFirstFaultAfterEveryTaskEndedAndLogsTheOthers) {
    // "First" means first in the list, not in time. The second task faults in frame 1 and is only
    // logged; the first faults in frame 3 and is the one rethrown.
    std::vector<Task<void>> list;
    list.push_back(Fails(300, "late fault"));
    list.push_back(Fails(100, "earlier fault of the second task"));
    Task<void> all = WhenAll(std::move(list));
    Step(2);
    EXPECT_FALSE(all.IsCompleted());  // the first task is still waiting
    Step();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(
        {
            try {
                all.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "late fault");
                // Rethrown so that EXPECT_THROW can check the type after the message has been
                // compared here.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "earlier fault of the second task"));
    EXPECT_FALSE(log.Contains(LogLevel::Exception, "late fault"));
}

Task<std::string> Outer(Trace& t, CancellationToken ct) {
    try {
        co_await DelayedValue(t, 1000, 1, false, ct);
    } catch (const OperationCanceledException&) {
        t.push_back(F("outer saw cancel"));
        // Passing the exception on is what makes this task cancelled. Without it the body would go
        // on to return "finished" and succeed.
        throw;
    }
    co_return "finished";
}

TEST_F(AsyncTaskTest, CancelledWaitEndsTheTaskAndTheAwaiterSeesIt) {
    CancellationTokenSource cts;
    Task<std::string> t = Outer(trace, cts.Token());
    Step(2);
    cts.Cancel();
    EXPECT_FALSE(t.IsCompleted());  // seen at the next task pass, not inside Cancel
    Step();
    EXPECT_EQ(trace, (Trace{"start 0", "outer saw cancel 3"}));
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_THROW(t.Result(), OperationCanceledException);
    EXPECT_FALSE(log.Contains(LogLevel::Exception, "cancel"));
}

TEST_F(AsyncTaskTest, AlreadyCancelledTokenThrowsAtTheWait) {
    CancellationTokenSource cts;
    cts.Cancel();
    Task<int> t = DelayedValue(trace, 100, 1, false, cts.Token());
    // No Step was needed: the body ran inside the call up to the wait, which threw at once.
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(trace, Trace{"start 0"});
}

TEST_F(AsyncTaskTest, TokenCancelledFromAnotherThreadIsSeenOnTheEngineThread) {
    CancellationTokenSource cts;
    const auto engineThread = std::this_thread::get_id();
    bool onEngine = false;
    // The coroutine reads its captures through the lambda object, so body must live as long as the
    // task. As a named local declared before t it does.
    auto body = [&](CancellationToken ct) -> Task<void> {
        try {
            co_await DelayFrame(1000, ct);
        } catch (const OperationCanceledException&) {
            onEngine = std::this_thread::get_id() == engineThread;
        }
    };
    Task<void> t = body(cts.Token());
    // The copy cancels the same source as cts. Joining before Step ensures that the cancellation
    // is there when the frame runs.
    std::thread([cts] { CancellationTokenSource(cts).Cancel(); }).join();
    Step();
    EXPECT_TRUE(t.IsSucceeded());
    EXPECT_TRUE(onEngine);
}

TEST_F(AsyncTaskTest, CancelledForgottenTaskIsNotAnError) {
    CancellationTokenSource cts;
    DelayedValue(trace, 1000, 1, false, cts.Token()).Forget();
    cts.Cancel();
    Step();
    EXPECT_EQ(PendingTaskCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AsyncTaskTest, FaultNobodyAwaitsIsLoggedOnceForgottenOrDropped) {
    Fails(100, "forgotten fault").Forget();
    { Task<void> dropped = Fails(100, "dropped fault"); }
    Task<void> awaited = Fails(100, "observed fault");
    // Catching the exception counts as observing it, so this fault stays out of the log. The
    // awaited task is taken by reference and must outlive the watcher.
    auto watcher = [](Task<void>& t) -> Task<void> {
        try {
            co_await t;
        } catch (const std::exception&) {
        }
    };
    Task<void> w = watcher(awaited);
    Step(2);
    EXPECT_EQ(log.Count("forgotten fault"), 1);
    EXPECT_EQ(log.Count("dropped fault"), 1);
    EXPECT_EQ(log.Count("observed fault"), 0);
    EXPECT_TRUE(w.IsSucceeded());
    EXPECT_TRUE(awaited.IsFaulted());
}

TEST_F(AsyncTaskTest, FaultHeldButNeverObservedIsLoggedWhenTheHandleGoes) {
    // Held through a pointer so the test can choose when the handle goes. Until then someone could
    // still read the fault, so it is not logged.
    auto t = std::make_unique<Task<void>>(Fails(0, "held fault"));
    Step();
    EXPECT_TRUE(t->IsFaulted());
    EXPECT_FALSE(log.Contains("held fault"));
    t.reset();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "held fault"));
}

TEST_F(AsyncTaskTest, SynchronousThrowIsKeptInTheTaskNotThrownAtTheCaller) {
    auto body = []() -> Task<int> {
        throw std::runtime_error("at once");
        // Never reached, but it makes the lambda a coroutine. Without it this would be a plain
        // function that throws at its caller.
        co_return 0;
    };
    Task<int> t = body();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(AsyncTaskTest, TaskNobodyHoldsKeepsRunningToItsEnd) {
    int done = 0;
    // Takes the counter as a parameter, which is copied into the coroutine frame, so the task does
    // not depend on the lambda object.
    auto body = [](int* d) -> Task<void> {
        co_await DelayFrame(3);
        ++*d;
    };
    body(&done).Forget();
    EXPECT_EQ(PendingTaskCount(), 1);
    Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PendingTaskCount(), 0);
}

TEST_F(AsyncTaskTest, SecondConcurrentAwaiterIsALogicError) {
    Task<int> shared = DelayedValue(trace, 100, 1);
    auto waiter = [](Task<int>& t) -> Task<int> { co_return co_await t; };
    Task<int> first = waiter(shared);
    // The first waiter already occupies shared, so this one faults inside its own call. The first
    // is not disturbed and still gets its value.
    Task<int> second = waiter(shared);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);
    Step();
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(AsyncTaskTest, ReadingAPendingResultIsALogicError) {
    Task<int> t = DelayedValue(trace, 100, 1);
    EXPECT_THROW(t.Result(), std::logic_error);
}

// Its destructor marks the moment when the coroutine frame holding it is destroyed.
struct Sentinel {
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

Task<void> HoldsSentinel(int* destroyed, int* resumed) {
    Sentinel s{destroyed};
    co_await Delay(100'000);
    ++*resumed;
}

TEST_F(AsyncTaskTest, ResetDropsWaitingTasksAndTheirFrames) {
    int destroyed = 0, resumed = 0;
    HoldsSentinel(&destroyed, &resumed).Forget();
    Task<void> held = HoldsSentinel(&destroyed, &resumed);
    Step();
    Engine::Reset();
    EXPECT_EQ(destroyed, 1);  // the held one goes with its handle
    EXPECT_EQ(PendingTaskCount(), 0);
    EXPECT_FALSE(held.IsCompleted());
    // Replacing the handle releases the last hold on the frame, which brings the count to 2.
    held = {};
    EXPECT_EQ(destroyed, 2);
    // Frames of 0.1 s at this scale make 200 steps worth 2000 s, far beyond the 100 s delay, so a
    // wait that survived the reset would show in resumed.
    Time::set_timeScale(100.f);
    Step(200);
    EXPECT_EQ(resumed, 0);
}

}  // namespace
}  // namespace vl::testing
