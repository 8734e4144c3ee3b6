// The player's controller on a character of the fixture: what reaches the action record and for how
// long, how the camera target turns and clamps, and what death and revive do to the character.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/store/PlayerPrefs.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/controller/TPSPlayerController.h"
#include "game/character/health/Health.h"
#include "game/foundation/prefs/GamePreference.h"
#include "tests/game/character/AbilityProbe.h"
#include "tests/game/character/CharacterTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using Tarvick::AbilityScheduler;
using Tarvick::Controller::CSPlayerController;

// Keeps one character with the controller, the scheduler, health and a probe ability on it, all
// awake by the end of SetUp. Input handed to the controller passes into the scheduler's action
// record, where the probe can read it, and look input turns the separate camera target object. The
// tests step time with Frames and read the results from these members.
class PlayerControllerTest : public CharacterTest {
protected:
    // The preference store is opened before the character is made, so a controller that reads
    // settings on waking finds the temporary store.
    void SetUp() override {
        CharacterTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        target = vl::GameObject::Create("CameraTarget");
        vl::Engine::WakeBatch batch;  // the scheduler gathers the probe when it wakes
        hero = MakeCharacter({0, 0, 0}, [this](vl::GameObject* go) {
            // CameraTarget is assigned inside the setup callback, so it is already set when the
            // controller wakes.
            controllerComponent = go->AddComponent<CSPlayerController>();
            controllerComponent->CameraTarget = target;
            scheduler = go->AddComponent<AbilityScheduler>();
        });
        // The batch lasts until SetUp returns, so health and the probe are on the character before
        // its components wake.
        health = hero->AddComponent<Tarvick::Components::Health>();
        probe = hero->AddComponent<ProbeAbility>();
        probe->ready = true;
    }
    // The reverse of SetUp: the base fixture is torn down while the preference store is still
    // open.
    void TearDown() override {
        CharacterTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    vl::Vector3 TargetAngles() const { return target->transform()->eulerAngles(); }

    vl::GameObject* target = nullptr;
    vl::GameObject* hero = nullptr;
    CSPlayerController* controllerComponent = nullptr;
    AbilityScheduler* scheduler = nullptr;
    Tarvick::Components::Health* health = nullptr;
    ProbeAbility* probe = nullptr;
};

TEST_F(PlayerControllerTest, RequestLivesForOneSchedulerUpdateAndHeldInputsStay) {
    std::vector<bool> jumps, crouches;
    // Each scheduler update of the running probe adds one entry to both lists, so an index in them
    // is a frame number.
    probe->onUpdate = [&](ProbeAbility& p) {
        jumps.push_back(p.Actions()->jump);
        crouches.push_back(p.Actions()->crouch);
    };
    Frames(1);
    hero->SendMessage("OnJump", vl::MessageArg(true));  // just after the scheduler's update
    hero->SendMessage("OnCrouch", vl::MessageArg(true));
    hero->SendMessage("OnMove", vl::MessageArg(vl::Vector2(0.5f, 1.f)));
    Frames(3);
    // The first entry is from the frame before the messages. The jump shows in the second only,
    // while crouch holds from the second to the last.
    EXPECT_EQ(jumps, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(crouches, (std::vector<bool>{false, true, true, true}));
    EXPECT_FALSE(controllerComponent->Jump);
    EXPECT_EQ(probe->Actions()->move, vl::Vector2(0.5f, 1.f)) << "the stick stays as last received";
}

struct CameraClamp {
    const char* name;
    float yaw, pitch;          // set before the frame
    float wantYaw, wantPitch;  // after it, with no look input
};
// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const CameraClamp& c, std::ostream* os) { *os << c.name; }
class PlayerControllerClamp : public PlayerControllerTest,
                              public ::testing::WithParamInterface<CameraClamp> {};

// Pitch is held between -30 and 70, so 75 becomes 70 and -40 becomes -30. Yaw loses a full turn
// only once past one, and keeps its sign: 370 becomes 10, -370 becomes -10, and 300 stays.
TEST_P(PlayerControllerClamp, BringsTheAnglesIntoRangeAndAppliesThem) {
    const CameraClamp& c = GetParam();
    controllerComponent->SetCameraAngles(c.yaw, c.pitch);
    Frames(1);
    EXPECT_NEAR(controllerComponent->CameraTargetYaw(), c.wantYaw, 1e-3f);
    EXPECT_NEAR(controllerComponent->CameraTargetPitch(), c.wantPitch, 1e-3f);
    // The wanted rotation's inverse times the actual one is the identity when they agree. This
    // compares orientations, since the same orientation can be written with different Euler
    // angles, such as -10 and 350.
    const vl::Vector3 applied = (vl::Quaternion::Inverse(vl::Quaternion::Euler(c.wantPitch, c.wantYaw, 0.f)) *
                                 target->transform()->rotation())
                                    .eulerAngles();
    EXPECT_NEAR(std::fmod(applied.magnitude(), 360.f), 0.f, 0.05f) << "the target carries the clamped angles";
}

INSTANTIATE_TEST_SUITE_P(Angles, PlayerControllerClamp,
                         ::testing::Values(CameraClamp{"pitch_over_the_top", 0, 75, 0, 70},
                                           CameraClamp{"pitch_under_the_bottom", 0, -40, 0, -30},
                                           CameraClamp{"yaw_past_a_turn", 370, 0, 10, 0},
                                           CameraClamp{"yaw_past_a_turn_backwards", -370, 0, -10, 0},
                                           CameraClamp{"yaw_within_a_turn_unchanged", 300, 20, 300, 20}),
                         vl::test::CaseName{});

TEST_F(PlayerControllerTest, LookBelowTheThresholdDoesNotTurnButTheRotationIsApplied) {
    // The target is turned by hand first; otherwise a controller that never wrote its rotation
    // would also leave a yaw of 0.
    target->transform()->set_rotation(vl::Quaternion::Euler(0, 45, 0));
    controllerComponent->OnLook(vl::Vector2(0.09f, 0.f));  // squared 0.0081
    Frames(1);
    EXPECT_FLOAT_EQ(controllerComponent->CameraTargetYaw(), 0.f);
    EXPECT_NEAR(TargetAngles().y, 0.f, 1e-3f) << "the controller's angles overwrite the target's";

    // Yaw is still 0 here, so the value read after the frame is that single frame's turn.
    controllerComponent->OnLook(vl::Vector2(1.f, 0.f));
    Frames(1);
    EXPECT_NEAR(controllerComponent->CameraTargetYaw(), 300.f * kDt, 1e-3f) << "5 degrees a frame at 60 Hz";
}

TEST_F(PlayerControllerTest, SensitivityIsTheStoredFractionAndAddsUpToFiftyDegreesASecond) {
    MainGame::Scripts::GameService::Preference::GamePreference::Instance()->SetCameraSens(0.5f);
    // Both controllers share one camera target, so the first is switched off to leave the fresh
    // one alone in driving it.
    controllerComponent->set_enabled(false);
    // Added after the preference is stored, so its sensitivity of 0.5 has to come from the store.
    auto* fresh = hero->AddComponent<CSPlayerController>();
    fresh->CameraTarget = target;
    Frames(1);
    EXPECT_FLOAT_EQ(fresh->CamSens(), 0.5f);
    fresh->HandleCamSensChanged(100.f);  // the slider's percentage
    EXPECT_FLOAT_EQ(fresh->CamSens(), 1.f);
    fresh->OnLook(vl::Vector2(1.f, 0.f));
    // Taking the difference makes the check independent of the yaw the fresh controller began
    // with. At full sensitivity the rate is 300 + 50 degrees a second, about 5.83 a frame at 60
    // Hz.
    const float before = fresh->CameraTargetYaw();
    Frames(1);
    EXPECT_NEAR(fresh->CameraTargetYaw() - before, 350.f * kDt, 1e-3f);
}

TEST_F(PlayerControllerTest, ResetLooksAlongTheCharactersYawAtPitchTen) {
    // Both angles start far from the expected 135 and 10, and no frame runs before the checks, so
    // the reset itself must move the target.
    controllerComponent->SetCameraAngles(-80.f, 45.f);
    hero->transform()->set_rotation(vl::Quaternion::Euler(0, 135, 0));
    controllerComponent->ResetCameraToPlayerDirection();
    EXPECT_NEAR(TargetAngles().x, 10.f, 1e-3f);
    EXPECT_NEAR(TargetAngles().y, 135.f, 1e-3f);
    EXPECT_NEAR(controllerComponent->CameraTargetPitch(), 10.f, 1e-4f);
}

TEST_F(PlayerControllerTest, DeathStopsTheCharacterAndReviveBringsItBackAtRestWithoutItsAbility) {
    Frames(2);
    ASSERT_EQ(scheduler->CurrentAbility(), probe);
    // Moving both sideways and down, so the zero velocity expected after death cannot be left over
    // from standing still.
    mover->SetVelocity({3, -20, 0});
    // One point of damage is enough to kill here. The checks follow without a frame, so the
    // shutdown has to happen within this call.
    health->Damage(1);
    EXPECT_FALSE(scheduler->enabled());
    EXPECT_FALSE(controller->enabled()) << "collisions off";
    EXPECT_EQ(mover->GetVelocity(), vl::Vector3::zero);
    EXPECT_EQ(probe->stops, 0) << "the ability is held, not stopped, while dead";

    // Velocity given after death must be cleared by Revive itself, as the zeroing at death came
    // earlier.
    mover->SetVelocity({0, -30, 0});  // as gravity would build it
    health->Revive();
    EXPECT_TRUE(scheduler->enabled());
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(probe->stops, 1) << "the ability it died in is torn down";
    EXPECT_EQ(scheduler->CurrentAbility(), nullptr);
    EXPECT_EQ(mover->GetVelocity(), vl::Vector3::zero);
    Frames(1);
    // One start came before the death and the second in the frame after the revive, when the
    // scheduler picks the still ready probe again.
    EXPECT_EQ(probe->starts, 2) << "chosen afresh";
}

}  // namespace
}  // namespace character_test

