// The ground abilities of the course's player, driven through its controller's receivers: walk and run
// speeds, the lens while running, crouch and crawl under the course's low ceiling and gap, the stand-up,
// and strafing while the camera turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/character/abilities/Crawl.h"
#include "game/character/abilities/Locomotion.h"
#include "tests/game/character/course/PlayerCourseTest.h"

namespace character_course_test {
namespace {

using Tarvick::Abilities::Locomotion;
using vl::Vector2;

// Drives the player's ground abilities by calling the controller's receivers directly, with no
// touch input between, and reads back speed, lens, capsule height and the name of the running
// ability. Values given to OnMove, OnCrouch, OnZoom and OnLook hold until changed, while each
// OnCrawl(true) is a fresh request: the first lies down, the next asks to stand up. The low
// ceiling and the crawl gap serve to show requests to stand being refused.
class CharacterCourseGround : public PlayerCourseTest {
protected:
    float FieldOfView() const {
        return vl::GameObject::Find("Follow Camera")->GetComponent<vl::VirtualCamera>()->fieldOfView;
    }
    // Takes the short way round the circle: 359 and 1 differ by 358, which remainder folds to -2,
    // giving 2.
    static float YawDifference(float a, float b) { return std::abs(std::remainder(a - b, 360.f)); }
};

TEST_F(CharacterCourseGround, HoldToWalkWalksWhileTheSwitchIsHeldAndRunsOtherwise) {
    Seconds(0.2f);
    controls->OnMove(Vector2(0, 1));
    Locomotion::isWalking = true;
    Seconds(1.f);
    EXPECT_NEAR(HorizontalSpeed(), 2.f, 1e-3f);
    // The switch is static and outlives the character, so it must be left false for the tests that
    // follow.
    Locomotion::isWalking = false;
    Seconds(1.f);
    EXPECT_NEAR(HorizontalSpeed(), 5.3f, 1e-3f);
}

TEST_F(CharacterCourseGround, LensIsSeventyStandingAndEasesTowardNinetyRunning) {
    Seconds(1.f);
    EXPECT_NEAR(FieldOfView(), 70.f, 1e-3f);
    controls->OnMove(Vector2(0, 1));
    Seconds(5.f);
    // After five seconds 11 to 13 of the 20 degrees between 70 and 90 are covered, so both a jump
    // to 90 and a much slower ease would fail.
    EXPECT_GE(FieldOfView(), 81.f);
    EXPECT_LE(FieldOfView(), 83.f);
}

TEST_F(CharacterCourseGround, ReleasedCrouchUnderTheCeilingStaysCrouchedUntilItLeaves) {
    PlaceAt("Low Ceiling");
    controls->OnCrouch(true);
    controls->OnMove(Vector2(0, 1));
    Seconds(1.f);  // 3 m at crouch speed: under the ceiling
    ASSERT_EQ(Ability(), "Crouch");
    controls->OnCrouch(false);
    controls->OnMove(Vector2::zero);
    Seconds(0.5f);
    EXPECT_EQ(Ability(), "Crouch") << "no room to stand";
    EXPECT_NEAR(player->GetComponent<vl::CharacterController>()->height(), 1.f, 1e-4f);
    // Crouch is not asked for again; the release made under the ceiling is still pending and takes
    // effect once there is room.
    controls->OnMove(Vector2(0, 1));
    Seconds(2.f);
    EXPECT_EQ(Ability(), "Locomotion") << "stands once out from under it";
    EXPECT_NEAR(player->GetComponent<vl::CharacterController>()->height(), 2.f, 1e-4f);
}

TEST_F(CharacterCourseGround, CrawlRequestUnderTheGapDoesNotStandUp) {
    PlaceAt("Crawl Gap");
    controls->OnCrawl(true);
    controls->OnMove(Vector2(0, 1));
    Seconds(3.f);  // the entry clip, then 2 m/s into the gap
    ASSERT_EQ(Ability(), "Crawl");
    // Makes sure the player really is inside the gap, since in the open the next request would
    // rightly stand it up.
    ASSERT_GT(Position().z - vl::GameObject::Find("Stations/Crawl Gap")->transform()->position().z, 3.3f);
    controls->OnCrawl(true);
    Frames(2);
    EXPECT_FALSE(player->GetComponent<Tarvick::Abilities::Crawl>()->StoppingCrawl());
    EXPECT_GT(HorizontalSpeed(), 1.f) << "still crawling on";
}

TEST_F(CharacterCourseGround, StandUpEndsAtEightyFivePercentOfItsClip) {
    Seconds(0.2f);
    controls->OnCrawl(true);
    Seconds(1.5f);
    ASSERT_EQ(Ability(), "Crawl");
    auto* crawl = player->GetComponent<Tarvick::Abilities::Crawl>();
    // The entry must be over before the second request, so that it is taken as a wish to stand.
    ASSERT_FALSE(crawl->StartingCrawl());
    controls->OnCrawl(true);
    Frames(1);
    ASSERT_TRUE(crawl->StoppingCrawl());
    auto* animator = player->GetComponent<vl::Animator>();
    // Stepped one frame at a time so the animator is read right after the ability stops, before
    // its state can move on.
    for (int frame = 0; frame < 120 && crawl->IsAbilityRunning(); ++frame) Frames(1);
    EXPECT_FALSE(crawl->IsAbilityRunning());
    // The ability reads the state the last evaluation left, so it stops within a frame of 0.85, and the
    // animator has moved one more frame since.
    const vl::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(state.IsName("Crawl to Stand"));
    EXPECT_GE(state.normalizedTime, 0.85f);
    // With a frame of 1/60 s, each frame is about 0.021 of the clip, which puts the upper limit
    // near 0.892.
    EXPECT_LE(state.normalizedTime, 0.85f + 2.f * kDt / 0.8f + 1e-4f) << "the clip is 0.8 s long";
}

TEST_F(CharacterCourseGround, StrafingFacesTheCameraYawWhileItTurns) {
    Seconds(0.2f);
    controls->OnZoom(true);
    // Moving sideways keeps the direction of travel apart from the camera's yaw, so facing the
    // camera cannot come from merely facing the way it walks.
    controls->OnMove(Vector2(1, 0));
    controls->OnLook(Vector2(0.5f, 0));
    for (int step = 0; step < 4; ++step) {
        Seconds(0.25f);
        ASSERT_EQ(Ability(), "Strafe");
        EXPECT_LT(YawDifference(player->transform()->eulerAngles().y,
                                vl::Camera::main()->transform()->eulerAngles().y),
                  3.f)
            << "at step " << step;
    }
    // Without a real turn the facing checks above would pass on a camera standing still.
    EXPECT_GT(controls->CameraTargetYaw(), 100.f) << "the camera did turn";
    controls->OnZoom(false);
    Frames(2);
    EXPECT_EQ(Ability(), "Locomotion");
}

}  // namespace
}  // namespace character_course_test
