// The ability scheduler's choice, restarts, the stop guard and the disabled scheduler, on probe abilities.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "tests/game/character/AbilityProbe.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using Tarvick::AbilityScheduler;
using Tarvick::Abilities::AbstractAbility;

// Each frame in these tests has this fixed step, so times turn into whole frames: 0.05 s is 3
// frames and 0.15 s is 9.
constexpr float kDt = 1.f / 60.f;

// SetUp builds the object with two probes of equal priority but leaves the scheduler to each test,
// so that priorities can be set and the set of abilities is complete before it wakes. A test then
// raises flags on the probes, runs frames, and reads the probes' counters beside the logs filled
// by the scheduler's events.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        hero = vl::GameObject::Create("Hero");
        first = AddAbility(1);
        second = AddAbility(1);
    }
    void TearDown() override { vl::Engine::Reset(); }

    // Call this before AddScheduler. The order of the calls is the component order, which decides
    // ties between equal priorities.
    ProbeAbility* AddAbility(int priority) {
        auto* ability = hero->AddComponent<ProbeAbility>();
        ability->SetPriority(priority);
        return ability;
    }
    // The scheduler gathers the abilities the object holds when it wakes.
    AbilityScheduler* AddScheduler() {
        scheduler = hero->AddComponent<AbilityScheduler>();
        // The handlers are attached after AddComponent has returned, so the logs hold what the
        // scheduler raises from then on, not anything raised while it was being added.
        started =
            scheduler->OnAbilityStarted.Subscribe([this](AbstractAbility* a) { startedLog.push_back(a); });
        stopped =
            scheduler->OnAbilityStopped.Subscribe([this](AbstractAbility* a) { stoppedLog.push_back(a); });
        updated = scheduler->OnUpdatedAbilities.Subscribe([this] { ++updatedCount; });
        return scheduler;
    }
    static void Frames(int n) { vl::Engine::RunFrames(n, kDt); }
    static void Seconds(float s) { vl::Engine::RunSeconds(s, kDt); }

    vl::GameObject* hero = nullptr;
    ProbeAbility* first = nullptr;
    ProbeAbility* second = nullptr;
    AbilityScheduler* scheduler = nullptr;
    // Both logs keep order and repeats, so a start or stop reported twice shows as an extra entry
    // instead of being hidden.
    std::vector<AbstractAbility*> startedLog;
    std::vector<AbstractAbility*> stoppedLog;
    int updatedCount = 0;
    vl::Connection started, stopped, updated;
};

struct ChoiceCase {
    const char* name;
    int firstPriority;
    int secondPriority;
    int runningBefore;  // 0 none, 1 the first component, 2 the second
    int expected;       // which one is current once both are ready
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages.
// It has to stay in the namespace of the type it prints.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam to the existing fixture. TestWithParam would bring in a second
// testing::Test base beside the one from SchedulerTest.
class SchedulerChoice : public SchedulerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SchedulerChoice, PicksByStrictPriorityThenComponentOrder) {
    const ChoiceCase& c = GetParam();
    first->SetPriority(c.firstPriority);
    second->SetPriority(c.secondPriority);
    AddScheduler();
    // Indexed by the case's numbers: entry 0 is null, so a case with nothing running skips the
    // block below, and 1 and 2 select the two components.
    ProbeAbility* probes[] = {nullptr, first, second};
    // The chosen probe is ready alone for one frame and so starts without a rival. Three more
    // frames with nobody ready show that it keeps running before the real choice is made.
    if (ProbeAbility* running = probes[c.runningBefore]) {
        running->ready = true;
        Frames(1);
        running->ready = false;  // a running ability does not stop because it is no longer ready
        Frames(3);
        ASSERT_EQ(scheduler->CurrentAbility(), running);
    }
    // Both become ready before the same frame, so the outcome depends on priority, component order
    // and what already runs, not on who asked first.
    first->ready = second->ready = true;
    Frames(1);

