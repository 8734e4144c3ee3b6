// The capsule mover on flat ground: walking, jumps, falls, pushes, the Playing gate and root motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/game/character/CharacterTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using vl::Vector2;
using vl::Vector3;

// Runs the mover for fixed 1/60 s frames and reads back its velocity, position and turn. Input,
// pushes and jumps are given between frames or from the walker's hook, and the mover applies them
// in its own step. Most starts are a little above the ground, so several tests first run a few
// frames to settle. The root motion tests add an animator whose clip supplies the movement.
class MoverTest : public CharacterTest {};

TEST_F(MoverTest, FullInputReachesRunSpeedInATenthOfASecondAlongTheCameraYaw) {
    // The pitch of 20 degrees must not slow or tilt the walk; only the yaw of 90 counts, and it
    // turns forward input toward +x.
    camera->transform()->set_rotation(vl::Quaternion::Euler(20.f, 90.f, 0.f));
    MakeWalker({0, 0.02f, 0});
    Frames(10);  // settle on the ground
    input = Vector2(0, 1);
    const Vector3 start = Feet();

    // Stays negative until the speed is reached, so a run that never gets there within 30 frames
    // fails the lower bound below. The accepted window of 0.1 to 0.12 s corresponds to about the
    // sixth or seventh frame.
    float reached = -1.f;
    for (int frame = 1; frame <= 30 && reached < 0.f; ++frame) {
        Frames(1);
        if (mover->_speed >= 5.3f - 1e-4f) reached = static_cast<float>(frame) * kDt;
    }
    EXPECT_GE(reached, 0.1f);
    EXPECT_LE(reached, 0.12f);

    Seconds(0.5f);
    const Vector3 moved = Feet() - start;
    EXPECT_GT(moved.x, 2.f);  // the camera looks along +x
    EXPECT_NEAR(moved.z, 0.f, 0.05f);
    EXPECT_NEAR(controller->velocity().x, 5.3f, 0.05f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.f, 2.f);
}

TEST_F(MoverTest, JumpReplacesTheFallAndPeaksAtItsHeight) {
    MakeCharacter({0, 6.f, 0});
    Seconds(0.4f);
    ASSERT_LT(mover->GetVelocity().y, -10.f);  // falling fast

    // If the jump were added to the fall, the character would still be moving down. It must
    // replace the vertical speed outright.
    mover->AddJump(9.17f);
    EXPECT_FLOAT_EQ(mover->GetVelocity().y, 9.17f);
    const float takeOff = Feet().y;
    float peak = takeOff;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, Feet().y);
    }
    // Gravity here is 35 m/s², the rate that gives 70 m/s in 2 s, so the rise is 9.17² / (2 * 35),
    // about 1.2 m. It peaks after roughly 0.26 s, well within the 40 frames.
    EXPECT_GE(peak - takeOff, 1.1f);
    EXPECT_LE(peak - takeOff, 1.3f);
}

TEST_F(MoverTest, FallSpeedClampsAtTerminalVelocity) {
    MakeCharacter({500, 1000, 0});  // far past the ground's edge
    Seconds(2.f);                   // 70 m/s without the clamp
    EXPECT_FLOAT_EQ(mover->GetVelocity().y, -53.f);
    const float before = Feet().y;
    Frames(1);
    // At the clamped speed one frame covers 53 / 60, about 0.88 m, which shows that the movement
    // uses the clamped value too.
    EXPECT_NEAR(before - Feet().y, 53.f * kDt, 1e-3f);
}

