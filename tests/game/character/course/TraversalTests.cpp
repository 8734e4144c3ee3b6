// The course's player over its traversal stations, driven through its controller's receivers: the vault
// over the 1.2 x 0.5 block, the blocks it must not vault, the short climb onto the 1 m ledge and the
// wall run along the marked wall.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "game/character/abilities/ShortClimb.h"
#include "game/character/abilities/Vault.h"
#include "game/character/abilities/WallRun.h"
#include "tests/game/character/course/PlayerCourseTest.h"

namespace character_course_test {
namespace {

using vl::Vector2;

// Each test puts the player at a named station, feeds stick or jump input through the controls and
// polls the current ability's name with Until to catch where a move starts and ends. Positions,
// simulated time and the state of the CharacterController are then compared at those two moments.
// The stations' blocks are taken to begin 3 m in front of the station's origin along +z, so the
// expected positions are built from StationZ plus an offset. Two parameterised suites reuse the
// fixture for blocks that refuse a vault and for both sides of the wall run.
class CharacterCourseTraversal : public PlayerCourseTest {
protected:
    void SetUp() override {
        PlayerCourseTest::SetUp();
        ASSERT_TRUE(player->GetComponent<Tarvick::Abilities::Vault>() &&
                    player->GetComponent<Tarvick::Abilities::ShortClimb>() &&
                    player->GetComponent<Tarvick::Abilities::WallRun>())
            << "the three abilities are on the template";
    }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    static bool Until(F done, float seconds) {
        // Checks before stepping, then once more after the last frame, so callers see the state of
        // the very frame in which the condition first held.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (done()) return true;
            vl::Engine::Frame(kDt);
        }
        return done();
    }
    float StationZ(const char* station) const {
        return vl::GameObject::Find(std::string("Stations/") + station)->transform()->position().z;
    }
    bool CollisionsOn() const { return player->GetComponent<vl::CharacterController>()->enabled(); }
};

TEST_F(CharacterCourseTraversal, RunningAtTheLowBlockVaultsItAndLandsHalfAMetrePast) {
    PlaceAt("Vault Block");
    const float nearFace = StationZ("Vault Block") + 3.f;
    controls->OnMove(Vector2(0, 1));
    ASSERT_TRUE(Until([&] { return Ability() == "Vault"; }, 3.f));
    // With the tolerance, the vault may start from 0.35 m to 0.65 m before the face.
    EXPECT_NEAR(nearFace - Position().z, 0.5f, 0.15f);
    const float start = vl::Time::time();
    // The CharacterController is off while the vault carries the body over the block, and has to
    // be on again once the ability ends.
    EXPECT_FALSE(CollisionsOn());
    ASSERT_TRUE(Until([&] { return Ability() != "Vault"; }, 2.f));
    const float took = vl::Time::time() - start;
    // At 1/60 s a frame, the window is about 33 to 37 frames.
    EXPECT_GE(took, 0.55f);
    EXPECT_LE(took, 0.62f);
    // One metre past the near face is the block's 0.5 m depth plus half a metre of clear ground.
    EXPECT_NEAR(Position().z, nearFace + 1.f, 0.05f);
    EXPECT_TRUE(CollisionsOn());
    controls->OnMove(Vector2(0, 0));
    Frames(2);
    EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(CharacterCourseTraversal, WithoutTheStickTheLowBlockIsNotVaulted) {
    PlaceAt("Vault Block");
    mover->SetPosition(Position() + vl::Vector3(0, 0, 2.5f));  // 0.5 m before the near face
    // This spot lies inside the range where the running test expects its vault to start, so
    // standing still is what must hold the ability back.
    Seconds(1.f);
    EXPECT_EQ(Ability(), "Locomotion");
}

struct Refusal {
    const char* name;
    const char* station;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class CharacterCourseTraversalRefusals : public CharacterCourseTraversal,
                                         public ::testing::WithParamInterface<Refusal> {};

TEST_P(CharacterCourseTraversalRefusals, RunningAtTheBlockNeitherVaultsNorClimbs) {
    PlaceAt(GetParam().station);
    controls->OnMove(Vector2(0, 1));
    // Looks at the ability after each of 120 frames, two seconds in all, so that even a move
    // lasting a single frame is caught.
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        ASSERT_NE(Ability(), "Vault") << "frame " << frame;
        ASSERT_NE(Ability(), "ShortClimb") << "frame " << frame;
    }
    EXPECT_LT(Position().z, StationZ(GetParam().station) + 3.f) << "stopped by the block";
}

INSTANTIATE_TEST_SUITE_P(Blocks, CharacterCourseTraversalRefusals,
                         ::testing::Values(Refusal{"TooHigh", "High Block"},
                                           Refusal{"LandingBlocked", "Block Before Wall"}));

TEST_F(CharacterCourseTraversal, AVaultOverTheDropEndsAtTheStartHeightAndFalls) {
    PlaceAt("Block Before Drop");
    const float startHeight = Position().y;
    controls->OnMove(Vector2(0, 1));
    ASSERT_TRUE(Until([&] { return Ability() == "Vault"; }, 3.f));
    ASSERT_TRUE(Until([&] { return Ability() != "Vault"; }, 2.f));
    // The vault ends level with its start although the ground beyond is lower, so the player must
    // still be in the air here and reach the floor at y -3 by falling.
    EXPECT_NEAR(Position().y, startHeight, 0.05f);
    EXPECT_FALSE(mover->IsGrounded());
    controls->OnMove(Vector2(0, 0));
    ASSERT_TRUE(Until([&] { return mover->IsGrounded(); }, 3.f));
    EXPECT_NEAR(Position().y, -3.f, 0.1f);
}

TEST_F(CharacterCourseTraversal, AJumpAtTheLedgeClimbsOntoItsTop) {
    PlaceAt("Ledge 1m");
    // Half a second of standing at the ledge must change nothing; the jump below is what starts
    // the climb.
    Seconds(0.5f);
    EXPECT_EQ(Ability(), "Locomotion") << "never from the ground";
    controls->OnJump(true);
    ASSERT_TRUE(Until([&] { return Ability() == "ShortClimb"; }, 0.5f));
    controls->OnJump(false);
    const float start = vl::Time::time();
    ASSERT_TRUE(Until([&] { return Ability() != "ShortClimb"; }, 3.f));
    EXPECT_NEAR(vl::Time::time() - start, 1.2f, 0.15f);
    // Gives the player a few frames to settle on the top before its ground state and height are
    // read.
    Frames(10);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Position().y, 1.f, 0.05f);
    EXPECT_GT(Position().z, StationZ("Ledge 1m") + 0.5f) << "on the top, past its face";
    EXPECT_TRUE(CollisionsOn());
}

struct Side {
    const char* name;
    float x;  // start, from the station
    bool mirror;
};
void PrintTo(const Side& c, std::ostream* os) { *os << c.name; }

class CharacterCourseTraversalWallRun : public CharacterCourseTraversal,
                                        public ::testing::WithParamInterface<Side> {};

TEST_P(CharacterCourseTraversalWallRun, AJumpAlongTheWallRunsLevelThenFallsAndLands) {
    PlaceAt("Wall Run");
    // The cases differ in their sideways start, 0 or 1.6 m from the station, and that alone must
    // flip the Mirror flag.
    mover->SetPosition(Position() + vl::Vector3(GetParam().x, 0, 0));
    Seconds(0.3f);
    controls->OnJump(true);
    ASSERT_TRUE(Until([&] { return Ability() == "WallRun"; }, 0.5f));
    controls->OnJump(false);
    vl::Animator* animator = player->GetComponent<vl::Animator>();
    EXPECT_EQ(animator->GetBool("Mirror"), GetParam().mirror);
    const float height = Position().y;
    Seconds(0.1f);
    // The distance is measured from here, 0.1 s into the run, so the 4.2 to 4.5 m below leave out
    // the first stretch.
    const vl::Vector3 snap = Position();
    EXPECT_NEAR(snap.y, height, 0.02f);
    float lowest = snap.y, highest = snap.y;
    ASSERT_TRUE(Until(
        [&] {
            // Until calls this before each step, so the extremes cover every frame, including the
            // one in which the ability changes.
            lowest = std::min(lowest, Position().y);
            highest = std::max(highest, Position().y);
            return Ability() != "WallRun";
        },
        2.f));
    EXPECT_NEAR(highest - lowest, 0.f, 0.02f) << "level";
    const float along = Position().z - snap.z;
    EXPECT_GE(along, 4.2f);
    EXPECT_LE(along, 4.5f);
    ASSERT_TRUE(Until([&] { return mover->IsGrounded(); }, 2.f));
}

INSTANTIATE_TEST_SUITE_P(Sides, CharacterCourseTraversalWallRun,
                         ::testing::Values(Side{"RightHand", 0.f, true}, Side{"LeftHand", 1.6f, false}));

}  // namespace
}  // namespace character_course_test
