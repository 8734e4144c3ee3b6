// The air ability and the roll on a character with a scheduler, ground locomotion and the capsule mover:
// jump heights, the second jump and its limits, walk-offs and the coyote time, the fall kill, hard
// landings and the roll they start, and the roll's ground probes and turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/input/Handheld.h"
#include "engine/store/PlayerPrefs.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/abilities/AirControlAbility.h"
#include "game/character/abilities/Locomotion.h"
#include "game/character/abilities/Roll.h"
#include "game/character/health/IDamage.h"
#include "game/foundation/audio/IAudioService.h"
#include "tests/game/character/CharacterTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using MainGame::Services::Interfaces::IAudioService;
using Tarvick::Abilities::AirControlAbility;
using Tarvick::Abilities::Locomotion;
using Tarvick::Abilities::Roll;

// Takes the place of the audio service so that a test can count the Jump effect. Other effects and
// all music calls are accepted and ignored.
class CountingAudio : public IAudioService {
public:
    int jumps = 0;
    void PlayMusic(MusicClipData) override {}
    void PauseMusic() override {}
    void PlayMusic() override {}
    void NextMusic() override {}
    void SetMuteMusic(bool) override {}
    void PlaySfx(SoundFXData data) override { jumps += data == SoundFXData::Jump ? 1 : 0; }
    void PlaySound(const vl::AudioClipRef&) override {}
    void SetMuteSfx(bool) override {}
    void StopMusic() override {}
    void ChangedSound(float) override {}
    void ChangedMusic(float) override {}
    float GetSound() override { return 1.f; }
    float GetMusic() override { return 1.f; }
    void PlaySpecialMusic(std::int32_t) override {}
    void PlayMusic(std::int32_t) override {}
};

// Counts the calls and records the height of the first; it kills nobody, so a fall goes on calling.
class RecordingDamage final : public vl::Component, public Tarvick::Components::IDamage {
public:
    int calls = 0;
    // Not a number until the first call. Comparisons with it are false, so a height check fails
    // instead of passing by accident when no damage came.
    float height = NAN;
    void Damage(std::int32_t) override {
        // Later calls in the same fall come from lower down, so overwriting the height would lose
        // the frame in which the limit was passed.
        if (++calls == 1) height = transform()->position().y;
    }
};

// The template's priorities: the air ability over the roll over the ground locomotion.
class TemplateAir final : public AirControlAbility {
public:
    TemplateAir() { abilityPriority = 5; }
};
class TemplateRoll final : public Roll {
public:
    TemplateRoll() { abilityPriority = 4; }
};

std::shared_ptr<vl::AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<vl::AnimationClip>(name, length);
    clip->loop = loop;
    return clip;
}

// The states the two abilities play, with the template's clip lengths.
std::shared_ptr<const vl::AnimatorController> AirController() {
    vl::AnimatorControllerBuilder builder("Air");
    builder.Float("Speed").Float("Motion Speed");
    auto& layer = builder.AddLayer("Base Layer");
    layer.AddState("Grounded").Clip(Clip("Idle", 2.f, true));
    layer.AddState("Air.Jump").Clip(Clip("Jump", 0.5f, false));
    layer.AddState("Air.DoubleJump").Clip(Clip("Double Jump", 0.6f, false));
    layer.AddState("Air.RollJump").Clip(Clip("Roll Jump", 0.8f, false));
    layer.AddState("Air.Hard Land").Clip(Clip("Hard Land", 0.6f, false));
    layer.AddState("Roll").Clip(Clip("Roll", 0.8f, false));
    std::string error;
    auto built = builder.Build(&error);
    // An EXPECT because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. A failed build is reported here and the empty pointer goes on to the
    // caller.
    EXPECT_TRUE(built) << error;
    return built;
}

