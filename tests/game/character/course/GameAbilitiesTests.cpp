// The game's own abilities on the course: the spawn at scene start, the rigid-body template's run and jump,
// and the chute slide.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/character/abilities/SlideDown.h"
#include "game/character/movers/ICapsule.h"
#include "tests/game/character/course/PlayerCourseTest.h"

namespace character_course_test {
namespace {

// Runs abilities that need the course from its very first frame or a character set up by hand: the
// spawn, a second character made from the rigid-body template, and a slide down the chute. The
// fixture loads the course without waiting for the spawn to finish, so each test has to let that
// time pass before it expects steering to work. Input goes through the controller, or for the
// slide straight into the action record.
class CharacterCourseGame : public PlayerCourseTest {
protected:
    void SetUp() override { LoadCourse(); }  // the spawn is under test here
};

TEST_F(CharacterCourseGame, PlayerSpendsItsFirstHalfSecondSpawningThenRuns) {
    Frames(1);
    EXPECT_EQ(Ability(), "SpawnAbility");
    // Pushed during the spawn and never repeated: the held stick must be ignored now and take
    // effect once Locomotion starts.
    controls->OnMove(vl::Vector2(0, 1));
    Seconds(0.45f);
    EXPECT_EQ(Ability(), "SpawnAbility");
    EXPECT_LT(std::abs(Position().z), 0.01f) << "stands still while it spawns";
    Seconds(0.3f);
    EXPECT_EQ(Ability(), "Locomotion");
    Seconds(0.5f);
    EXPECT_GT(Position().z, 0.5f);
}

TEST_F(CharacterCourseGame, RigidBodyCharacterRunsAndJumpsAboutAMetre) {
    vl::GameObject* rigid = nullptr;
    {
        // Waking is put off until this block closes, so the character is complete before its
        // components start.
        vl::Engine::WakeBatch batch;
        rigid = vl::Instantiate(vl::Resources::LoadTemplate("Characters/RigidCharacter"),
                                vl::Vector3(2, 0, 0), vl::Quaternion::identity);
    }
    ASSERT_NE(rigid, nullptr);
    rigid->set_name("Rigid");
    auto* rigidControls = rigid->GetComponent<Tarvick::Controller::CSPlayerController>();
    auto* rigidMover = rigid->GetComponent<Tarvick::Components::IMover>();
    ASSERT_TRUE(rigidControls && rigidMover);
    Seconds(0.6f);
    rigidControls->OnMove(vl::Vector2(0, 1));
    Seconds(1.5f);
    EXPECT_GT(rigid->transform()->position().z, 2.f) << "runs along the runway";

    rigidControls->OnMove(vl::Vector2::zero);
    // Lets the run die out, so the height read next is a resting one and the jump goes straight
    // up.
    Seconds(0.5f);
    const float ground = rigid->transform()->position().y;
    rigidControls->OnJump(true);
    float peak = ground;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The request stands for two frames and is then dropped, so it is not still up when the
        // character lands.
        if (i == 1) rigidControls->OnJump(false);
        peak = std::max(peak, rigid->transform()->position().y);
    }
    EXPECT_GE(peak - ground, 1.05f);
    EXPECT_LE(peak - ground, 1.3f);
}

TEST_F(CharacterCourseGame, ChuteSlidesToItsFootLoweredAndFacingThenRolls) {
    Seconds(0.6f);
    vl::GameObject* chute = vl::GameObject::Find("Stations/Chute");
    ASSERT_NE(chute, nullptr);
    mover->SetPosition(chute->transform()->position() + vl::Vector3(0, 0.1f, 0.5f));
    auto* slide = player->GetComponent<Tarvick::Abilities::SlideDown>();
    ASSERT_NE(slide, nullptr);
    // Set at 45 degrees to the push along +z, so the facing checked below can come from this
    // direction and not from the motion.
    slide->SetSlideDirection(vl::Vector3(1, 0, 1));
    scheduler->characterActions()->slide = true;
    const float footZ = chute->transform()->position().z + 9.5f;
    // The frame cap ends a slide that stalls, which then fails the check on footZ.
    for (int i = 0; i < 240 && Position().z < footZ; ++i) {
        mover->AddForce(vl::Vector3(0, 0, 0.3f), 0.2f);  // the chute trap's push, every frame it holds
        Frames(1);
    }
    EXPECT_EQ(Ability(), "SlideDown");
    EXPECT_GE(Position().z, footZ) << "slid to the chute's foot";
    EXPECT_NEAR(player->GetComponent<Tarvick::Components::ICapsule>()->GetCapsuleHeight(), 1.f, 1e-4f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 45.f, 2.f) << "facing the slide direction";
    // The slide lasts as long as this flag is up; lowering it is what leads on to the roll.
    scheduler->characterActions()->slide = false;
    Seconds(0.3f);
    EXPECT_EQ(Ability(), "Roll");
}

}  // namespace
}  // namespace character_course_test
