// The screen queue: order of shows and hides, replacement, popups, sorting, the hide of a queued show,
// and the registry's names and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ui/screens/ObjectPathFromEditor.h"
#include "game/ui/screens/Popup.h"
#include "game/ui/screens/SimpleTweenScreen.h"
#include "tests/game/ui/UITest.h"
#include "tests/support/CaseName.h"

namespace ui_test {
namespace {

using ScreenMgr::BaseScreen;
using ScreenMgr::ScreenManager;
using ::testing::ElementsAre;

// Runs a ScreenManager over small screens registered by name and compares what happened with what
// was asked. Show and Hide only queue steps, so a test sends its requests, lets frames pass, then
// reads the events log, Current() or the list of shown screens. Screens are registered with
// Screen() before Manager() is given their names. The table at the end checks on its own the path
// functions that turn a screen's asset path into a name.
class ScreenQueue : public UITest {};

TEST_F(ScreenQueue, ShowThenHideCurrentShowsTheNewOneFirstThenHidesAndDestroysTheOld) {
    Screen("A");
    Screen("B");
    ScreenManager* m = Manager({"A", "B"}, "A");
    Frames(5);
    ASSERT_EQ(m->Current()->gameObject()->name(), "A");
    // A Ref rather than a raw pointer, because it turns false once the screen is destroyed; the
    // check after the frames depends on that.
    vl::Ref<BaseScreen> a = m->Current();

    BaseScreen* b = m->Show("B");
    m->HideCurrent();  // Current is still A: B becomes current only when its step runs
    // Show returns the new instance at once, but it stays inactive until its queued step runs.
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Frames(8);
    EXPECT_THAT(events, ElementsAre("A shown", "B shown", "A hidden"));
    EXPECT_FALSE(a);
    EXPECT_EQ(m->Current(), b);
}

TEST_F(ScreenQueue, ASecondFullScreenOfOneNameReplacesTheFirstWhileAPopupStacks) {
    Screen("Panel");
    Screen("Dialog", "BaseScreen", R"({"isPopup": true})");
    ScreenManager* m = Manager({"Panel", "Dialog"});
    m->Show("Panel");
    m->Show("Panel");
    m->Show("Dialog");
    m->Show("Dialog");
    Frames(12);
    // The second Panel first hides the one on screen and then appears, while the second Dialog
    // leaves the first alone. That makes five events, with one Panel and two Dialogs left showing.
    EXPECT_THAT(events,
                ElementsAre("Panel shown", "Panel hidden", "Panel shown", "Dialog shown", "Dialog shown"));
    EXPECT_EQ(m->showingScreens.size(), 3u);
}

TEST_F(ScreenQueue, ShownScreensAreDrawnByAscendingOrderAndTiesKeepTheirShowOrder) {
    for (const char* n : {"S2", "S0", "S1", "T1"}) Screen(n);
    ScreenManager* m = Manager({"S2", "S0", "S1", "T1"});
    // The order is set on the instance Show returns, before its step has run, so it already counts
    // when the screen is placed. S0 keeps its default, which has to sort below 1.
    m->Show("S2")->SetSortingOrder(2);
    m->Show("S0");
    m->Show("S1")->SetSortingOrder(1);
    m->Show("T1")->SetSortingOrder(1);
    Frames(12);
    std::vector<std::string> drawn;
    for (vl::Transform* child : m->transform()->children()) drawn.push_back(child->gameObject()->name());
    EXPECT_THAT(drawn, ElementsAre("S0", "S1", "T1", "S2"));
    // Current follows the drawing order and not the order of the calls: S2 was shown first and T1
    // last, yet S2 has the highest order.
    EXPECT_EQ(m->Current()->gameObject()->name(), "S2");
}

TEST_F(ScreenQueue, AHideByNameSentWhileTheShowIsQueuedClosesItOnceShown) {
    Screen("Overlay");
    ScreenManager* m = Manager({"Overlay"});
    // The hide finds a screen that is still only queued. It must neither be dropped nor overtake
    // the show, or the screen would stay open.
    vl::Ref<BaseScreen> overlay = m->Show("Overlay");
    m->Hide("Overlay");
    Frames(8);
    EXPECT_THAT(events, ElementsAre("Overlay shown", "Overlay hidden"));
    EXPECT_FALSE(overlay);
    EXPECT_EQ(m->Current(), nullptr);
}

TEST_F(ScreenQueue, AnEmptyNameQueuesNothingAndAnUnknownOneThrowsItsKey) {
    Screen("A");
    ScreenManager* m = Manager({"A"});
    EXPECT_EQ(m->Show(""), nullptr);
    EXPECT_EQ(m->QueuedSteps(), 0);
    // Caught by hand instead of with EXPECT_THROW because the message, including the missing key,
    // is checked too.
    try {
        m->Show("Nope");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "[ScreenManager] Could Not Find Screen With Key Nope");
    }
    EXPECT_THROW(m->Hide("Nope"), std::out_of_range);
    // This lookup fails with runtime_error, while a type that matches no entry gives out_of_range
    // in the type test below. Neither exception derives from the other, so a handler for one
    // misses the other.
    EXPECT_THROW(m->GetScreenByType(vl::ComponentRegistry::Of<BaseScreen>()), std::runtime_error);
    // A request that throws must leave no step behind, or later ones would wait on it.
    EXPECT_EQ(m->QueuedSteps(), 0);
}

TEST_F(ScreenQueue, HideCurrentWithNothingShownIsAStepThatDoesNothing) {
    ScreenManager* m = Manager({});
    m->HideCurrent();
    Frames(4);
    EXPECT_TRUE(events.empty());
    // The step still has to finish and leave the queue even though there was nothing to hide.
    EXPECT_EQ(m->QueuedSteps(), 0);
}

TEST_F(ScreenQueue, AnEntryWithoutAFileNameIsSkippedWithAnErrorNamingIt) {
    Screen("A");
    std::vector<std::string> errors;
    const int sink = vl::Logger::AddSink([&](const vl::LogEntry& e) {
        if (e.level == vl::LogLevel::Error) errors.emplace_back(e.message);
    });
    vl::GameObject* root = vl::GameObject::Create("UIRoot");
    // Kept inactive while the entries are filled in, since the manager reads allScreens into
    // screensDict when it becomes active.
    root->SetActive(false);
    auto* m = root->AddComponent<ScreenManager>();
    m->allScreens = {Entry("NoFolder.json"), Entry("Assets/Resources/UI/Screens/A.json")};
    root->SetActive(true);
    // The sink holds a reference to the local errors vector, so it is removed before the ASSERT
    // below can leave the test early.
    vl::Logger::RemoveSink(sink);
    EXPECT_EQ(m->screensDict.size(), 1u);
    EXPECT_TRUE(m->screensDict.count("A"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("\"NoFolder.json\" has no file name"));
}

TEST_F(ScreenQueue, AShowWaitsInWholeRealSecondsWhileAShownScreenAnimatesEvenAtTimeScaleZero) {
    Screen("Slow", "SimpleTweenScreen");  // its in-animation is a scaled tween: frozen at time scale 0
    Screen("Next");
    ScreenManager* m = Manager({"Slow", "Next"});
    m->Show("Slow");
    // Slow has to be shown and still inside its tween when time stops, so these frames must not
    // outlast the animation.
    Frames(4);
    vl::Time::set_timeScale(0.f);
    m->Show("Next");
    Seconds(3.f);
    EXPECT_THAT(events, ElementsAre("Slow shown"));  // re-walked every second, still animating
    // With time running again the tween can end and the next one-second check lets the waiting
    // show through; both must fit in the two seconds that follow.
    vl::Time::set_timeScale(1.f);
    Seconds(2.f);
    EXPECT_THAT(events, ElementsAre("Slow shown", "Next shown"));
}

// A show waits for the screen before it to finish animating. With no animator nothing would ever
// report the end, so such a popup must count as finished.
TEST_F(ScreenQueue, APopupWithoutItsAnimatorDoesNotHoldTheQueue) {
    Screen("Dialog", "Popup");
    Screen("After");
    ScreenManager* m = Manager({"Dialog", "After"});
    m->Show("Dialog");
    m->Show("After");
    Frames(10);
    EXPECT_THAT(events, ElementsAre("Dialog shown", "After shown"));
}

TEST_F(ScreenQueue, TypesResolveToTheFirstEntryOfThatTypeOrADerivedOne) {
    Screen("Dialog", "Popup");
    vl::GameObject* root = vl::GameObject::Create("UIRoot");
    root->SetActive(false);
    auto* m = root->AddComponent<ScreenManager>();
    m->allScreens = {Entry("Assets/Resources/UI/Screens/Dialog.json", "ScreenMgr.SimplePopup")};
    root->SetActive(true);
    // The entry is typed SimplePopup and the request is for Popup, so the match has to accept a
    // derived type. What comes back is the screen's key, not an instance.
    EXPECT_EQ(m->GetScreenByType(vl::ComponentRegistry::Of<ScreenMgr::Popup>()), "Dialog");
    EXPECT_THROW(m->GetScreenByType(vl::ComponentRegistry::Of<ScreenMgr::SimpleTweenScreen>()),
                 std::out_of_range);
}

// ---- file names ----
struct PathCase {
    std::string name;
    std::string path;
    // nullopt means that no name could be taken, which differs from an empty name: "Lobby.tpl" has
    // no folder and gives nullopt, while the empty path gives "".
    std::optional<std::string> withoutExtension, withExtension;
    std::string resources;
};
// GoogleTest finds this by argument lookup and prints the path in failure messages instead of raw
// bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class FileNames : public ::testing::TestWithParam<PathCase> {};

TEST_P(FileNames, ComeFromTheLastFolderAndTheLastDot) {
    const PathCase& c = GetParam();
    // For "Assets/Resources/Lobby" this form gives nullopt because there is no dot to cut at,
    // while the next one still gives "Lobby".
    EXPECT_EQ(ScreenMgr::FileNameOf(c.path, false), c.withoutExtension);
    EXPECT_EQ(ScreenMgr::FileNameOf(c.path, true), c.withExtension);
    EXPECT_EQ(ScreenMgr::ResourcesPathOf(c.path), c.resources);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileNames,
    ::testing::Values(
        PathCase{"under_resources", "Assets/Resources/UI/Lobby.tpl", "Lobby", "Lobby.tpl", "UI/Lobby"},
        PathCase{"resources_any_case", "Assets/resources/UI/Screens/X.json", "X", "X.json", "UI/Screens/X"},
        PathCase{"no_folder", "Lobby.tpl", std::nullopt, std::nullopt, ""},
        PathCase{"no_extension", "Assets/Resources/Lobby", std::nullopt, "Lobby", ""},
        PathCase{"empty", "", "", "", ""}),
    vl::test::CaseName{});

}  // namespace
}  // namespace ui_test
