// The run timer: resuming from the stored time, the formatted time, the stored milestone rules and the
// sky's day cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sky.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/TimerManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::Scripts::GameService::Preference::IGamePreference;

namespace foundation_test {
namespace {

// Serves as the name of the loaded scene and as the key for stored times; the two must agree for
// the timer to find its values.
constexpr const char* kMap = "Level 1";

// Gives each test a temporary preference store and a loaded scene named kMap, so a test can put
// times in the store first and then see what the timer makes of them.
class RunTimer : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        SwitchScene(kMap, 2);
    }
    void TearDown() override {
        // The reverse of SetUp: the base fixture finishes while the store is still open, and the
        // store closes last.
        FoundationTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    // Builds the timer on an inactive object, since autoStart and the sky have to be in place
    // before it wakes; activating the object then lets it start with them.
    TimerManager* MakeTimer(bool autoStart = true, vl::Sky* sky = nullptr) {
        auto* go = vl::GameObject::Create("TimerManager");
        go->SetActive(false);
        auto* timer = go->AddComponent<TimerManager>();
        timer->autoStart = autoStart;
        timer->skies = sky;
        go->SetActive(true);
        return timer;
    }
    static void Run(int frames, float dt) { vl::Engine::RunFrames(frames, dt); }

    std::shared_ptr<IGamePreference> prefs = GamePreference::Instance();
};

TEST_F(RunTimer, StartsFromTheStoredRunTimeAndCountsOnlyWhileRunning) {
    // The milestone -1 stands for the current run, as opposed to the time at which a certain
    // milestone was reached.
    prefs->SetTime(30.f, kMap, -1);
    TimerManager* timer = MakeTimer();
    EXPECT_EQ(ITimerManager::Instance.get(), timer);
    Run(4, 0.25f);
    // 30 s from the store plus four frames of 0.25 s.
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 31.f) << "the map resumes its run";

    timer->PauseTimer();
    Run(4, 0.25f);
    // The second that passes while paused is not made up later: two more frames after resuming
    // give 31.5, not 32.5.
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 31.f);
    timer->ResumeTimer();
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 31.5f);

    timer->ResetTimer();
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 0.f);
    // A reset sets the time to zero but does not stop the timer.
    EXPECT_TRUE(timer->isRunning());
}

TEST_F(RunTimer, WithoutAutoStartItWaitsForStartTimer) {
    prefs->SetTime(12.f, kMap, -1);
    TimerManager* timer = MakeTimer(false);
    Run(3, 0.25f);
    EXPECT_FALSE(timer->isRunning());
    // The stored 12 s are not read until StartTimer; before that the timer shows 0.
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 0.f);
    timer->StartTimer();
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 12.f);
}

TEST_F(RunTimer, ADamagedStoredTimeIsReportedAndTheRunStartsAtZero) {
    // NaN stays NaN through every addition, so a single damaged value would spoil the whole run if
    // it were taken over.
    prefs->SetTime(std::numeric_limits<float>::quiet_NaN(), kMap, -1);
    vl::LogCapture log;
    TimerManager* timer = MakeTimer(false);
    timer->StartTimer();
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 0.f);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "stored run time of scene \"Level 1\""));
    EXPECT_EQ(timer->GetTimeFormatted(), "00:00:00");
}

struct Formatted {
    const char* name;
    float seconds;
    const char* text;
};
void PrintTo(const Formatted& c, std::ostream* os) {
    *os << c.name << ": " << c.seconds << " s shows " << c.text;
}
class TimerFormat : public RunTimer, public ::testing::WithParamInterface<Formatted> {};

TEST_P(TimerFormat, MinutesSecondsAndHundredthsEachTwoDigits) {
    // The time goes in through the store and no frame runs after StartTimer, so the text is made
    // from exactly this value.
    prefs->SetTime(GetParam().seconds, kMap, -1);
    TimerManager* timer = MakeTimer(false);
    timer->StartTimer();
    EXPECT_EQ(timer->GetTimeFormatted(), GetParam().text) << GetParam().seconds << " s";
}

// 75.5 s is 1 minute, 15 s and 50 hundredths. There is no hour field: 3600 s shows as 60 minutes,
// and 6125.5 s is 102 * 60 + 5.5, so the minutes may grow to three digits. The fractions are exact
// in binary, which keeps rounding out of the hundredths.
INSTANTIATE_TEST_SUITE_P(Times, TimerFormat,
                         ::testing::Values(Formatted{"over a minute", 75.5f, "01:15:50"},
                                           Formatted{"an hour", 3600.f, "60:00:00"},
                                           Formatted{"zero", 0.f, "00:00:00"},
                                           Formatted{"a quarter second", 0.25f, "00:00:25"},
                                           Formatted{"just under a minute", 59.75f, "00:59:75"},
                                           Formatted{"past a hundred minutes", 6125.5f, "102:05:50"}),
                         vl::test::CaseName{});

