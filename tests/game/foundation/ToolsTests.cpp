// The game logger's lines, the static tools and the type reference.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "game/foundation/audio/SoundManager.h"
#include "game/foundation/tools/GameLogger.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/foundation/tools/TypeCatcher.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

using MainGame::Services::Utils::GameLogger;
using MainGame::Services::Utils::ToolUtils;

namespace foundation_test::screens {
// A component inside a nested namespace, so that its full name differs from its short one; the
// type reference test at the end looks it up by both.
class PauseScreen final : public vl::Component {};
VL_COMPONENT(PauseScreen);
}  // namespace foundation_test::screens

namespace foundation_test {
namespace {

using Tools = FoundationTest;

// The first three calls must leave a single line, so the line count also shows that Log and
// LogWarning wrote nothing.
TEST_F(Tools, OnlyErrorsReachTheLogWithTheRichTextPrefix) {
    vl::LogCapture log;
    GameLogger::Log("loading ads");
    GameLogger::LogWarning("fetch slow");
    GameLogger::LogError("x");
    // An assertion and not an expectation, because the next lines index into the captured lines
    // and would read past the end if none had arrived.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, vl::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].message, "<color=red><b><size=14>GameLog:</size></b></color> x");

    // An exception has its own log level, separate from Error, and is added after the earlier line
    // in the same capture.
    GameLogger::LogException("boom");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].level, vl::LogLevel::Exception);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(GameLogger::GetLogMessage("hi", "green"),
              "<color=green><b><size=14>GameLog:</size></b></color> hi");
}

// The clock is set to 0.9 s past a whole second, so rounding to the nearest would already give
// 1766710001 at the first check. The further 0.1 s completes the second, and only then may the
// result go up by one.
TEST_F(Tools, UnixTimestampCutsTheFractionOff) {
    vl::Clock::Set(vl::DateTime::FromUnixSeconds(1766710000).AddSeconds(0.9));
    EXPECT_EQ(ToolUtils::GetCurrentUnixTimestampSeconds(), 1766710000);
    vl::Clock::Advance(vl::TimeSpan::FromSeconds(0.1));
    EXPECT_EQ(ToolUtils::GetCurrentUnixTimestampSeconds(), 1766710001);
    EXPECT_EQ(ToolUtils::epoch.ToUnixSeconds(), 0);
}

// One call of ConvertIntToTimeString: the total seconds, which parts are shown, the text between
// them and the result.
struct TimeText {
    const char* name;
    int seconds;
    bool hour, minute, second;
    const char* separator;
    const char* expected;
};
// googletest finds this function by argument type and uses it to print the case when a check
// fails, so it has to stay in the same namespace as TimeText.
void PrintTo(const TimeText& c, std::ostream* os) {
    *os << c.name << ": " << c.seconds << " s as" << (c.hour ? " hours" : "") << (c.minute ? " minutes" : "")
        << (c.second ? " seconds" : "") << " joined by \"" << c.separator << "\" is \"" << c.expected << "\"";
}
class TimeStrings : public ::testing::TestWithParam<TimeText> {};
TEST_P(TimeStrings, JoinsTheShownParts) {
    const TimeText& c = GetParam();
    EXPECT_EQ(ToolUtils::ConvertIntToTimeString(c.seconds, c.separator, c.hour, c.minute, c.second),
              c.expected);
}
// 3725 s is 1 h, 2 min and 5 s. A hidden part is dropped and not carried into the next one:
// without minutes the result is "01:05", not the 125 s that remain after the hour. Parts are
// padded to two digits but not cut to two, and hours do not wrap at a day, so 360000 s gives
// "100:00:00".
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeStrings,
    ::testing::Values(TimeText{"all three", 3725, true, true, true, ":", "01:02:05"},
                      TimeText{"minutes left out", 3725, true, false, true, ":", "01:05"},
                      TimeText{"wide separator", 59, false, true, true, " - ", "00 - 59"},
                      TimeText{"a hundred hours", 360000, true, true, true, ":", "100:00:00"},
                      TimeText{"nothing shown", 3725, false, false, false, ":", ""}),
    vl::test::CaseName{});

// A quarter turn about up must take forward to right. This fixes the sense of the rotation as well
// as its size, since a turn the other way would end at left.
TEST_F(Tools, RotatesAVectorAboutAnAxis) {
    vl::Vector3 turned =
        ToolUtils::GetVectorByRotateVectorWithAngle(vl::Vector3::forward, 90.f, vl::Vector3::up);
    EXPECT_TRUE(turned == vl::Vector3::right) << turned.x << " " << turned.y << " " << turned.z;
}

