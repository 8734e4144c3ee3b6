/*
 * Checks when a routine started on a host component resumes, what stops it, and when its frame and
 * its record go away. StartCoroutine runs the body up to its first unfinished wait; Step then
 * advances frames, and the awaited object decides in which frame, and where inside it, the body
 * goes on. Routines and Recorder hooks write to one Trace through F, so a trace shows order and
 * timing together. Traces and counters are passed by reference or pointer and must stay alive
 * while the routine can still run.
 */
#include "engine/async/Routine.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestUtil.h"
#include "engine/async/FramePool.h"
#include "tests/support/CaseName.h"

namespace vl::testing {
namespace {

using Trace = std::vector<std::string>;

// Labels an event with the frame in which this is called: F("tick") during frame 3 gives "tick 3".
std::string F(const char* what) { return std::string(what) + " " + std::to_string(Time::frameCount()); }

// Records its own hooks next to what routines record, so the order inside a frame shows.
class Recorder : public Component {
public:
    // Not owned. It must be set before the first Step, since Update and LateUpdate use it without
    // a check.
    Trace* trace = nullptr;
    // Off by default, so that tests about other hooks get no FixedUpdate entries in their trace.
    bool fixed = false;
    void FixedUpdate() override {
        if (fixed) trace->push_back(F("FixedUpdate"));
    }
    void Update() override { trace->push_back(F("Update")); }
    void LateUpdate() override { trace->push_back(F("LateUpdate")); }
};

class Host : public Component {};

class AsyncRoutineTest : public AsyncTest {
protected:
    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    Trace trace;
};

// Never ends by itself. The first tick happens inside StartCoroutine, so after n frames the count
// is n + 1, a sum several tests below rely on.
Routine Ticker(Trace& t, int* ticks) {
    for (;;) {
        ++*ticks;
        t.push_back(F("tick"));
        co_await NextFrame{};
    }
}

Routine YieldNull(Trace& t) {
    t.push_back(F("first"));
    // Waits one frame: started in frame 1, the routine goes on in frame 2, between Update and
    // LateUpdate.
    co_yield nullptr;
    t.push_back(F("second"));
}

TEST_F(AsyncRoutineTest, FirstPartRunsInsideStartThenResumesAfterUpdate) {
    auto* rec = GameObject::Create("rec")->AddComponent<Recorder>();
    rec->trace = &trace;
    // Lets the recorder go through frame 1 before the host exists; clearing the trace then leaves
    // only what the routine's own start and frame 2 record.
    Step();
    trace.clear();
    StartCoroutine(MakeHost(), YieldNull(trace));
    EXPECT_EQ(trace, Trace{"first 1"});
    Step();
    EXPECT_EQ(trace, (Trace{"first 1", "Update 2", "second 2", "LateUpdate 2"}));
}

// One body for both clocks, so the two kinds of wait differ in nothing but the awaited type.
Routine Seconds(Trace& t, float s, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{s};
    else
        co_await WaitForSeconds{s};
    t.push_back(F(realtime ? "realtime" : "scaled"));
}

TEST_F(AsyncRoutineTest, ScaledWaitFreezesAtTimeScaleZeroWhileRealtimeGoesOn) {
    Host* h = MakeHost();
    StartCoroutine(h, Seconds(trace, 0.5f, false));
    StartCoroutine(h, Seconds(trace, 0.5f, true));
    Time::set_timeScale(0.f);
    // Frame 5 completes 0.5 s of real time, while the scaled wait gains nothing in ten frames. The
    // five frames after the scale returns to 1 give it its 0.5 s, hence frame 15.
    Step(10);
    EXPECT_EQ(trace, Trace{"realtime 5"});
    Time::set_timeScale(1.f);
    Step(5);
    EXPECT_EQ(trace, (Trace{"realtime 5", "scaled 15"}));
}

struct TimedWait {
    const char* name;
    float seconds;
    float timeScale;
    // Counted from a start in frame 0, with frames of 0.02 s before scaling.
    int resumesAtFrame;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the type.
void PrintTo(const TimedWait& c, std::ostream* os) {
    *os << c.name << ": " << c.seconds << " s at time scale " << c.timeScale << " resumes at frame "
        << c.resumesAtFrame;
}
class TimedWaits : public AsyncRoutineTest, public ::testing::WithParamInterface<TimedWait> {};

TEST_P(TimedWaits, ResumeInTheFirstFrameTheTimeHasPassed) {
    Time::set_timeScale(GetParam().timeScale);
    StartCoroutine(MakeHost(), Seconds(trace, GetParam().seconds, false));
    // A wait of 0.05 s falls between frame 2 (0.04 s) and frame 3 (0.06 s), so it resumes in 3. At
    // half speed a frame adds only 0.01 s, so 0.1 s takes 10 frames. Twenty frames leave room for
    // every case.
    Step(20, 0.02f);
    ASSERT_EQ(trace.size(), 1u) << GetParam().name;
    EXPECT_EQ(trace[0], "scaled " + std::to_string(GetParam().resumesAtFrame)) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(AsyncWaits, TimedWaits,
                         ::testing::Values(TimedWait{"zero waits a frame", 0.f, 1.f, 1},
                                           TimedWait{"negative waits a frame", -1.f, 1.f, 1},
                                           TimedWait{"whole frames", 0.1f, 1.f, 5},
                                           TimedWait{"between frames", 0.05f, 1.f, 3},
                                           TimedWait{"half speed", 0.1f, 0.5f, 10}),
                         vl::test::CaseName{});

// The second end-of-frame wait begins at the end of a frame and must not be met by that same one:
// the first is over in frame 2, the second in frame 3.
Routine FixedThenEnd(Trace& t) {
    co_await WaitForFixedUpdate{};
    t.push_back(F("fixed wait"));
    co_await WaitForEndOfFrame{};
    t.push_back(F("end of frame"));
    co_await WaitForEndOfFrame{};
    t.push_back(F("end of frame"));
}

TEST_F(AsyncRoutineTest, FixedAndEndOfFrameWaitsKeepTheirPlaceInTheFrame) {
    auto* rec = GameObject::Create("rec")->AddComponent<Recorder>();
    rec->trace = &trace;
    rec->fixed = true;
    // A frame of 0.02 s holds exactly one fixed step, so the expected trace has one FixedUpdate
    // for each frame.
    Step(1, 0.02f);
    trace.clear();
    StartCoroutine(MakeHost(), FixedThenEnd(trace));
    Step(2, 0.02f);
    EXPECT_EQ(trace, (Trace{"FixedUpdate 2", "fixed wait 2", "Update 2", "LateUpdate 2", "end of frame 2",
                            "FixedUpdate 3", "Update 3", "LateUpdate 3", "end of frame 3"}));
}

Routine FixedWaitCount(int* resumed) {
    for (;;) {
        co_await WaitForFixedUpdate{};
        ++*resumed;
    }
}

TEST_F(AsyncRoutineTest, FixedWaitResumesOncePerFixedStepAndNotAtTimeScaleZero) {
    int resumed = 0;
    StartCoroutine(MakeHost(), FixedWaitCount(&resumed));
    Step(1, 0.1f);  // five fixed steps of 0.02
    EXPECT_EQ(resumed, 5);
    // With no scaled time passing there are no fixed steps, so three more frames leave the count
    // at 5.
    Time::set_timeScale(0.f);
    Step(3, 0.1f);
    EXPECT_EQ(resumed, 5);
}

// The two waits put its end, or its exception, two frames after its start: started in frame 0, it
// ends in frame 2.
Routine Child(Trace& t, bool fail) {
    t.push_back(F("child start"));
    co_await NextFrame{};
    co_await NextFrame{};
    if (fail) throw std::runtime_error("child failed");
    t.push_back(F("child end"));
}

Routine Parent(Trace& t, bool fail, bool catchIt) {
    t.push_back(F("parent start"));
    if (catchIt) {
        try {
            // The child starts inside this expression and its exception comes out of it, so the
            // try block must enclose the co_await itself.
            co_await Child(t, fail);
        } catch (const std::exception& e) {
            t.push_back(F(e.what()));
        }
    } else {
        co_await Child(t, fail);
    }
    t.push_back(F("parent end"));
}

TEST_F(AsyncRoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    StartCoroutine(MakeHost(), Parent(trace, false, false));
    EXPECT_EQ(trace, (Trace{"parent start 0", "child start 0"}));
    Step(3);
    // The parent goes on in frame 2, the same frame in which the child ends; returning from a
    // nested routine costs no extra frame.
    EXPECT_EQ(trace, (Trace{"parent start 0", "child start 0", "child end 2", "parent end 2"}));
}

TEST_F(AsyncRoutineTest, ParentMayCatchWhatANestedRoutineThrows) {
    StartCoroutine(MakeHost(), Parent(trace, true, true));
    Step(3);
    EXPECT_EQ(trace, (Trace{"parent start 0", "child start 0", "child failed 2", "parent end 2"}));
    // An exception the parent has caught counts as handled and must leave no trace in the log.
    EXPECT_FALSE(log.Contains(LogLevel::Exception, "child failed"));
}

TEST_F(AsyncRoutineTest, UncaughtExceptionIsLoggedWithTheHostAndEndsTheRoutine) {
    Host* h = MakeHost("Spinner");
    Coroutine* c = StartCoroutine(h, Parent(trace, true, false));
    // Taken while the record exists. The raw pointer must not be used once the record is gone, so
    // the last check goes through ref.
    Ref<Coroutine> ref(c);
    Step(3);
    EXPECT_EQ(trace, (Trace{"parent start 0", "child start 0"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "child failed"));
    EXPECT_TRUE(log.Contains("Spinner"));
    EXPECT_EQ(RunningCoroutineCount(h), 0);
    EXPECT_FALSE(ref);  // the record went at the end of that frame
}

// Each case does something to the host mid-run and says whether its routine must stop.
struct StopCase {
    const char* name;
    // Called between frames with a live host. It may destroy that host, so the test does not touch
    // the pointer afterwards.
    std::function<void(Host*)> act;
    bool stops;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name << (c.stops ? ": the routine stops" : ": the routine goes on");
}
class StopRules : public AsyncRoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRules, RoutineStopsOnlyWithItsObjectOrHost) {
    Host* h = MakeHost();
    int ticks = 0;
    StartCoroutine(h, Ticker(trace, &ticks));
    Step(2);
    // One tick from the start and one from each of the two frames. Three more frames then either
    // leave the count at 3 or bring it to 6.
    ASSERT_EQ(ticks, 3);
    GetParam().act(h);
    Step(3);
    if (GetParam().stops) {
        EXPECT_EQ(ticks, 3) << GetParam().name;
    } else {
        EXPECT_EQ(ticks, 6) << GetParam().name;
    }
}
// The routine survives in the first and last cases only: disabling the host component, and
// destroying a second Host on the same object. So neither the enabled flag nor the loss of a
// sibling component may stop it.
INSTANTIATE_TEST_SUITE_P(
    AsyncHost, StopRules,
    ::testing::Values(StopCase{"component disabled", [](Host* h) { h->set_enabled(false); }, false},
                      StopCase{"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }, true},
                      StopCase{"deactivated and reactivated at once",
                               [](Host* h) {
                                   h->gameObject()->SetActive(false);
                                   // Being active again before the next frame does not bring the
                                   // routine back; deactivation has already ended it.
                                   h->gameObject()->SetActive(true);
                               },
                               true},
                      StopCase{"parent deactivated",
                               [](Host* h) {
                                   GameObject* parent = GameObject::Create("parent");
                                   h->transform()->SetParent(parent->transform());
                                   // The host's own object is never switched off here. Becoming
                                   // inactive through its parent is enough to stop the routine.
                                   parent->SetActive(false);
                               },
                               true},
                      StopCase{"component destroyed", [](Host* h) { Objects::DestroyImmediate(h); }, true},
                      StopCase{"object destroyed at once",
                               [](Host* h) { Objects::DestroyImmediate(h->gameObject()); }, true},
                      StopCase{"other component destroyed",
                               [](Host* h) { Objects::Destroy(h->gameObject()->AddComponent<Host>()); },
                               false}),
    vl::test::CaseName{});

TEST_F(AsyncRoutineTest, DestroyedInTheSameFrameStopsBeforeTheNextResume) {
    Host* h = MakeHost();
    int ticks = 0;
    StartCoroutine(h, Ticker(trace, &ticks));
    Objects::Destroy(h->gameObject());  // carried out at this frame's end, before the routine's turn
    Step(2);
    // One tick inside StartCoroutine and one in frame 1, at whose end the object goes; frame 2
    // adds none.
    EXPECT_EQ(ticks, 2);
}

TEST_F(AsyncRoutineTest, StartingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
    Host* h = MakeHost("Sleeper");
    h->gameObject()->SetActive(false);
    int ticks = 0;
    // A refused start returns null and does not run even the part before the first wait.
    // Activating the object later does not make up for it.
    EXPECT_EQ(StartCoroutine(h, Ticker(trace, &ticks)), nullptr);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sleeper"));
    h->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(ticks, 0);
}

TEST_F(AsyncRoutineTest, StartingOnADisabledComponentOfAnActiveObjectRuns) {
    Host* h = MakeHost();
    h->set_enabled(false);
    int ticks = 0;
    StartCoroutine(h, Ticker(trace, &ticks));
    Step(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AsyncRoutineTest, StopCoroutineAndStopAllOnlyTouchTheirOwn) {
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    int a1 = 0, a2 = 0, b1 = 0;
    Coroutine* first = StartCoroutine(a, Ticker(trace, &a1));
    StartCoroutine(a, Ticker(trace, &a2));
    StartCoroutine(b, Ticker(trace, &b1));
    EXPECT_EQ(RunningCoroutineCount(a), 2);
    StopCoroutine(first);
    Step();
    // Stopped before any frame ran, so only the tick from its start counts. The second routine on
    // the same host goes on to 2.
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(a2, 2);
    StopAllCoroutines(a);
    Step();
    EXPECT_EQ(a2, 2);
    // Three ticks, from the start and two frames: stopping everything on host a leaves the routine
    // on b alone.
    EXPECT_EQ(b1, 3);
    EXPECT_EQ(RunningCoroutineCount(a), 0);
    EXPECT_EQ(RunningCoroutineCount(b), 1);
    // Null is an accepted argument; the call has nothing to stop.
    StopCoroutine(nullptr);
}

// Takes a pointer to the handle because the handle is only known once StartCoroutine has returned.
// The first wait guarantees that the caller has stored it before *self is read.
Routine StopsItself(Coroutine** self, int* after) {
    co_await NextFrame{};
    StopCoroutine(*self);
    ++*after;  // runs on to the next wait, then ends
    co_await NextFrame{};
    ++*after;
}

TEST_F(AsyncRoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    Coroutine* self = nullptr;
    int after = 0;
    self = StartCoroutine(MakeHost(), StopsItself(&self, &after));
    Step(3);
    EXPECT_EQ(after, 1);
}

TEST_F(AsyncRoutineTest, RefToAStoppedRoutineEmptiesAtTheEndOfTheFrame) {
    int ticks = 0;
    Coroutine* c = StartCoroutine(MakeHost(), Ticker(trace, &ticks));
    Ref<Coroutine> ref(c);
    StopCoroutine(c);
    // Stopping ends the routine but keeps its record until the frame ends, so ref can still be
    // followed and running() already reads false.
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->running());
    Step();
    EXPECT_FALSE(ref);
}

Routine Until(Trace& t, const int* value, int target) {
    // The predicate keeps the pointer, not the number, so each check reads the current value. With
    // 5 >= 5 at the start the wait is over at once and costs no frame.
    co_await WaitUntil{[value, target] { return *value >= target; }};
    t.push_back(F("until"));
    co_await WaitWhile{[value] { return *value < 100; }};
    t.push_back(F("while"));
}

TEST_F(AsyncRoutineTest, WaitUntilAndWaitWhileCheckNowThenEveryFrame) {
    int value = 5;
    StartCoroutine(MakeHost(), Until(trace, &value, 5));
    EXPECT_EQ(trace, Trace{"until 0"});
    Step(2);
    value = 100;
    EXPECT_EQ(trace.size(), 1u);
    // The change to 100 was made between frames and is noticed only by the check in frame 3.
    Step();
    EXPECT_EQ(trace, (Trace{"until 0", "while 3"}));
}

Routine ThrowingPredicate() {
    co_await WaitUntil{[] {
        // False at the start and in frame 1, then throws in frame 2, so the exception comes from a
        // later check and not from inside StartCoroutine.
        if (Time::frameCount() >= 2) throw std::runtime_error("predicate broke");
        return false;
    }};
}

TEST_F(AsyncRoutineTest, ThrowingPredicateEndsTheRoutineWithALogLine) {
    Host* h = MakeHost();
    StartCoroutine(h, ThrowingPredicate());
    Step(3);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "predicate broke"));
    EXPECT_EQ(RunningCoroutineCount(h), 0);
}

// Counts destructor runs. As a local of a coroutine it lives in the coroutine's frame, so the
// count shows when that frame is destroyed.
struct Sentinel {
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

Routine HoldsSentinel(int* destroyed) {
    Sentinel s{destroyed};
    // Far longer than any test using it steps, so a destroyed sentinel means the frame was
    // dropped, not that the routine finished.
    co_await WaitForSeconds{100.f};
}

TEST_F(AsyncRoutineTest, ResetDropsRoutinesAndTheirFrames) {
    int destroyed = 0;
    StartCoroutine(MakeHost(), HoldsSentinel(&destroyed));
    Step();
    Engine::Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AsyncRoutineTest, StoppedRoutineFrameIsDestroyedAtOnce) {
    int destroyed = 0;
    Coroutine* c = StartCoroutine(MakeHost(), HoldsSentinel(&destroyed));
    StopCoroutine(c);
    // No Step in between: the frame goes inside StopCoroutine, while the record stays until the
    // end of the frame.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AsyncRoutineTest, DestroyingACoroutineHandleStopsItsRoutine) {
    int destroyed = 0, ticks = 0;
    Host* h = MakeHost();
    Coroutine* waiting = StartCoroutine(h, HoldsSentinel(&destroyed));
    Coroutine* ticking = StartCoroutine(h, Ticker(trace, &ticks));
    Objects::DestroyImmediate(waiting);
    EXPECT_EQ(destroyed, 1);
    Objects::Destroy(ticking);
    Step(3);
    EXPECT_EQ(ticks, 2);  // the deferred destroy lands at the end of the first frame
    EXPECT_EQ(RunningCoroutineCount(h), 0);
}

// Nests a second routine so that each round needs two coroutine frames. It lasts three engine
// frames, one here and two in Child.
Routine ShortLived(Trace& t) {
    co_await NextFrame{};
    co_await Child(t, false);
}

TEST_F(AsyncRoutineTest, FramesAndRecordsAreReusedOnceThePoolHasGrown) {
    Host* h = MakeHost();
    Trace t;
    for (int i = 0; i < 3; ++i) {
        StartCoroutine(h, ShortLived(t));
        Step(4);
    }
    // Three rounds have warmed the pool up, each with four steps so that its routine ended before
    // the next began. From here on, 50 more rounds must take no new block from the system.
    const auto before = frame_pool::ThreadStats().blocksFromSystem;
    for (int i = 0; i < 50; ++i) {
        StartCoroutine(h, ShortLived(t));
        Step(4);
    }
    EXPECT_EQ(frame_pool::ThreadStats().blocksFromSystem, before);
}

}  // namespace
}  // namespace vl::testing
