// The runner's --trace tool on the CharacterCourse scene: when it writes a line, what the line says, and
// what it does while its object is missing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "apps/vaultline/CharacterTrace.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/health/Health.h"
#include "tests/support/CaseName.h"

namespace apps_test {

// Runs while `ready` and until told to stop; registered, as every ability of the game is.
class WaveAbility final : public Tarvick::Abilities::AbstractAbility {
public:
    WaveAbility() { abilityPriority = 10; }  // over the template's ground abilities
    bool ready = false;
    bool ReadyToRun() override { return ready; }
    void OnStartAbility() override {}
    void UpdateAbility() override {
        if (!ready) StopAbility();
    }
};
VL_COMPONENT(WaveAbility, fields.Base<Tarvick::Abilities::AbstractAbility>());

namespace {

constexpr float kDt = 1.f / 60.f;

class CharacterTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        std::string error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "CharacterCourse", error)) << error;
    }
    void TearDown() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }

    vl::runner::CharacterTrace Trace(const std::string& name) {
        return vl::runner::CharacterTrace(name, [this](const std::string& line) { lines.push_back(line); });
    }
    // Frames of the runner: one frame, then the trace's sample.
    static void Run(vl::runner::CharacterTrace& trace, float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            vl::Engine::Frame(kDt);
            trace.Sample();
        }
    }
    std::vector<std::string> lines;
};

TEST_F(CharacterTraceTest, PlayerStandingOnTheRunwayTracesGroundedEveryQuarterSecond) {
    auto trace = Trace("Player");
    trace.Sample();
    Run(trace, 1.f);
    ASSERT_EQ(lines.size(), 8u)
        << "the quarter seconds, the first frame's spawn, its end after 0.5 s and the "
           "ground ability taken up in the next frame";
    EXPECT_EQ(lines[0], "trace t=0.00 Player pos=0.00,0.00,0.00 yaw=0 grounded=1 ability=none dead=0");
    EXPECT_EQ(lines[1],
              "trace t=0.02 Player pos=0.00,0.02,0.00 yaw=0 grounded=1 ability=SpawnAbility dead=0");
    EXPECT_EQ(lines[7], "trace t=1.00 Player pos=0.00,0.02,0.00 yaw=0 grounded=1 ability=Locomotion dead=0")
        << "standing the controller's contact gap above the runway";
}

struct Pace {
    const char* name;
    float timeScale;
    std::size_t lines;  // in one second of frames, the start's line and the first frame's change included
};
void PrintTo(const Pace& p, std::ostream* os) { *os << "time scale " << p.timeScale; }
class TracePace : public CharacterTraceTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(TracePace, CountsGameTimeNotFrames) {
    vl::Time::set_timeScale(GetParam().timeScale);
    auto trace = Trace("Player");
    trace.Sample();
    Run(trace, 1.f);
    EXPECT_EQ(lines.size(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Scales, TracePace,
                         ::testing::Values(Pace{"full_speed", 1.f, 8}, Pace{"half_speed", 0.5f, 4},
                                           Pace{"paused", 0.f, 2}),
                         vl::test::CaseName{});

TEST_F(CharacterTraceTest, AbilityChangeDeathAndReviveEachWriteALineAtOnce) {
    WaveAbility* wave = nullptr;
    vl::GameObject* runner = nullptr;
    {
        vl::Engine::WakeBatch batch;  // the scheduler gathers the ability when it wakes
        runner = vl::Instantiate(vl::Resources::LoadTemplate("Characters/Character"), vl::Vector3(0, 0, 5),
                                 vl::Quaternion::identity);
        ASSERT_NE(runner, nullptr);
        runner->set_name("Runner");
        wave = runner->AddComponent<WaveAbility>();
    }
    // This runner starts without its spawn animation, so the ground ability is taken up at once.
    runner->GetComponent<Tarvick::AbilityScheduler>()->characterActions()->spawn = false;
    auto* health = runner->GetComponent<Tarvick::Components::Health>();
    auto trace = Trace("Runner");
    trace.Sample();
    Run(trace, 0.05f);
    ASSERT_EQ(lines.size(), 2u) << "the start, then the template's ground ability in the first frame";

    // Between the quarter-second lines: it starts in the next frame and may stop itself 0.1 s later.
    wave->ready = true;
    Run(trace, 0.1f);
    wave->ready = false;
    Run(trace, 0.05f);
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[2].rfind(
                  "trace t=0.07 Runner pos=0.00,0.02,5.00 yaw=0 grounded=1 ability=WaveAbility dead=0", 0),
              0u)
        << lines[2];
    EXPECT_NE(lines[3].find(" ability=none dead=0"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(" ability=Locomotion dead=0"), std::string::npos) << "taken up the next frame";

    health->Damage(0);
    trace.Sample();
    health->Revive();
    trace.Sample();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[5].find(" dead=1"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(" dead=0"), std::string::npos) << lines[6];
}

TEST_F(CharacterTraceTest, MissingObjectWarnsOnceAndIsPickedUpWhenItAppears) {
    vl::LogCapture log;
    auto trace = Trace("Nobody");
    trace.Sample();
    Run(trace, 1.f);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.Count("trace: no active object named \"Nobody\""), 1);

    vl::GameObject::Create("Nobody");
    trace.Sample();
    ASSERT_EQ(lines.size(), 1u) << "written as soon as it is found";
    EXPECT_NE(lines[0].find(" Nobody pos=0.00,0.00,0.00 yaw=0 grounded=0 ability=none dead=0"),
              std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace apps_test