// Splitting the first text at the commas gives "1", "", "-2", " 30" and "". The two empty pieces
// vanish, and the space before 30 does no harm. Bool pieces are matched without regard to case or
// surrounding spaces.
TEST_F(Tools, SplitsDropEmptyPiecesAndRejectWhatDoesNotParse) {
    EXPECT_EQ(ToolUtils::SplitStringToArrayInt("1,,-2, 30,", ','), (std::vector<int>{1, -2, 30}));
    EXPECT_TRUE(ToolUtils::SplitStringToArrayInt("", ',').empty());
    EXPECT_EQ(ToolUtils::SplitStringToArrayBool("true;FALSE;; True ", ';'),
              (std::vector<bool>{true, false, true}));
    // One bad piece rejects the whole text, even though the 1 before it parses.
    EXPECT_THROW(ToolUtils::SplitStringToArrayInt("1,x", ','), std::invalid_argument);
    // The digits are well formed, but the number is larger than a 32-bit int can hold, so it is
    // rejected and not wrapped or clamped.
    EXPECT_THROW(ToolUtils::SplitStringToArrayInt("99999999999", ','), std::invalid_argument);
    EXPECT_THROW(ToolUtils::SplitStringToArrayBool("true,1", ','), std::invalid_argument);
}

// Each action adds a different power of ten, so the total tells which of them ran and how often:
// 11 means the first and the second ran once each and the third not at all.
TEST_F(Tools, DelayFunctionCallsAfterGameTimeAndNotAfterItsHostIsGone) {
    auto* host = vl::GameObject::Create("Host")->AddComponent<SoundManager>();
    int calls = 0;
    ToolUtils::DelayFunction(host, [&] { ++calls; });
    ToolUtils::DelayFunction(
        host, [&] { calls += 10; }, 0.5f);
    EXPECT_EQ(calls, 0) << "never inside the call";
    Frame();
    EXPECT_EQ(calls, 1) << "no delay: the next frame";
    // 0.6 s leaves a margin of several 1/60 s frames beyond the 0.5 s delay, so the check does not
    // hang on the exact frame.
    vl::Engine::RunSeconds(0.6f, 1.f / 60.f);
    EXPECT_EQ(calls, 11);

    ToolUtils::DelayFunction(
        host, [&] { calls += 100; }, 0.2f);
    ToolUtils::DelayFunction(host, nullptr, 0.1f);  // no action: nothing to call
    // The host goes before its 0.2 s delay is over. The 0.5 s that follow would be ample for the
    // action, so an unchanged total shows that the pending call ended with its host.
    vl::Objects::Destroy(host->gameObject());
    vl::Engine::RunSeconds(0.5f, 1.f / 60.f);
    EXPECT_EQ(calls, 11);
}