TEST_F(RunTimer, SaveTimeAlwaysWritesTheRunAndEachMilestoneOnlyOnce) {
    prefs->SetTime(10.f, kMap, -1);
    // Milestone 70 already has a time, while milestone 20 has none.
    prefs->SetTime(42.f, kMap, 70);
    TimerManager* timer = MakeTimer(false);
    timer->StartTimer();

    timer->SaveTime(20);
    timer->SaveTime(70);
    EXPECT_FLOAT_EQ(prefs->GetTime(kMap, 20), 10.f) << "a milestone not reached before takes the run time";
    EXPECT_FLOAT_EQ(prefs->GetTime(kMap, 70), 42.f) << "a milestone keeps its first time";

    Run(4, 0.25f);
    timer->SaveTime(-1);
    timer->SaveTime(20);
    // 10 s plus four frames of 0.25 s. The run's own entry is overwritten, while milestone 20
    // keeps the 10 s from its first save.
    EXPECT_FLOAT_EQ(prefs->GetTime(kMap, -1), 11.f) << "the current run is written every time";
    EXPECT_FLOAT_EQ(prefs->GetTime(kMap, 20), 10.f);
    EXPECT_FLOAT_EQ(prefs->GetTime("Level 2", 20), 0.f) << "keys are per scene";

    prefs->ClearTime(kMap);  // a new game
    timer->SaveTime(70);
    // Clearing the stored times makes the milestone free again, but it does not touch the running
    // timer, which still stands at 11 s.
    EXPECT_FLOAT_EQ(prefs->GetTime(kMap, 70), 11.f);
}

class SkyCycle : public RunTimer {
protected:
    void SetUp() override {
        RunTimer::SetUp();
        // Made after the base SetUp, which switches the scene; a sky created earlier would belong
        // to the scene being left.
        sky = vl::GameObject::Create("Sky")->AddComponent<vl::Sky>();
    }
    vl::Sky* sky = nullptr;
};

TEST_F(SkyCycle, RisesHoldsFallsAndHoldsWhileTheTimerRuns) {
    TimerManager* timer = MakeTimer(true, sky);
    // Changed after the timer has started but before its first frame, so the whole cycle runs with
    // these durations.
    timer->dayDuration = 1.f;
    timer->delayTime = 0.5f;
    std::vector<float> seen;
    for (int i = 0; i < 14; ++i) {
        Run(1, 0.25f);
        seen.push_back(sky->timeOfDay());
    }
    // Each 0.25 s frame moves the sky by 0.25 / 1, so a rise or fall takes four frames and a hold
    // of 0.5 s takes two. One cycle is 12 frames, and frames 13 and 14 begin the next rise.
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.f,  // rise; at 1 the hold begins
                                         1.f,   1.f,               // hold of 0.5 s
                                         0.75f, 0.5f, 0.25f, 0.f,  // fall; at 0 the hold begins
                                         0.f,   0.f,               // hold
                                         0.25f, 0.5f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_TRUE(timer->isDay());

    timer->PauseTimer();
    Run(4, 0.25f);
    EXPECT_NEAR(sky->timeOfDay(), 0.5f, 1e-5f) << "a paused run stops the sky";
}

TEST_F(SkyCycle, AtSixtyFramesASecondEachPhaseEndsOnTheFrameItsDurationNames) {
    TimerManager* timer = MakeTimer(true, sky);
    timer->dayDuration = 1.f;
    timer->delayTime = 0.5f;
    std::vector<int> holdChanges;  // frames on which the hold began or ended
    bool holding = false;
    for (int frame = 1; frame <= 180; ++frame) {
        Run(1, 1.f / 60.f);
        // Notes a frame only when the state differs from the one before, so the list holds the
        // starts and ends of holds in turn: 60, 60 + 30, 90 + 60 and 150 + 30.
        if (timer->isInDelay() != holding) holdChanges.push_back(frame);
        holding = timer->isInDelay();
    }
    // A 1 s rise, a 0.5 s hold, a 1 s fall and a 0.5 s hold.
    EXPECT_EQ(holdChanges, (std::vector<int>{60, 90, 150, 180}));
}

TEST_F(SkyCycle, NoCycleWithoutADurationOrWithoutASky) {
    TimerManager* timer = MakeTimer(true, sky);
    // A duration of zero gives no rate to move the sky by, so the sky stays where it is while the
    // run time goes on.
    timer->dayDuration = 0.f;
    Run(8, 0.25f);
    EXPECT_FLOAT_EQ(sky->timeOfDay(), 0.f);
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 2.f) << "the run time still counts";

    timer->dayDuration = 1.f;
    // The timer was given this sky and must notice that it is gone: the next four frames still add
    // their second, from 2 to 3.
    vl::Objects::DestroyImmediate(sky->gameObject());
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(timer->GetTimeInSeconds(), 3.f);
}

}  // namespace
}  // namespace foundation_test