// Spawn builds the character, and a test then writes requests into the record returned by Actions
// and runs frames. The scheduler picks an ability, the ability drives the mover, and the test
// reads the result from the feet, the mover, the animator and the counters in the audio and damage
// components.
class AirTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        // The service is reached through a static reference, here pointed at a member of the
        // fixture. TearDown clears it first, because the reference would otherwise outlive the
        // object it names.
        IAudioService::instance = vl::Ref<IAudioService>(services, &audio);
    }
    void TearDown() override {
        IAudioService::instance.reset();
        CharacterTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    // A character with a scheduler ahead of its mover, then its damage entry and abilities; requests are
    // cleared after every scheduler update, as the player controller does.
    void Spawn(const vl::Vector3& feet, const char* tag = "Player") {
        // Holds back waking until the function ends. The scheduler is added before the abilities,
        // and it collects them when it wakes, so without the batch it would find none of them.
        vl::Engine::WakeBatch batch;
        vl::GameObject* go = MakeCharacter(feet, [this](vl::GameObject* o) {
            animator = o->AddComponent<vl::Animator>();
            animator->set_runtimeAnimatorController(AirController());
            scheduler = o->AddComponent<Tarvick::AbilityScheduler>();
        });
        go->set_tag(tag);
        damage = go->AddComponent<RecordingDamage>();
        locomotion = go->AddComponent<Locomotion>();
        roll = go->AddComponent<TemplateRoll>();
        air = go->AddComponent<TemplateAir>();
        // A request lives for one scheduler update. A test sets the flag before a frame, and after
        // that frame it is gone whether or not an ability acted on it.
        cleared = scheduler->OnUpdatedAbilities.Subscribe([this] {
            Actions().jump = false;
            Actions().roll = false;
        });
    }
    // The state being faded in counts as well as the current one, since just after an ability
    // starts its animation the old state can still be the current one.
    bool Plays(const char* state) const {
        const vl::AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
        return next.IsName(state) || animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // This is the record the scheduler shares with its abilities, so a flag or stick value written
    // here is what they read in the next frame.
    Tarvick::CharacterActions& Actions() const { return *scheduler->characterActions(); }
    bool Current(const Tarvick::Abilities::AbstractAbility* ability) const {
        return scheduler->CurrentAbility() == ability;
    }
    void Jump() {
        Actions().jump = true;
        Frames(1);
    }
    // Runs until the air ability stops (at most `seconds`); the highest feet seen on the way.
    float FlyUntilLanded(float seconds = 3.f) {
        // The result is a height in the world, not a rise, so callers subtract the height they
        // noted before the jump.
        float peak = Feet().y;
        // The time limit, about 180 frames for the default 3 s, keeps a character that never lands
        // from holding the loop forever.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt) && air->IsAbilityRunning(); ++frame) {
            Frames(1);
            peak = std::max(peak, Feet().y);
        }
        return peak;
    }
    // Stick held forward from now on, at the run speed.
    void HoldForward() { Actions().move = vl::Vector2(0, 1); }

    CountingAudio audio;
    vl::Animator* animator = nullptr;
    Tarvick::AbilityScheduler* scheduler = nullptr;
    RecordingDamage* damage = nullptr;
    Locomotion* locomotion = nullptr;
    Roll* roll = nullptr;
    AirControlAbility* air = nullptr;
    vl::Connection cleared;
};

// ---- jumps ----

struct FrameRate {
    const char* name;
    float dt;
    float peak;  // metres above the take-off
};
void PrintTo(const FrameRate& f, std::ostream* os) { *os << 1.f / f.dt << " frames a second"; }
class JumpPeak : public AirTest, public ::testing::WithParamInterface<FrameRate> {};

TEST_P(JumpPeak, RisesTheJumpHeightLessWhatTheFrameStepLoses) {
    Spawn({0, 0.02f, 0});
    // The character is placed 2 cm above the ground, and these frames let it settle so that the
    // jump begins from standing.
    Frames(10);
    const float start = Feet().y;
    Actions().jump = true;
    // Frames are driven with the case's own step, for the take-off as well as the flight, because
    // the step length is what this test varies.
    vl::Engine::Frame(GetParam().dt);
    Actions().jump = false;
    float peak = start;
    for (int frame = 0; frame < static_cast<int>(1.f / GetParam().dt); ++frame) {
        vl::Engine::Frame(GetParam().dt);
        peak = std::max(peak, Feet().y);
    }
    // The tolerance of 0.01 m is far smaller than the 0.067 m between the two expected peaks, so
    // neither rate could pass with the other's result.
    EXPECT_NEAR(peak - start, GetParam().peak, 0.01f);
}