struct PushCase {
    const char* name;
    Vector2 input;
    Vector3 push;
    // The second component holds the velocity along world z, not y.
    Vector2 velocityXZ;  // right after the frame that walks with the push
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class MoverPush : public MoverTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(MoverPush, CombinesWithTheWalkByItsSizeAndTheStick) {
    const PushCase& c = GetParam();
    MakeWalker({0, 0.02f, 0});
    input = Vector2(0, 1);
    Seconds(0.5f);  // running at 5.3 m/s along +z
    input = c.input;
    mover->AddForce(c.push, 0.2f);
    Frames(1);
    EXPECT_NEAR(mover->GetVelocity().x, c.velocityXZ.x, 1e-4f);
    EXPECT_NEAR(mover->GetVelocity().z, c.velocityXZ.y, 1e-4f);
}

// A push of 0.01 is too small to count and leaves no trace in x. The vertical push has a size of
// 3, so with the stick released it replaces the walk with its own horizontal part, which is zero,
// and the run stops within one frame.
INSTANTIATE_TEST_SUITE_P(
    Pushes, MoverPush,
    ::testing::Values(PushCase{"a push of 0.01 leaves the walk alone", {0, 1}, {0.01f, 0, 0}, {0, 5.3f}},
                      PushCase{"a push adds to the walk", {0, 1}, {3, 0, 0}, {3, 5.3f}},
                      PushCase{
                          "with the stick released the push replaces the walk", {0, 0}, {3, 0, 2}, {3, 2}},
                      PushCase{"a vertical push counts toward the size only", {0, 0}, {0, 3, 0}, {0, 0}}),
    vl::test::CaseName{});

struct DecayCase {
    const char* name;
    GameState state;
    // In the playing state about 4.1 of the initial 10 are left after the 12 frames. In the others
    // the push must be kept whole, not used up while the character stands still.
    float remaining;  // share of the push left after 0.2 s
    bool moves;
};

void PrintTo(const DecayCase& c, std::ostream* os) { *os << c.name << ": " << c.remaining << " left"; }

class MoverPushDecay : public MoverTest, public ::testing::WithParamInterface<DecayCase> {};

TEST_P(MoverPushDecay, DecaysOnlyWhilePlaying) {
    const DecayCase& c = GetParam();
    MakeWalker({0, 0.02f, 0});
    Frames(10);
    gameManager.state = c.state;
    const Vector3 start = Feet();
    mover->AddForce({10, 0, 0}, 0.2f);
    Frames(12);
    EXPECT_NEAR(mover->_externalForce.x / 10.f, c.remaining, 0.02f);
    // No walk input is set in this test, so any shift along x comes from the push.
    EXPECT_EQ(Feet().x - start.x > 0.5f, c.moves);
}

INSTANTIATE_TEST_SUITE_P(States, MoverPushDecay,
                         ::testing::Values(DecayCase{"Playing", GameState::Playing, 0.41f, true},
                                           DecayCase{"Paused", GameState::Paused, 1.f, false},
                                           DecayCase{"Win", GameState::Win, 1.f, false}),
                         vl::test::CaseName{});

// A character whose animator plays a looping clip that walks 1 m forward and turns 90 degrees per second.
class MoverRootMotion : public MoverTest {
protected:
    void SetUp() override {
        MoverTest::SetUp();
        MakeCharacter({0, 0.02f, 0});
        auto clip = std::make_shared<vl::AnimationClip>("Walk", 1.f);
        clip->loop = true;
        clip->SetLinearRootMotion({0, 0, 1}, 90.f);
        vl::AnimatorControllerBuilder builder("Hero");
        builder.AddLayer("Base Layer").AddState("Walk").Clip(clip);
        std::string error;
        auto built = builder.Build(&error);
        // A fatal failure during set-up keeps the test body from running, so the tests never work
        // with a missing controller.
        ASSERT_TRUE(built) << error;
        animator = mover->gameObject()->AddComponent<vl::Animator>();
        animator->set_runtimeAnimatorController(built);
        Frames(10);
    }
    vl::Animator* animator = nullptr;
};

TEST_F(MoverRootMotion, MovesTheCharacterWhenTheGameIsNotPlaying) {
    gameManager.state = GameState::Paused;
    // Were this velocity applied, half a second would add 2 m along x and break the upper bound of
    // 0.6 m. The clip alone gives 0.5 m and 45 degrees.
    mover->SetVelocity({4, 0, 0});  // the velocity move stays frozen
    mover->ApplyRootMotion(Vector3::one, true);
    const Vector3 start = Feet();
    Seconds(0.5f);
    const Vector3 moved = Feet() - start;
    EXPECT_GT(moved.magnitude(), 0.4f);
    EXPECT_LT(moved.magnitude(), 0.6f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 45.f, 3.f);
}

TEST_F(MoverRootMotion, WithTheControllerOffTheAnimationTurnsTheCharacterOnce) {
    mover->ApplyRootMotion(Vector3::one, true);
    mover->DisableCollision();
    const Vector3 start = Feet();
    Seconds(0.5f);
    // Half a second at 90 degrees per second is 45. If both the animator and the mover applied the
    // turn, it would come to 90.
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 45.f, 3.f);
    EXPECT_GT((Feet() - start).magnitude(), 0.4f);
}

TEST_F(MoverRootMotion, IsIgnoredUntilApplied) {
    const Vector3 start = Feet();
    Seconds(0.5f);
    EXPECT_NEAR((Feet() - start).magnitude(), 0.f, 0.01f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 0.f, 0.01f);
}

TEST_F(MoverTest, CapsuleSizeKeepsTheRadiusWithinHalfTheHeightAndResets) {
    MakeCharacter({0, 0.02f, 0});
    mover->SetCapsuleSize(1.f, 0.6f);
    EXPECT_FLOAT_EQ(mover->GetCapsuleHeight(), 1.f);
    // Half of the height 1 is 0.5, so the requested 0.6 is cut to that. The centre moves to half
    // the height, which keeps the bottom of the capsule at the feet.
    EXPECT_FLOAT_EQ(mover->GetCapsuleRadius(), 0.5f);
    EXPECT_FLOAT_EQ(controller->center().y, 0.5f);
    mover->ResetCapsuleSize();
    EXPECT_FLOAT_EQ(mover->GetCapsuleHeight(), 2.f);
    EXPECT_FLOAT_EQ(mover->GetCapsuleRadius(), 0.28f);
    EXPECT_FLOAT_EQ(controller->center().y, 1.f);
}

TEST_F(MoverTest, WithTheControllerOffNothingMovesByVelocity) {
    MakeCharacter({0, 0.02f, 0});
    Frames(10);
    ASSERT_TRUE(mover->IsReallyGrounded());
    mover->DisableCollision();
    mover->SetVelocity({5, 0, 0});
    const Vector3 start = Feet();
    vl::Transform* t = mover->transform();
    t->set_position(start + Vector3(0, 5, 0));  // off the ground: the coyote time would run out
    Seconds(0.5f);
    // At 5 m/s the character would have drifted 2.5 m, and gravity would have pulled it down. The
    // exact match shows that neither was applied, and the grounded state keeps its last value as
    // well.
    EXPECT_EQ(Feet(), start + Vector3(0, 5, 0));
    EXPECT_TRUE(mover->IsReallyGrounded());
}

}  // namespace
}  // namespace character_test