namespace character_test {
namespace {

TEST_F(CharacterTest, KeyboardControllerReadsTheNamedAxesAndButtons) {
    vl::GameObject* target = vl::GameObject::Create("CameraTarget");
    Tarvick::Controller::TPSPlayerController* keys = nullptr;
    Tarvick::AbilityScheduler* scheduler = nullptr;
    {
        // The inner scope ends the batch, and so wakes the components, before any key is pressed.
        vl::Engine::WakeBatch batch;  // the controller finds the scheduler when it wakes
        MakeCharacter({0, 0, 0}, [&](vl::GameObject* go) {
            keys = go->AddComponent<Tarvick::Controller::TPSPlayerController>();
            keys->CameraTarget = target;
            scheduler = go->AddComponent<Tarvick::AbilityScheduler>();
        });
    }
    vl::InputSimulator::KeyDown(vl::KeyCode::W);
    vl::InputSimulator::KeyDown(vl::KeyCode::D);
    vl::InputSimulator::PressKey(vl::KeyCode::Space);
    Frames(1);
    // Both axes read a full 1, so the diagonal is not scaled down to unit length.
    EXPECT_EQ(scheduler->characterActions()->move, vl::Vector2(1, 1));
    EXPECT_TRUE(scheduler->characterActions()->jump);
    EXPECT_FALSE(keys->Jump) << "cleared after the scheduler's update";
    // The first move only places the pointer. Yaw is sampled after its frame, so the jump to this
    // spot does not count towards the measured turn.
    vl::InputSimulator::PointerMove(vl::MousePointer::kLeft, {100, 100});
    Frames(1);
    const float yaw = keys->CameraTargetYaw();
    vl::InputSimulator::PointerMove(vl::MousePointer::kLeft, {110, 100});
    Frames(1);
    // From x = 100 to 110 is 10 px, one look unit, which turns the camera 5 degrees in a frame at
    // 60 Hz.
    EXPECT_NEAR(keys->CameraTargetYaw() - yaw, 1.f * 300.f * kDt, 1e-3f) << "10 px of mouse is one look unit";
    EXPECT_FALSE(scheduler->characterActions()->jump);
}

}  // namespace
}  // namespace character_test