// The loss shrinks with the step. If a tenth of the step loses a tenth of the height, the 0.067 m
// between the cases means about 0.074 m lost at sixty frames and 0.007 m at six hundred, which
// puts the height without loss near 1.2 m.
INSTANTIATE_TEST_SUITE_P(Rates, JumpPeak,
                         ::testing::Values(FrameRate{"sixty", 1.f / 60.f, 1.125f},
                                           FrameRate{"six_hundred", 1.f / 600.f, 1.192f}),
                         vl::test::CaseName{});

TEST_F(AirTest, JumpFromStandingLandsAboutHalfASecondLaterAndRaisesOnLanded) {
    Spawn({0, 0.02f, 0});
    int landed = 0;
    air->OnLanded.AddListener([&landed] { ++landed; });
    Frames(10);
    const int jumpSounds = audio.jumps;
    const float start = Feet().y;
    const float takeOff = vl::Time::time();
    Jump();
    ASSERT_TRUE(Current(air));
    EXPECT_TRUE(Plays("Air.Jump"));
    EXPECT_EQ(audio.jumps, jumpSounds + 1) << "the player's jump is heard";
    const float peak = FlyUntilLanded();
    EXPECT_GE(peak - start, 1.1f);
    EXPECT_LE(peak - start, 1.3f);
    // The allowance is three frames at sixty a second, enough for take-off and landing to fall on
    // frame boundaries.
    EXPECT_NEAR(vl::Time::time() - takeOff, 0.52f, 0.05f);
    EXPECT_FALSE(air->HardLanding());
    EXPECT_EQ(landed, 1) << "landed at about 9 m/s downward";
    // The count reads 2 after a single jump because landing leaves it at the limit. The walk-off
    // tests rely on the same value when they expect a request in the air to do nothing.
    EXPECT_EQ(air->JumpCount(), 2) << "no air jumps until the next take-off from the ground";
    // The air ability has just ended, and the scheduler needs another update to hand over to
    // locomotion.
    Frames(1);
    EXPECT_TRUE(Current(locomotion));
}

TEST_F(AirTest, SecondRequestInTheAirJumpsAgainAndAThirdDoesNothing) {
    Spawn({0, 0.02f, 0});
    Frames(10);
    int starts = 0;
    auto counted =
        air->abilityStarted.Subscribe([&starts](Tarvick::Abilities::AbstractAbility*) { ++starts; });
    Jump();
    Frames(24);  // past the coyote time, near the top
    ASSERT_FALSE(mover->IsReallyGrounded());
    const float secondTakeOff = Feet().y;
    Jump();
    EXPECT_EQ(starts, 2) << "the restart";
    EXPECT_EQ(air->JumpCount(), 2);
    EXPECT_TRUE(Plays("Air.DoubleJump"));
    float peak = Feet().y;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        peak = std::max(peak, Feet().y);
    }
    // The rise is measured from where the second jump began and matches a jump from the ground at
    // this frame rate. The jump therefore sets the upward speed afresh and does not add to the
    // speed the character had.
    EXPECT_NEAR(peak - secondTakeOff, 1.125f, 0.05f);
    Jump();
    EXPECT_EQ(starts, 2) << "no third jump";
    // A third jump would turn the speed upward, so a downward speed right after the request shows
    // that it was ignored.
    EXPECT_LT(mover->GetVelocity().y, 0.f);
}

TEST_F(AirTest, SecondRequestWhileStillReallyGroundedDoesNotJumpAgain) {
    Spawn({0, 0.02f, 0});
    Frames(10);
    Jump();
    Frames(6);  // 0.1 s up: off the ground, inside the coyote time
    // The two ground tests differ here on purpose: IsGrounded is already false, while
    // IsReallyGrounded stays true through the coyote time. A request in this window is not taken
    // as an air jump.
    ASSERT_FALSE(mover->IsGrounded());
    ASSERT_TRUE(mover->IsReallyGrounded());
    const float rising = mover->GetVelocity().y;
    Jump();
    EXPECT_EQ(air->JumpCount(), 1);
    // The speed has to have dropped in this frame. A new jump would have brought it back up to the
    // take-off speed.
    EXPECT_LT(mover->GetVelocity().y, rising);
}

