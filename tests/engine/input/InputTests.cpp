/*
 * Checks how simulated pointers, keys, pause, focus and vibration reach the code that reads them,
 * and in which frame. A test queues changes through InputSimulator, calls Frame(), and then reads
 * Input or Application, because queued changes take effect only when the next frame runs. States
 * such as Began or GetKeyDown last a single frame, so the number and place of the Frame() calls
 * are part of what is being tested. The readers are static and share one engine state, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Handheld.h"
#include "engine/input/Input.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    // The pause test ends with focus still off, so both flags are put back here before the reset.
    // A later test then starts unpaused and focused whatever ran before it.
    void TearDown() override {
        Application::SetPaused(false);
        Application::SetFocused(true);
        Engine::Reset();
    }
    // Steps the engine by a fixed 1/60 s. Expectations on time, such as a touch's deltaTime of
    // 2/60, count these steps, so changing the length breaks them.
    static void Frame() { Engine::Frame(1.f / 60.f); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
    InputSimulator::PointerDown(0, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "nothing applies before the next frame";
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    // The touch starts this frame at (100, 200). The two moves add (10, 0) and (20, -10), so the
    // frame reports one Moved phase with a delta of (30, -10), while rawPosition keeps the point
    // of the first press.
    InputSimulator::PointerMove(0, {110, 200});
    InputSimulator::PointerMove(0, {130, 190});
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(30, -10)) << "moves within one frame add up";
    EXPECT_EQ(t.rawPosition, Vector2(100, 200));
    // The touch last changed in its Began frame. The Stationary frame and this one have passed
    // since, which makes two steps.
    EXPECT_NEAR(t.deltaTime, 2.f / 60.f, 1e-5f);

    InputSimulator::PointerUp(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190))
        << "an up without a position stays where it was";
    // An ended touch stays readable for the frame of its release and is gone one frame later.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseInOneFrameReachTheEventListInOrder) {
    InputSimulator::PointerDown(2, {5, 5});
    InputSimulator::PointerMove(2, {8, 5});
    // GetTouch shows only the last phase of a frame, so the press and the move are visible only in
    // the event list. That list keeps all three steps with their own positions.
    InputSimulator::PointerUp(2, {9, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    auto events = Input::pointerInputs();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, PointerAction::Down);
    EXPECT_EQ(events[1].action, PointerAction::Move);
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_EQ(events[2].position, Vector2(9, 5));
    // The event list covers the current frame alone, so a frame without input empties it.
    Frame();
    EXPECT_TRUE(Input::pointerInputs().empty());
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndIds) {
    InputSimulator::PointerDown(3, {10, 10});
    Frame();
    // Finger 3 went down first and keeps index 0 although finger 1 has the lower id: touches are
    // ordered by arrival. Once finger 3 is gone, finger 1 moves from index 1 to index 0, so code
    // that follows a finger must use fingerId, not the index.
    InputSimulator::PointerDown(1, {900, 10});
    InputSimulator::PointerUp(3);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, FirstFingerDrivesTheMouseButtonUnlessSimulationIsOff) {
    InputSimulator::PointerDown(0, {40, 50});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));

    // Finger 0 is still held, so the mouse stays at its (40, 50) even though finger 1 is the one
    // that moved.
    InputSimulator::PointerDown(1, {700, 50});
    InputSimulator::PointerMove(1, {710, 50});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is not the mouse";
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));

    InputSimulator::PointerUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::set_simulateMouseWithTouches(false);
    InputSimulator::PointerDown(4, {1, 1});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, MouseButtonsAreTheirOwnPointers) {
    // A mouse pointer may move without being down, unlike a finger, whose stray move is logged and
    // dropped. The hover sets the mouse position and presses nothing.
    InputSimulator::PointerMove(MousePointer::kLeft, {300, 400});
    Frame();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a hover is not a press";

    InputSimulator::PointerDown(MousePointer::kRight, {310, 400});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Input::touchCount(), 0);
    InputSimulator::PointerUp(MousePointer::kRight);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

struct KeyCase {
    const char* name;
    KeyCode key;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Failures then show the name and code instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key \"" << c.name << "\", code " << static_cast<int>(c.key);
}
class KeyNames : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyNames, NameAndCodeReadTheSameKey) {
    KeyCode parsed = KeyCode::None;
    ASSERT_TRUE(KeyCodeFromName(GetParam().name, parsed));
    EXPECT_EQ(parsed, GetParam().key);
    InputSimulator::KeyDown(GetParam().key);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(GetParam().name));
    EXPECT_TRUE(Input::GetKey(GetParam().key));
    // No key change is queued here, so the down edge is over while the key still reads as held.
    // Names and codes take turns in the checks to show that both lead to the same state.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(GetParam().key));
    EXPECT_TRUE(Input::GetKey(GetParam().name));
    InputSimulator::KeyUp(GetParam().key);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(GetParam().key));
    EXPECT_FALSE(Input::GetKey(GetParam().key));
}
// "escape" and "back" share one code, plain "shift" means the left key, and "Right Shift" is
// accepted with its capitals and space.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         ::testing::Values(KeyCase{"escape", KeyCode::Escape},
                                           KeyCase{"back", KeyCode::Escape}, KeyCase{"space", KeyCode::Space},
                                           KeyCase{"shift", KeyCode::LeftShift},
                                           KeyCase{"Right Shift", KeyCode::RightShift},
                                           KeyCase{"q", KeyCode::Q}, KeyCase{"7", KeyCode::Alpha7},
                                           KeyCase{"Alpha0", KeyCode::Alpha0}),
                         vl::test::CaseName{});

TEST_F(InputTest, KeyPressedAndReleasedInOneFrameIsDownAndUpButNotHeld) {
    InputSimulator::KeyDown(KeyCode::Space);
    InputSimulator::KeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // PressKey queues the release by itself for the frame after the press, so the second Frame()
    // sees the key go up without a KeyUp call.
    InputSimulator::PressKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, UnknownNamesAndStrayPointersAreLoggedAndIgnored) {
    // The capture has to exist before the first call that logs, or that message would be missed.
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown key name 'hyperspace'"));

    InputSimulator::PointerMove(5, {1, 1});
    InputSimulator::PointerUp(6);
    InputSimulator::KeyUp(KeyCode::A);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "move of finger 5, which is not down"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "release of finger 6, which is not down"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "release of key 'a'"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::pointerInputs().empty());

    // An index out of range gives a Touch whose fingerId is 0, which is also a real finger id.
    // Callers have to check touchCount() first.
    Touch none = Input::GetTouch(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 0 is out of range (0 touches)"));
    EXPECT_EQ(none.fingerId, 0);
}

// Injects from its Update: the change must wait for the next frame.
class InjectsOnUpdate : public Component {
public:
    int frames = 0;
    void Update() override {
        // Injects once only, in the first Update. By then that frame's input has been applied, so
        // the press shows up in the second frame.
        if (++frames == 1) InputSimulator::PointerDown(0, {1, 2});
    }
};

class PauseProbe : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

TEST_F(InputTest, ChangesMadeInsideAFrameWaitForTheNextOne) {
    GameObject::Create("injector")->AddComponent<InjectsOnUpdate>();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, PauseAndFocusReachComponentsAtTheNextFrame) {
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    InputSimulator::SetPaused(true);
    InputSimulator::SetFocused(false);
    EXPECT_TRUE(probe->pauses.empty());
    Frame();
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isFocused());
    InputSimulator::SetPaused(false);
    Frame();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, VibrationsAreCountedAndResetWithTheEngine) {
    LogCapture log;
    Handheld::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    EXPECT_TRUE(log.Contains("Handheld: vibrate (2)"));
    Engine::Reset();
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    // A time of -1 means that nothing has vibrated since the reset.
    EXPECT_EQ(Handheld::lastVibrationTime(), -1.f);
}

TEST_F(InputTest, ResetForgetsPointersKeysAndPendingChanges) {
    InputSimulator::PointerDown(0, {1, 1});
    InputSimulator::KeyDown(KeyCode::B);
    Frame();
    // Leaves a release waiting in the queue, so the reset has a held finger, a held key and a
    // pending change to drop. The later Frame() shows that none of them comes back.
    InputSimulator::PointerUp(0);
    Engine::Reset();
    EXPECT_EQ(InputSimulator::pendingCount(), 0);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
}

}  // namespace
