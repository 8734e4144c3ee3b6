// The course's player on ledges: a jump from before W's face grabs and hangs on it, the stick shuffles it
// along to W's right end, and switching W's collider off drops it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/character/abilities/ClimbAbility.h"
#include "tests/game/character/course/PlayerCourseTest.h"

namespace character_course_test {
namespace {

using vl::Vector2;
using vl::Vector3;

// Every test begins with JumpOntoW, which places the player through the mover, taps jump through
// the controls and then polls the current ability's name until it reads ClimbAbility. From there a
// test steps frames and compares positions with W's face and right end, which are fixed here as
// world coordinates and must follow the scene if W is moved. Times are read from the engine's
// clock, so limits count simulated seconds.
class CharacterCourseLedge : public PlayerCourseTest {
protected:
    static constexpr float kFaceZ = 3.f;       // W's face, in the world
    static constexpr float kRightEnd = -25.f;  // W's right end (+x), in the world

    void SetUp() override {
        PlayerCourseTest::SetUp();
        climb = player->GetComponent<Tarvick::Abilities::ClimbAbility>();
        ASSERT_NE(climb, nullptr);
        ASSERT_TRUE(climb->IsUsable());
        w = vl::GameObject::Find("Stations/Ledge Wall/W");
        ASSERT_NE(w, nullptr);
    }
    template <class F>
    static bool Until(F done, float seconds) {
        // The cast drops any fraction of a frame. The condition is tested before each frame and
        // once after the last, so one that already holds costs no frame and one met by the final
        // frame still counts.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (done()) return true;
            vl::Engine::Frame(kDt);
        }
        return done();
    }
    // Stands 0.4 m before W's face and jumps; true once it hangs, at most 1 s later.
    bool JumpOntoW(float x = -28.f) {
        mover->SetPosition({x, 0.f, kFaceZ - 0.4f});
        Seconds(0.3f);
        controls->OnJump(true);
        Frames(1);
        controls->OnJump(false);
        return Until([&] { return Ability() == "ClimbAbility"; }, 1.f);
    }

    Tarvick::Abilities::ClimbAbility* climb = nullptr;
    vl::GameObject* w = nullptr;
};

TEST_F(CharacterCourseLedge, AJumpBeforeTheFaceHangsTheCharacterFacingTheWall) {
    ASSERT_TRUE(JumpOntoW());
    const float grabbed = vl::Time::time();
    ASSERT_TRUE(Until([&] { return !climb->IsDoingTween(); }, 0.3f));
    EXPECT_LE(vl::Time::time() - grabbed, 0.3f);
    Frames(2);
    EXPECT_NEAR(Position().y, 1.25f, 0.02f);
    // The grab pulls the body from 0.4 m to 0.35 m before the face: z goes from 2.6 to 2.65.
    EXPECT_NEAR(Position().z, kFaceZ - 0.35f, 0.02f);
    EXPECT_GT(Vector3::Dot(player->transform()->forward(), Vector3::forward), 0.99f);
    Seconds(0.5f);
    EXPECT_EQ(Ability(), "ClimbAbility") << "hangs with gravity off";
    EXPECT_NEAR(Position().y, 1.25f, 0.02f);
}

TEST_F(CharacterCourseLedge, TheStickRightShufflesToTheEndOfTheLedgeAndStops) {
    // Leaves 1.5 m to the right end. At the highest speed allowed below, 1.2 m/s, the measured
    // half second covers 0.6 m, so the end cannot spoil the reading.
    ASSERT_TRUE(JumpOntoW(-26.5f));
    Seconds(0.5f);
    vl::Animator* animator = player->GetComponent<vl::Animator>();
    const float startX = Position().x;
    controls->OnMove(Vector2(1.f, 0.f));
    Seconds(0.5f);
    const float speed = (Position().x - startX) / 0.5f;
    EXPECT_GT(speed, 0.6f);
    EXPECT_LT(speed, 1.2f);
    // The stick is still held right here, so a zero Horizontal means that the ledge ended, not the
    // input.
    ASSERT_TRUE(Until([&] { return animator->GetFloat("Horizontal") == 0.f; }, 3.f));
    Seconds(0.3f);
    EXPECT_EQ(Ability(), "ClimbAbility") << "still hangs at the end";
    const Vector3 grip = player->transform()->Find("Grab Reference")->position();
    EXPECT_LE(std::abs(kRightEnd - grip.x), 0.25f) << grip.x;
}

TEST_F(CharacterCourseLedge, WithWsColliderOffTheCharacterFallsAfterATenthOfASecond) {
    ASSERT_TRUE(JumpOntoW());
    Seconds(0.5f);
    w->GetComponent<vl::BoxCollider>()->set_enabled(false);
    const float lost = vl::Time::time();
    ASSERT_TRUE(Until([&] { return Ability() != "ClimbAbility"; }, 0.5f));
    // The hang has to outlast the lost collider for a moment, so letting go on the next frame
    // would fail.
    EXPECT_GT(vl::Time::time() - lost, 0.1f);
    const float y = Position().y;
    Seconds(0.3f);
    EXPECT_LT(Position().y, y - 0.1f);
}

}  // namespace
}  // namespace character_course_test