// A ledge 10 m up with the ground far below. The character jumps once on it, then the stick runs it off
// the +z edge, 2 m ahead.
class WalkOffTest : public AirTest {
protected:
    void SetUp() override {
        AirTest::SetUp();
        // Centred at 9.5 m and 1 m thick, the box has its top at 10 m. It is 4 m deep, so its edge
        // lies at z = 2.
        Box("Ledge", {0, 9.5f, 0}, {4, 1, 4});
        Spawn({0, 10.02f, 0});
        Frames(10);
        // Jumping and landing first leaves the jump count at its limit, so the tests start from a
        // character whose air jumps are used up.
        Jump();
        FlyUntilLanded();
        Frames(2);
        HoldForward();
        // Locomotion sets the air speed; run until the mover no longer finds ground.
        for (int frame = 0; frame < 120 && mover->IsGrounded(); ++frame) Frames(1);
    }
};

TEST_F(WalkOffTest, JumpWithinTheCoyoteTimeIsAFullJump) {
    ASSERT_FALSE(mover->IsGrounded());
    ASSERT_TRUE(mover->IsReallyGrounded());
    const float start = Feet().y;
    // This works although the earlier landing left the jump count at its limit: inside the coyote
    // time the request counts as a jump from the ground.
    Jump();
    ASSERT_TRUE(Current(air));
    float peak = start;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        peak = std::max(peak, Feet().y);
    }
    EXPECT_GE(peak - start, 1.05f);
}

TEST_F(WalkOffTest, WalkOffStartsAfterTheCoyoteTimeWithARollAndNoAirJumps) {
    // Up to a third of a second for the coyote time to run out, after which the air ability starts
    // without a request.
    for (int frame = 0; frame < 20 && !Current(air); ++frame) Frames(1);
    ASSERT_TRUE(Current(air));
    EXPECT_FALSE(mover->IsReallyGrounded());
    EXPECT_TRUE(Plays("Air.RollJump"));
    EXPECT_NEAR(air->TakeOffHeight(), Feet().y, 0.5f) << "the take-off is where the air ability began";
    const float falling = mover->GetVelocity().y;
    Jump();
    EXPECT_EQ(air->JumpCount(), 2);
    EXPECT_LT(mover->GetVelocity().y, falling) << "still falling";
}

// The take-off of a walk-off is its own, not an older jump's, and the highest point is its own too.
TEST_F(AirTest, WalkOffAfterAJumpElsewhereJudgesTheFallFromItsOwnStart) {
    // Moved far down so that the three boxes below are the surfaces in play. Their tops are at 10
    // m, -5 m and -7 m, and the last one begins at z = 2, where the second ends.
    ground->transform()->set_position({0, -30.5f, 0});
    Box("High", {0, 9.5f, 0}, {4, 1, 4});
    Box("Low", {20, -5.5f, 0}, {4, 1, 4});
    Box("Below", {20, -7.5f, 6}, {4, 1, 8});
    Spawn({0, 10.02f, 0});
    Frames(10);
    Jump();
    FlyUntilLanded();
    // The feet are now about 15 m below the first jump's take-off. A fall judged from that old
    // height would count as fatal at once, while the real step down is 2 m.
    mover->SetPosition({20, -4.98f, 0});
    Frames(10);
    HoldForward();
    Seconds(1.f);
    Actions().move = vl::Vector2::zero;
    Seconds(1.f);
    EXPECT_EQ(damage->calls, 0) << "a 2 m step is no fatal fall";
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Feet().y, -7.f, 0.1f);
    EXPECT_FALSE(Current(roll)) << "nor a hard landing";
}

// ---- the fall kill ----

struct Fall {
    const char* name;
    float height;  // metres the feet start above the ground
    bool dies;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.height << " m" << (f.dies ? " (dies)" : ""); }
