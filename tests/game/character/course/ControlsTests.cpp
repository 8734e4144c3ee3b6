// The course's player through its touch controls, as a thumb drives it: the stick under the left thumb,
// the look zone on the right, the action buttons over the look zone's lower part.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/character/abilities/CharacterActions.h"
#include "game/character/abilities/Locomotion.h"
#include "game/character/mobile/InputMovingZone.h"
#include "game/character/mobile/MobileJoystick.h"
#include "game/foundation/ports/IJoystickTutorial.h"
#include "tests/game/character/course/PlayerCourseTest.h"
#include "tests/support/CaseName.h"

namespace character_course_test {
namespace {

using vl::InputSimulator;
using vl::Vector2;

// Presses simulated fingers onto the course's touch controls and checks what arrives at the far
// end: the controller's Move and Look, the scheduler's action record, the running ability and the
// ground covered. Pointer 0 is the thumb on the stick and pointer 1 the finger on buttons or the
// look zone, so a test can hold both together. Events are queued on the simulator and a frame is
// run before their effect is read.
constexpr Vector2 kStickDown{270, 400};
// Presses find a button by position alone, so these must follow the layout of the touch controls.
// Positions are pixels with y growing upward: adding to y pushes the stick forward.
constexpr Vector2 kJump{930, 250}, kRoll{930, 480}, kInteract{700, 250}, kCrawl{700, 480}, kCrouch{930, 710},
    kSprint{700, 710}, kZoom{930, 940}, kPause{1000, 1840};

// Counts the hint's showings and hidings; stands in for the interface library's widget.
class CountingTutorial final : public vl::Component, public MainGame::UI::IJoystickTutorial {
public:
    // Running totals that are not reset between checks, so a test compares the count since the
    // hint was created.
    int shows = 0, hides = 0;
    void ShowTutorial() override { ++shows; }
    void HideTutorial() override { ++hides; }
};

class CharacterCourseControls : public PlayerCourseTest {
protected:
    // Reaches the stick through the zone's own reference, so it can still be inspected while its
    // object is inactive. Gives null when the zone is not found; the tests use the result
    // unchecked and so rely on the course having one.
    Tarvick::Mobile::MobileJoystick* Stick() const {
        vl::GameObject* zone = vl::GameObject::Find("TouchControls/MoveZone");
        return zone ? zone->GetComponent<Tarvick::Mobile::InputMovingZone>()->joystick.get() : nullptr;
    }
    const Tarvick::CharacterActions& Actions() const { return *scheduler->characterActions(); }
    // Returns on the press frame itself with the finger still down, which is what lets a test see
    // a request that lasts one frame. Pair it with Lift before pressing another button, as both
    // use pointer 1.
    static void Hold(Vector2 at) {
        InputSimulator::PointerDown(1, at);
        Frames(1);
    }
    static void Lift() {
        InputSimulator::PointerUp(1);
        Frames(1);
    }
};

// The push of 500 px is beyond the stick's 300 px rim, so it counts as full deflection. Two
// seconds at the running speed of 5.3 m/s would be 10.6 m, and the band around that leaves room
// for speeding up and slowing down.
TEST_F(CharacterCourseControls, StickForwardTwoSecondsFromStandingRunsTenAndAHalfMetres) {
    Seconds(0.5f);
    const vl::Vector3 start = Position();
    InputSimulator::PointerDown(0, kStickDown);
    Frames(1);
    InputSimulator::PointerMove(0, kStickDown + Vector2(0, 500));
    Seconds(2.f);
    InputSimulator::PointerUp(0);
    Frames(1);
    // The distance is taken at rest, so the run-out after the lift is part of it.
    UntilStopped();
    EXPECT_EQ(Ability(), "Locomotion");
    const float run = Position().z - start.z;
    EXPECT_GE(run, 10.3f);
    EXPECT_LE(run, 10.8f);
    EXPECT_NEAR(Position().x, start.x, 1e-3f);
}

TEST_F(CharacterCourseControls, DragPastTheRimIsAFullDeflectionAndTheLiftSendsOneZero) {
    Seconds(0.2f);
    InputSimulator::PointerDown(0, kStickDown);
    Frames(1);
    ASSERT_TRUE(Stick()->gameObject()->activeSelf()) << "the stick comes under the thumb";
    InputSimulator::PointerMove(0, kStickDown + Vector2(400, 400));  // past the 300 px rim
    Frames(1);
    // The drag is about 566 px long. Cut to length 1 it keeps its direction, so each axis reads
    // about 0.707 and not 1.
    EXPECT_NEAR(Stick()->TargetPoint().magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(controls->Move.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(controls->Move.y, std::sqrt(0.5f), 1e-4f);

    InputSimulator::PointerUp(0);
    Frames(1);
    EXPECT_FALSE(Stick()->gameObject()->activeSelf());
    EXPECT_EQ(controls->Move, Vector2::zero);
    controls->OnMove(Vector2(0, 1));  // as a bot might: the hidden stick sends nothing over it
    Frames(2);
    EXPECT_EQ(controls->Move, Vector2(0, 1));
}

TEST_F(CharacterCourseControls, LookDragOfEighteenPixelsTurnsAQuarterThenTheStickRunsAlongX) {
    Seconds(0.2f);
    const Vector2 look{800, 1200};
    InputSimulator::PointerDown(1, look);
    Frames(1);
    // One pixel per frame, as a slow finger would move: 18 pixels at 5 degrees each make 90. The
    // tolerance of 5.5 below allows for one pixel step more or less.
    for (int px = 1; px <= 18; ++px) {
        InputSimulator::PointerMove(1, look + Vector2(static_cast<float>(px), 0));
        Frames(1);
    }
    InputSimulator::PointerUp(1);
    Frames(1);
    EXPECT_NEAR(controls->CameraTargetYaw(), 90.f, 5.5f) << "5 degrees per pixel at sensitivity 0";
    EXPECT_EQ(controls->Look, Vector2::zero);
    Frames(1);
    EXPECT_NEAR(vl::Camera::main()->transform()->eulerAngles().y, controls->CameraTargetYaw(), 0.5f);

    const vl::Vector3 start = Position();
    InputSimulator::PointerDown(0, kStickDown);
    Frames(1);
    InputSimulator::PointerMove(0, kStickDown + Vector2(0, 500));
    Seconds(1.f);
    const vl::Vector3 moved = Position() - start;
    // With the camera turned by about 90 degrees, stick forward means +x. Allowing z a tenth of x
    // accepts a heading up to about 5.7 degrees off the axis, in line with the yaw tolerance
    // above.
    EXPECT_GT(moved.x, 3.f);
    EXPECT_LT(std::abs(moved.z), 0.1f * moved.x);
}

TEST_F(CharacterCourseControls, DeathHidesTheStickAndZeroesTheLook) {
    Seconds(0.2f);
    InputSimulator::PointerDown(0, kStickDown);
    InputSimulator::PointerDown(1, Vector2{800, 1200});
    Frames(1);
    InputSimulator::PointerMove(0, kStickDown + Vector2(0, 200));
    InputSimulator::PointerMove(1, Vector2{830, 1200});
    Frames(1);
    // Look has to be moving first, or finding it zero after the death would prove nothing.
    ASSERT_NE(controls->Look, Vector2::zero);
    player->GetComponent<Tarvick::Components::Health>()->Damage(1);
    // No frame runs between the damage and these checks, and both fingers are still down, so the
    // hiding and zeroing must happen within the Damage call.
    EXPECT_FALSE(Stick()->gameObject()->activeSelf());
    EXPECT_EQ(controls->Move, Vector2::zero);
    EXPECT_EQ(controls->Look, Vector2::zero);
}

TEST_F(CharacterCourseControls, JoystickHintEveryFiveSecondsUntouched) {
    auto* zone =
        vl::GameObject::Find("TouchControls/MoveZone")->GetComponent<Tarvick::Mobile::InputMovingZone>();
    auto* hint = vl::GameObject::Create("Hint")->AddComponent<CountingTutorial>();
    zone->joystickTutorial = vl::Ref<MainGame::UI::IJoystickTutorial>(hint);
    // Brings the scene's clock to about 4.9 s, just short of the first hint. The waits after it
    // reach 5.1 s and 10.1 s, each just past a multiple of five.
    Seconds(4.9f - kSpawnSeconds);  // the scene's clock started before the spawn played out
    EXPECT_EQ(hint->shows, 0);
    Seconds(0.2f);
    EXPECT_EQ(hint->shows, 1);
    Seconds(5.f);
    EXPECT_EQ(hint->shows, 2);
    InputSimulator::PointerDown(0, kStickDown);
    // Longer than the five second interval, so a hint that ignored the thumb would show a third
    // time here.
    Seconds(6.f);
    EXPECT_EQ(hint->hides, 1);
    EXPECT_EQ(hint->shows, 2) << "not while the thumb is down";
}

// One tap of a request button reaches the record for one frame; a held button for as long as it is held.
struct Press {
    const char* name;
    Vector2 at;
    // A pointer to member, so one test body can read a different flag of the record for each
    // button.
    bool Tarvick::CharacterActions::*flag;
    bool held;
};
// Found by GoogleTest through the argument's type, so a failing case is reported by its button's
// name.
void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }
class CharacterCourseButtons : public CharacterCourseControls, public ::testing::WithParamInterface<Press> {};

// Samples the flag three times: on the press frame, one frame later and after the lift. Jump reads
// true, false, false; crouch reads true, true, false.
TEST_P(CharacterCourseButtons, TapSendsTrueThenFalseAndHeldButtonsFollowTheFinger) {
    const Press& p = GetParam();
    Seconds(0.2f);
    Hold(p.at);
    EXPECT_TRUE(Actions().*p.flag) << "the press frame";
    Frames(1);
    EXPECT_EQ(Actions().*p.flag, p.held) << "the frame after";
    Lift();
    EXPECT_FALSE(Actions().*p.flag) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(CharacterCourseControls, CharacterCourseButtons,
                         ::testing::Values(Press{"jump", kJump, &Tarvick::CharacterActions::jump, false},
                                           Press{"roll", kRoll, &Tarvick::CharacterActions::roll, false},
                                           Press{"interact", kInteract, &Tarvick::CharacterActions::interact,
                                                 false},
                                           Press{"crawl", kCrawl, &Tarvick::CharacterActions::crawl, false},
                                           Press{"crouch", kCrouch, &Tarvick::CharacterActions::crouch, true},
                                           Press{"zoom", kZoom, &Tarvick::CharacterActions::zoom, true}),
                         vl::test::CaseName{});

TEST_F(CharacterCourseControls, SprintButtonHoldsWalking) {
    Seconds(0.2f);
    Hold(kSprint);
    // Two frames beyond the press, so a switch that was set for the press frame alone would fail.
    Frames(2);
    EXPECT_TRUE(Tarvick::Abilities::Locomotion::isWalking);
    Lift();
    EXPECT_FALSE(Tarvick::Abilities::Locomotion::isWalking);
}

TEST_F(CharacterCourseControls, PauseButtonTogglesTimeAndTheSettingsPanel) {
    Seconds(0.2f);
    Hold(kPause);
    Lift();
    // Frames go on running at time scale 0, and the second tap must still be read then or the game
    // could not be resumed.
    EXPECT_EQ(vl::Time::timeScale(), 0.f);
    EXPECT_TRUE(vl::GameObject::Find("Settings") != nullptr) << "the panel shows while paused";
    EXPECT_TRUE(vl::Cursor::visible());
    Hold(kPause);
    Lift();
    EXPECT_EQ(vl::Time::timeScale(), 1.f);
    EXPECT_EQ(vl::GameObject::Find("Settings"), nullptr);
}

TEST_F(CharacterCourseControls, CrouchHeldWalksUnderTheLowCeiling) {
    PlaceAt("Low Ceiling");
    const vl::Vector3 start = Position();
    Hold(kCrouch);
    InputSimulator::PointerDown(0, kStickDown);
    Frames(1);
    InputSimulator::PointerMove(0, kStickDown + Vector2(0, 500));
    Seconds(3.f);
    EXPECT_GT(Position().z - start.z, 7.5f) << "through and out beyond the ceiling";
    // Still crouched out in the open, because the button has not been let go.
    EXPECT_EQ(Ability(), "Crouch");
}

TEST_F(CharacterCourseControls, CrawlTapCrawlsThroughTheGap) {
    PlaceAt("Crawl Gap");
    const vl::Vector3 start = Position();
    // A tap is enough: crawling goes on after the finger lifts, unlike crouching, which needs the
    // button held.
    Hold(kCrawl);
    Lift();
    EXPECT_EQ(Ability(), "Crawl");
    InputSimulator::PointerDown(0, kStickDown);
    Frames(1);
    InputSimulator::PointerMove(0, kStickDown + Vector2(0, 500));
    Seconds(5.f);
    EXPECT_GT(Position().z - start.z, 7.5f) << "through and out beyond the gap";
    EXPECT_EQ(Ability(), "Crawl");
    EXPECT_TRUE(mover->IsGrounded());
}

}  // namespace
}  // namespace character_course_test
