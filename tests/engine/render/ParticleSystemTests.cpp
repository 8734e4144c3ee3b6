/*
 * Checks the playback states of a particle system (playing, emitting, paused, stopped) against
 * simulated time, and the clamping of the sky's time of day. Tests build a system through Make,
 * start it by hand, advance the engine in quarter-second frames with Run, and compare state, clock
 * and particle count. The counts rest on the default emission of 10 particles per second, so half
 * a second gives 5. Playing outlasts emitting: a system counts as playing until its last particle
 * is gone. The engine is reset around each test because its objects and clock are shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sky.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// Frames of 0.25 s, exact in binary.
class ParticleTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Run(float seconds) { Engine::RunSeconds(seconds, kDt); }

    // A stopped system built inactive, so its settings are in place before it wakes (as data does).
    ParticleSystem* Make(const char* name, float duration, float lifetime, bool loop,
                         Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.duration = duration;
        ps->main.startLifetime = lifetime;
        ps->main.loop = loop;
        // Turned off so that the test's own Play call starts the system, not the activation on the
        // next line.
        ps->main.playOnAwake = false;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, OneShotPlaysUntilItsLastParticleHasDied) {
    auto* ps = Make("Confetti", 1.f, 0.5f, false);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Emission ends at the duration of 1 s, but a particle born near that moment lives 0.5 s more.
    // The system therefore still plays at 1.25 s and is stopped at 1.5 s.
    Run(1.f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    Run(0.25f);
    EXPECT_TRUE(ps->isPlaying());
    Run(0.25f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, LoopingPlaysOnAndItsTimeWraps) {
    auto* ps = Make("Trail", 2.f, 1.f, true);
    ps->Play();
    Run(5.f);
    EXPECT_TRUE(ps->isPlaying());
    // Two full loops of 2 s take up 4 of the 5 seconds, which leaves 1 s on the clock.
    EXPECT_FLOAT_EQ(ps->time(), 1.f);
    EXPECT_EQ(ps->particleCount(), 10);  // 10 per second, each living 1 s
}

TEST_F(ParticleTest, PauseResumesWhereItWasInsteadOfRestarting) {
    auto* ps = Make("Fire", 4.f, 1.f, false);
    ps->Play();
    Run(1.5f);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    // Ten seconds is longer than the whole duration of 4 s, so a clock that ran on during the
    // pause could not still read 1.5.
    Run(10.f);
    EXPECT_FLOAT_EQ(ps->time(), 1.5f);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ps->time(), 2.f);
}

// One way of stopping and the playing state expected from it, first straight after the call and
// then one particle lifetime later.
struct StopCase {
    const char* name;
    ParticleSystemStopBehavior behavior;
    bool playingRightAfter;
    bool playingAfterLifetime;
};
// gtest finds this overload through the namespace of StopCase and uses it to print the parameter
// readably in failure messages.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << "stop " << c.name << ": " << (c.playingRightAfter ? "playing" : "stopped") << " right after, "
        << (c.playingAfterLifetime ? "playing" : "stopped") << " a lifetime later";
}
class ParticleStop : public ParticleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ParticleStop, StopBehaviour) {
    auto* ps = Make("Smoke", 5.f, 1.f, true);
    ps->Play();
    Run(2.f);
    // Particles live 1 s and the system has run for 2 s, so some are in the air here. StopEmitting
    // lets them finish and the system still counts as playing; StopEmittingAndClear removes them
    // and ends playback in the same call.
    ps->Stop(true, GetParam().behavior);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->isPlaying(), GetParam().playingRightAfter) << GetParam().name;
    Run(1.f);
    EXPECT_EQ(ps->isPlaying(), GetParam().playingAfterLifetime) << GetParam().name;
    // Not playing could also mean paused, so a system that has ended must report stopped as well.
    EXPECT_TRUE(ps->isStopped() || GetParam().playingAfterLifetime);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, ParticleStop,
    ::testing::Values(StopCase{"emitting", ParticleSystemStopBehavior::StopEmitting, true, false},
                      StopCase{"and clear", ParticleSystemStopBehavior::StopEmittingAndClear, false, false}),
    vl::test::CaseName{});

TEST_F(ParticleTest, ClearRemovesParticlesButKeepsEmitting) {
    auto* ps = Make("Sparks", 5.f, 2.f, true);
    ps->Play();
    Run(2.f);
    // At 10 per second for 2 s with a lifetime of 2 s, none has expired yet, which gives 20.
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5f);
    // Half a second of emission after the clear: 0.5 * 10 = 5.
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, ClearAfterStoppingEndsThePlayback) {
    auto* ps = Make("Sparks", 5.f, 2.f, true);
    ps->Play();
    Run(1.f);
    ps->Stop();
    // Stop without arguments leaves the living particles, and at an age of up to 1 s of their 2 s
    // they keep the system playing.
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    // One frame is run after the clear before the system is expected to report stopped. Without
    // the clear, the particles would have kept it playing for up to 2 s more.
    Run(kDt);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, CallsReachChildSystemsUnlessAskedNotTo) {
    auto* root = Make("Root", 1.f, 1.f, true);
    auto* child = Make("Child", 1.f, 1.f, true, root->transform());
    auto* grandchild = Make("Grandchild", 1.f, 1.f, true, child->transform());
    grandchild->gameObject()->SetActive(false);
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // The root is already playing at this point, yet the call must still be passed on to the
    // children.
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());  // inactive ones are included
    root->Pause();
    EXPECT_TRUE(child->isPaused());
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, PlayOnAwakePlaysAtActivationAndDeactivationClears) {
    auto* go = GameObject::Create("Dust");
    auto* ps = go->AddComponent<ParticleSystem>();
    // The object is active when the component is added, so it wakes at once and playOnAwake, left
    // at its default, starts it.
    EXPECT_TRUE(ps->isPlaying());
    Run(1.f);
    go->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Activation starts playback afresh: the clock reads 0 and not the 1 s reached before.
    EXPECT_FLOAT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleTest, ScaledTimeByDefaultUnscaledOnRequest) {
    auto* scaled = Make("Scaled", 5.f, 1.f, true);
    auto* unscaled = Make("Unscaled", 5.f, 1.f, true);
    unscaled->main.useUnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    Time::set_timeScale(0.f);
    // Run still advances real time at a time scale of 0, so the system on unscaled time moves by 1
    // s while the other stands still.
    Run(1.f);
    EXPECT_FLOAT_EQ(scaled->time(), 0.f);
    EXPECT_FLOAT_EQ(unscaled->time(), 1.f);
    Time::set_timeScale(1.f);
}

TEST_F(ParticleTest, StartDelayCountsAsPlayingBeforeTheFirstParticle) {
    auto* ps = Make("Late", 1.f, 1.f, false);
    ps->main.startDelay = 1.f;
    ps->Play();
    Run(0.5f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    Run(1.f);
    // Of the 1.5 s run so far, the first second is the delay. The remaining 0.5 s at 10 per second
    // gives 5 particles.
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, InvalidSettingsFromDataAreRepairedWithAWarning) {
    LogCapture log;
    auto* go = GameObject::Create("Broken");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = -3.f;
    ps->main.startLifetime = std::nanf("");
    // The bad values are set while the object is inactive, and activation is what repairs them: a
    // negative duration becomes 0.05 and a NaN lifetime becomes 5. Each repair logs one line
    // naming the object, hence the count of 2.
    go->SetActive(true);
    EXPECT_FLOAT_EQ(ps->duration(), 0.05f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime, 5.f);
    EXPECT_EQ(log.Count("'Broken'"), 2);
}

// ---------------------------------------------------------------- sky

struct SkyCase {
    const char* name;
    float in;
    float out;
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name << ": " << c.in << " reads " << c.out; }
// Has no fixture behind it, so the test body resets the engine itself before and after.
class SkyClamp : public ::testing::TestWithParam<SkyCase> {};

TEST_P(SkyClamp, TimeOfDayStaysWithinZeroOne) {
    Engine::Reset();
    auto* sky = GameObject::Create("Sky")->AddComponent<Sky>();
    sky->set_timeOfDay(GetParam().in);
    EXPECT_FLOAT_EQ(sky->timeOfDay(), GetParam().out);
    Engine::Reset();
}

// NaN compares false with every number, so an ordinary range check can let it through; here it
// must read back as 0.
INSTANTIATE_TEST_SUITE_P(Values, SkyClamp,
                         ::testing::Values(SkyCase{"below zero", -0.5f, 0.f}, SkyCase{"zero", 0.f, 0.f},
                                           SkyCase{"between", 0.3f, 0.3f}, SkyCase{"one", 1.f, 1.f},
                                           SkyCase{"above one", 1.7f, 1.f},
                                           SkyCase{"not a number", std::nanf(""), 0.f}),
                         vl::test::CaseName{});

}  // namespace