class FallKill : public AirTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(FallKill, KillsInTheFrameItPassesSevenMetresBelowTheTakeOff) {
    Spawn({0, GetParam().height, 0});
    int rolls = 0;
    auto counted =
        roll->abilityStarted.Subscribe([&rolls](Tarvick::Abilities::AbstractAbility*) { ++rolls; });
    Frames(3);
    ASSERT_TRUE(Current(air));
    // Taken from the ability and not from the spawn height, since this is the height the fall is
    // judged from.
    const float takeOff = air->TakeOffHeight();
    Seconds(2.f);
    ASSERT_EQ(damage->calls > 0, GetParam().dies);
    if (GetParam().dies) {
        EXPECT_LE(takeOff - damage->height, 7.f + 0.4f)
            << "in the frame it passed 7 m (22 m/s: 0.37 m a frame)";
        EXPECT_GE(takeOff - damage->height, 7.f);
        EXPECT_FALSE(air->HardLanding()) << "the kill comes before the landing test";
    } else {
        EXPECT_TRUE(mover->IsGrounded());
        EXPECT_EQ(rolls, 1) << "a 6.9 m fall is a hard landing";
    }
}

// The first two cases sit on either side of the limit of 7 m. At 7.1 m the take-off can be
// recorded only about 0.1 m below the spawn height, or the ground would be reached before the
// limit.
INSTANTIATE_TEST_SUITE_P(Depths, FallKill,
                         ::testing::Values(Fall{"lands_6_9", 6.92f, false}, Fall{"dies_7_1", 7.1f, true},
                                           Fall{"dies_12", 12.f, true}),
                         vl::test::CaseName{});

// ---- hard landings ----

struct Lander {
    const char* name;
    const char* tag;
    bool player;
};
void PrintTo(const Lander& l, std::ostream* os) { *os << l.tag; }
class HardLanding : public AirTest, public ::testing::WithParamInterface<Lander> {};