    ProbeAbility* expected = probes[c.expected];
    ProbeAbility* other = expected == first ? second : first;
    EXPECT_EQ(scheduler->CurrentAbility(), expected);
    EXPECT_TRUE(expected->IsAbilityRunning());
    EXPECT_FALSE(other->IsAbilityRunning());
    // This holds for an ability that was already running too: being ready again while current must
    // not start it a second time.
    EXPECT_EQ(expected->starts, 1);
    // The difference covers both kinds of loser: one that never ran gives 0 - 0, a displaced one
    // gives 1 - 1.
    EXPECT_EQ(other->starts - other->stops, 0);
    if (c.runningBefore != 0 && c.expected != c.runningBefore) {
        // Displaced: torn down, reported, remembered.
        EXPECT_EQ(other->stops, 1);
        EXPECT_EQ(stoppedLog, std::vector<AbstractAbility*>{other});
        EXPECT_EQ(scheduler->LastAbility(), other);
    } else {
        EXPECT_TRUE(stoppedLog.empty());
    }
}

// The third and fourth cases separate the two rules. With equal priorities and nothing running the
// earlier component wins, but once either of them runs it stays, so component order does not count
// against a running ability.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerChoice,
                         ::testing::Values(ChoiceCase{"a tie goes to the earlier component", 1, 1, 0, 1},
                                           ChoiceCase{"the higher wins with nothing running", 1, 2, 0, 2},
                                           ChoiceCase{"an earlier equal never displaces", 1, 1, 2, 2},
                                           ChoiceCase{"a later equal never displaces", 1, 1, 1, 1},
                                           ChoiceCase{"a lower never displaces", 2, 1, 1, 1},
                                           ChoiceCase{"a higher displaces", 1, 2, 1, 2}),
                         vl::test::CaseName{});

TEST_F(SchedulerTest, GathersAbilitiesInComponentOrderAndSharesOneActionRecord) {
    AddScheduler();
    // An assertion that ends the test here, because the indexing below needs both entries to
    // exist.
    ASSERT_EQ(scheduler->CharAbilities().size(), 2u);
    EXPECT_EQ(scheduler->CharAbilities()[0].get(), first);
    EXPECT_EQ(scheduler->CharAbilities()[1].get(), second);
    // These compare shared pointers, so they ask for the very same record and not for equal
    // contents. A request written to the scheduler's record therefore reaches both abilities.
    EXPECT_EQ(first->Actions(), scheduler->characterActions());
    EXPECT_EQ(second->Actions(), scheduler->characterActions());
    EXPECT_TRUE(scheduler->characterActions()->spawn);  // a new character plays its spawn once
}

TEST_F(SchedulerTest, ARestartStopsAndStartsTheAbilityInOneFrame) {
    AddScheduler();
    first->ready = true;
    Frames(1);
    first->ready = false;
    first->restart = true;  // asked for while current, even though it is not ready
    // In this second frame the current ability is stopped, started again and then updated. That
    // gives 2 starts, 1 stop and 2 updates in all, while CurrentAbility still names the same
    // probe.
    Frames(1);
    first->restart = false;
    EXPECT_EQ(first->starts, 2);
    EXPECT_EQ(first->stops, 1);
    EXPECT_TRUE(first->IsAbilityRunning());
    EXPECT_EQ(scheduler->CurrentAbility(), first);
    EXPECT_EQ(startedLog.size(), 2u);
    EXPECT_EQ(stoppedLog, std::vector<AbstractAbility*>{first});
    EXPECT_EQ(first->updates, 2);  // updated once in each frame
}

TEST_F(SchedulerTest, AReadyHigherAbilityWinsOverARestart) {
    second->SetPriority(2);
    AddScheduler();
    first->ready = true;
    Frames(1);
    first->restart = true;
    second->ready = true;
    Frames(1);
    EXPECT_EQ(scheduler->CurrentAbility(), second);
    // One start shows that the restart was not carried out before the switch. Had it been, the
    // first ability would stand at 2 starts and 2 stops.
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->stops, 1);
}

struct GuardCase {
    const char* name;
    float after;     // seconds from the start to the stop request
    bool displaced;  // a higher ability takes over, else the ability stops itself
    bool stops;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class SchedulerStopGuard : public SchedulerTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SchedulerStopGuard, HoldsOnlyForAnAbilitysOwnEarlyStop) {
    const GuardCase& c = GetParam();
    second->SetPriority(2);
    AddScheduler();
    first->ready = true;
    Frames(1);
    first->ready = false;
    // Adding a half rounds to the nearest frame. Without it a quotient just under 3 would be cut
    // to 2, and the request would come a frame early.
    const int frames = static_cast<int>(c.after / kDt + 0.5f);
    // The frame that carries the request is run separately below. For 0.05 s that makes 2 idle
    // frames here and the third one with the request.
    Frames(frames - 1);
    if (c.displaced) {
        second->ready = true;
    } else {
        // The stop is requested from inside the ability's own update, so it reaches the scheduler
        // in the middle of a frame, while that ability is current.
        first->onUpdate = [](ProbeAbility& self) { self.StopAbility(); };
    }
    Frames(1);
    first->onUpdate = nullptr;
    second->ready = false;

    // A refused stop must leave no trace: no OnStopAbility, no report, and the ability still
    // current. An accepted one shows in all three within the same frame.
    EXPECT_EQ(first->stops, c.stops ? 1 : 0);
    EXPECT_EQ(first->IsAbilityRunning(), !c.stops);
    EXPECT_EQ(stoppedLog.size(), c.stops ? 1u : 0u);
    if (c.displaced) {
        EXPECT_EQ(scheduler->CurrentAbility(), second);
    } else {
        EXPECT_EQ(scheduler->CurrentAbility(), c.stops ? nullptr : first);
    }
}