// Mobile data counts as a connection just as the local network does, and the answer follows the
// platform's state from call to call, also when the connection comes back.
TEST_F(Tools, InternetIsAvailableUnlessThePlatformSaysNotReachable) {
    vl::Sdk::SetReachability(vl::Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(ToolUtils::IsInternetAvailable());
    vl::Sdk::SetReachability(vl::Reachability::NotReachable);
    EXPECT_FALSE(ToolUtils::IsInternetAvailable());
    vl::Sdk::SetReachability(vl::Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(ToolUtils::IsInternetAvailable());
}

// The two tools report failure differently: the closest-point tool gives an empty result, the
// random one the zero vector. Both are tried before any mesh exists and again at points too far
// from it.
TEST_F(Tools, NavmeshToolsLandOnTheMeshOrReportNone) {
    EXPECT_FALSE(ToolUtils::GetClosestPointValidOnNavmesh(vl::Vector3::zero, 5.f)) << "no mesh yet";
    EXPECT_TRUE(ToolUtils::RandomNavmeshLocation(vl::Vector3::zero, 5.f) == vl::Vector3::zero);

    vl::NavMesh::AddBox({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});  // a floor whose top is y = 0
    // The point is 1 above the floor and the range is 2, so the floor is in reach and the answer
    // lies straight below, at about (1, 0, 2).
    auto closest = ToolUtils::GetClosestPointValidOnNavmesh({1.f, 1.f, 2.f}, 2.f);
    ASSERT_TRUE(closest);
    EXPECT_NEAR(closest->x, 1.f, 0.2f);
    EXPECT_NEAR(closest->y, 0.f, 0.2f);
    EXPECT_NEAR(closest->z, 2.f, 0.2f);
    // The floor is 20 wide and centred on the origin, so it ends at x = 10; x = 40 is 30 away from
    // it, against a range of 3.
    EXPECT_FALSE(ToolUtils::GetClosestPointValidOnNavmesh({40.f, 0.f, 0.f}, 3.f)) << "out of range";

    // A fixed seed makes the twenty draws the same in each run.
    vl::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        vl::Vector3 p = ToolUtils::RandomNavmeshLocation({2.f, 0.f, -1.f}, 3.f);
        EXPECT_NEAR(p.y, 0.f, 0.2f);
        // The bound is twice the radius of 3, so a point may lie outside the radius itself. The
        // small extra allows for float rounding.
        EXPECT_LE(vl::Vector3::Distance(p, {2.f, 0.f, -1.f}), 6.f + 1e-3f);
    }
    EXPECT_TRUE(ToolUtils::RandomNavmeshLocation({60.f, 0.f, 60.f}, 2.f) == vl::Vector3::zero);
}

struct Banner {
    const char* name;
    float dpi;
    float height;
};
// Describes the case in googletest's failure output.
void PrintTo(const Banner& c, std::ostream* os) {
    *os << c.name << ": " << c.dpi << " dpi is " << c.height << " high";
}
// The fixture already is a googletest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in Test a second time.
class BannerHeights : public Tools, public ::testing::WithParamInterface<Banner> {};
TEST_P(BannerHeights, SixtyUnitsAtTheScreensDpiRoundedHalfToEven) {
    vl::Screen::set_dpi(GetParam().dpi);
    EXPECT_EQ(ToolUtils::GetBannerHeight(), GetParam().height) << GetParam().dpi;
}
// The height is 60 * dpi / 160. At 420 dpi that is 157.5, which goes up to 158, and at 412 dpi it
// is 154.5, which goes down to 154: a tie goes to the even neighbour. The scale also shrinks below
// 160 dpi, where 100 gives 37.5 and so 38.
INSTANTIATE_TEST_SUITE_P(Dpis, BannerHeights,
                         ::testing::Values(Banner{"baseline", 160.f, 60.f}, Banner{"exact", 400.f, 150.f},
                                           Banner{"half up to even", 420.f, 158.f},
                                           Banner{"half down to even", 412.f, 154.f},
                                           Banner{"below the baseline", 100.f, 38.f}),
                         vl::test::CaseName{});

TEST_F(Tools, AddTriggersEventsAddsATriggerWithOneEntryForTheAction) {
    auto* button = vl::GameObject::Create("Button")->AddComponent<vl::Selectable>();
    std::vector<int> clicks;
    vl::EventTrigger* trigger =
        ToolUtils::AddTriggersEvents(button, vl::EventTriggerType::PointerClick,
                                     [&](vl::PointerEventData& e) { clicks.push_back(e.pointerId); });
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject(), button->gameObject());
    ASSERT_EQ(trigger->triggers.size(), 1u);
    EXPECT_EQ(trigger->triggers[0].eventID, vl::EventTriggerType::PointerClick);

    vl::PointerEventData e;
    e.pointerId = 3;
    // The press comes first and must not reach the action, which is registered for the click
    // alone; the list then holds the id 3 once and not twice.
    trigger->OnPointerDown(e);
    trigger->OnPointerClick(e);
    EXPECT_EQ(clicks, std::vector<int>{3});

    // Without an action the trigger component is still added and returned, but it has no entry.
    vl::EventTrigger* bare = ToolUtils::AddTriggersEvents(button, vl::EventTriggerType::Drag, nullptr);
    EXPECT_NE(bare, trigger) << "each call adds its own trigger";
    EXPECT_TRUE(bare->triggers.empty());
    EXPECT_EQ(button->GetComponents<vl::EventTrigger>().size(), 2u);
}

TEST_F(Tools, SdkVersionIsTheDevicesApiLevelOnAndroidOnly) {
    vl::Application::SetAndroidApiLevel(29);
    EXPECT_EQ(ToolUtils::GetSDKVersionInt(), 29);
    vl::Application::SetPlatform(vl::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(ToolUtils::GetSDKVersionInt(), 0);
    // Platform and API level are set through static calls and are not held by the fixture, so the
    // test ends by choosing Android again and does not leave Linux in force.
    vl::Application::SetPlatform(vl::RuntimePlatform::Android);
    vl::Application::SetAndroidApiLevel(34);
}

// Lookups are compared by pointer: a match must be the registry's own record for the type. The
// namespace may be written with dots or with double colons.
TEST_F(Tools, TypeCatcherFindsRegisteredTypesByFullName) {
    const vl::ComponentInfo* pause = vl::ComponentRegistry::Of<screens::PauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(MainGame::TypeCatcher{"foundation_test.screens.PauseScreen"}.Type(), pause);
    EXPECT_EQ(MainGame::TypeCatcher{"foundation_test::screens::PauseScreen"}.Type(), pause);
    // SoundManager is registered without a namespace, so here the short name is the full name.
    EXPECT_EQ(MainGame::TypeCatcher{"SoundManager"}.Type(), vl::ComponentRegistry::Of<SoundManager>());
    EXPECT_EQ(MainGame::TypeCatcher{"PauseScreen"}.Type(), nullptr) << "the namespace is part of the name";
    // A wrong namespace finds nothing; the lookup does not fall back to the last part of the name.
    EXPECT_EQ(MainGame::TypeCatcher{"other.PauseScreen"}.Type(), nullptr);
    EXPECT_EQ(MainGame::TypeCatcher{""}.Type(), nullptr);
}

}  // namespace
}  // namespace foundation_test