TEST_P(HardLanding, SoundAndVibrationForThePlayerThenARollWithoutARequest) {
    // A drop of 4 m is deep enough for a hard landing and stays clear of the 7 m at which the fall
    // kills.
    Spawn({0, 4.f, 0}, GetParam().tag);
    int landed = 0;
    air->OnLanded.AddListener([&landed] { ++landed; });
    // The vibration count belongs to the whole process, so the test compares against its value
    // before the fall.
    const int vibrations = vl::Handheld::vibrationCount();
    for (int frame = 0; frame < 120 && !Current(roll); ++frame) Frames(1);
    ASSERT_TRUE(Current(roll)) << "rolls by itself";
    EXPECT_FALSE(air->HardLanding()) << "the roll took it";
    EXPECT_EQ(landed, 0) << "a hard landing is no ordinary one";
    // No jump was requested, so the one Jump effect the player hears belongs to the hard landing.
    // A bot takes the same landing and roll in silence.
    EXPECT_EQ(audio.jumps, GetParam().player ? 1 : 0);
    EXPECT_EQ(vl::Handheld::vibrationCount() - vibrations, GetParam().player ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, HardLanding,
                         ::testing::Values(Lander{"player", "Player", true}, Lander{"bot", "Bot", false}),
                         vl::test::CaseName{});

TEST_F(AirTest, BotJumpsSilently) {
    Spawn({0, 0.02f, 0}, "Bot");
    Frames(10);
    Jump();
    ASSERT_TRUE(Current(air));
    // Flying on to the ground puts the landing under the check as well as the take-off.
    FlyUntilLanded();
    EXPECT_EQ(audio.jumps, 0);
}

// ---- the roll ----

// Ground that ends `edge` metres ahead of the feet (+z), nothing below within the probes' reach.
struct Ahead {
    const char* name;
    float edge;
    int stepWarning;
    float speed;  // m/s of the roll
};
void PrintTo(const Ahead& a, std::ostream* os) {
    *os << "edge " << a.edge << " m ahead, " << a.stepWarning << " steps kept back";
}
class RollSpeed : public AirTest, public ::testing::WithParamInterface<Ahead> {};

TEST_P(RollSpeed, NeverCarriesTheCharacterOverAnEdge) {
    const Ahead& a = GetParam();
    ground->transform()->set_position({0, -30.5f, 0});
    // The platform is 100 m long and centred 50 m behind the edge, so its far end is exactly at
    // the edge: for 3.05, the centre is at -46.95 and the end at 3.05.
    Box("Platform", {0, -0.5f, a.edge - 50.f}, {4, 1, 100});
    Spawn({0, 0.02f, 0});
    roll->stepWarning = a.stepWarning;
    Frames(10);
    const vl::Vector3 start = Feet();
    Actions().roll = true;
    Frames(1);
    ASSERT_TRUE(Current(roll));
    EXPECT_NEAR(roll->rollSpeedCurrent, a.speed, 1e-5f);
    EXPECT_NEAR(controller->height(), 1.f, 1e-5f) << "the lowered capsule";
    // Half a second at the chosen speed stays within the ground ahead: 3 m/s covers 1.5 m of the
    // 3.05 m, and 7 m/s covers 3.5 m of the 40 m.
    Seconds(0.5f);
    EXPECT_NEAR(Feet().x, start.x, 1e-3f);
    EXPECT_LE(Feet().z - start.z, a.edge) << "still on the ground";
}

// A drop within reach lowers the speed: 3.05 m of ground gives 3 m/s, and keeping two steps back
// takes off 0.2, so each step costs 0.1 m/s. With 0.05 m left the roll is played on the spot.
INSTANTIATE_TEST_SUITE_P(Grounds, RollSpeed,
                         ::testing::Values(Ahead{"open_ground", 40.f, 0, 7.f},
                                           Ahead{"drop_3_05_ahead", 3.05f, 0, 3.f},
                                           Ahead{"drop_3_05_two_steps_back", 3.05f, 2, 2.8f},
                                           Ahead{"on_the_edge", 0.05f, 0, 0.f}),
                         vl::test::CaseName{});

TEST_F(AirTest, RollEndsWithTheCapsuleRestoredAndTheCharacterAtRest) {
    Spawn({0, 0.02f, 0});
    Frames(10);
    Actions().roll = true;
    Frames(1);
    ASSERT_TRUE(Current(roll));
    Seconds(0.2f);
    EXPECT_NEAR(mover->GetVelocity().z, 7.f, 1e-4f);
    // No frame runs between this call and the checks, so the stop itself must restore the capsule
    // and clear the speed. The 0.2 s before it also carry the roll past the guard against early
    // stops.
    roll->StopAbility();
    EXPECT_FALSE(roll->IsAbilityRunning());
    EXPECT_NEAR(controller->height(), 2.f, 1e-5f);
    EXPECT_NEAR(mover->GetVelocity().z, 0.f, 1e-5f);
}

TEST_F(AirTest, RollRequestInTheAirDoesNothing) {
    Spawn({0, 0.02f, 0});
    Frames(10);
    Jump();
    Frames(10);
    Actions().roll = true;
    Frames(1);
    EXPECT_TRUE(Current(air));
    for (int frame = 0; frame < 60 && air->IsAbilityRunning(); ++frame) Frames(1);
    // Time for the scheduler to choose again after the landing. A roll request that had survived
    // the flight would start the roll here instead of locomotion.
    Frames(2);
    EXPECT_TRUE(Current(locomotion)) << "the request was not kept for the landing";
}

TEST_F(AirTest, StickHeldTurnsTheRollTowardItsHeadingFromTheCamera) {
    camera->transform()->set_rotation(vl::Quaternion::Euler(0, 90, 0));
    Spawn({0, 0.02f, 0});
    Frames(10);
    Actions().move = vl::Vector2(1, 0);  // right of a camera looking along +x: toward -z
    Actions().roll = true;
    Frames(1);
    ASSERT_TRUE(Current(roll));
    EXPECT_NEAR(roll->TargetRotation(), 180.f, 1e-3f);
    EXPECT_NEAR(roll->RollDirection().z, -1.f, 1e-5f);
    // The remainder folds the angle into -180 to 180 and the absolute value drops its sign, so 18
    // and 342 degrees both read as 18. That matters because a target of 180 is equally far either
    // way round.
    EXPECT_NEAR(std::abs(std::remainder(air->transform()->eulerAngles().y, 360.f)), 18.f, 0.5f)
        << "a tenth of the way in the first frame";
    // Chosen to end before the roll clip's 0.8 s, so the roll is still running when its final
    // heading and speed are checked.
    Seconds(0.7f);
    ASSERT_TRUE(Current(roll));
    EXPECT_NEAR(std::abs(std::remainder(air->transform()->eulerAngles().y, 360.f)), 180.f, 3.f);
    EXPECT_LT(mover->GetVelocity().z, -6.9f);
}

}  // namespace
}  // namespace character_test