// The first two cases put the guard's limit between 0.05 s and 0.15 s. The third repeats the early
// time with a higher ability taking over, which the guard does not hold back.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerStopGuard,
                         ::testing::Values(GuardCase{"own stop at 0.05 s is refused", 0.05f, false, false},
                                           GuardCase{"own stop at 0.15 s ends it", 0.15f, false, true},
                                           GuardCase{"displacement at 0.05 s stops it", 0.05f, true, true}),
                         vl::test::CaseName{});

TEST_F(SchedulerTest, ADisplacedAbilityStoppingItselfLaterLeavesTheNewOneRunning) {
    second->SetPriority(2);
    AddScheduler();
    first->ready = true;
    Frames(1);
    first->ready = false;
    Frames(2);
    second->ready = true;  // 0.05 s after the first started
    Frames(1);
    second->ready = false;
    ASSERT_EQ(first->stops, 1);

    // The wait takes the call well past the time in which an ability's own stop is refused, so the
    // guard cannot be the reason that nothing happens.
    Seconds(0.3f);
    first->StopAbility();  // not running: nothing
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(scheduler->CurrentAbility(), second);
    EXPECT_EQ(stoppedLog.size(), 1u);
    // One more frame shows that the ignored stop was not merely put off until the scheduler's next
    // update.
    Frames(1);
    EXPECT_EQ(scheduler->CurrentAbility(), second);
    EXPECT_EQ(second->starts, 1);
}

TEST_F(SchedulerTest, EachStopOfAnAbilityStartedTwiceIsReportedOnce) {
    AddScheduler();
    for (int run = 0; run < 2; ++run) {
        first->ready = true;
        Frames(1);
        first->ready = false;
        // Long enough for the stop guard to let the ability's own stop through, as 0.15 s already
        // is.
        Seconds(0.2f);
        first->StopAbility();
        Frames(1);
    }
    EXPECT_EQ(first->starts, 2);
    EXPECT_EQ(first->stops, 2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(stoppedLog, (std::vector<AbstractAbility*>{first, first}));
    EXPECT_EQ(scheduler->LastAbility(), first);
    EXPECT_EQ(scheduler->CurrentAbility(), nullptr);
}

TEST_F(SchedulerTest, DisabledItNeitherUpdatesNorReportsAndResumesWithTheSameAbility) {
    AddScheduler();
    first->ready = true;
    Frames(1);
    first->ready = false;
    const int updatesBefore = first->updates;
    const int reportsBefore = updatedCount;

    scheduler->StopScheduler();
    // A higher, ready rival would displace the first ability in the next frame if the scheduler
    // were still choosing.
    second->SetPriority(5);
    second->ready = true;
    Frames(10);
    EXPECT_EQ(updatedCount, reportsBefore);
    EXPECT_EQ(first->updates, updatesBefore);
    EXPECT_EQ(scheduler->CurrentAbility(), first);
    EXPECT_TRUE(first->IsAbilityRunning());
    EXPECT_EQ(first->stops, 0);

    // Cleared before the scheduler resumes, or the rival would take over in the first frame and
    // hide whether the old ability carries on.
    second->ready = false;
    scheduler->StartScheduler();
    Frames(1);
    // Exactly one more report and one more update: the ten frames missed while disabled are not
    // made up for. The start count below stays at 1, so resuming is no restart.
    EXPECT_EQ(updatedCount, reportsBefore + 1);
    EXPECT_EQ(first->updates, updatesBefore + 1);
    EXPECT_EQ(first->starts, 1);
}

}  // namespace
}  // namespace character_test
