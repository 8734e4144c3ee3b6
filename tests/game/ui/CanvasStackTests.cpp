// The canvas layer: canvases made once by type from "UI/", the back-key stack and its actions, the
// tall-screen inset, and the two bundled canvas templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/canvases/UIGameManager.h"
#include "game/ui/canvases/UIMainMenu.h"
#include "game/ui/canvases/UISetting.h"
#include "tests/game/ui/UITest.h"
#include "tests/support/CaseName.h"

namespace ui_test {
namespace {

// Drives the canvas manager through opening, closing and the back key, with templates the tests
// write themselves and then with the shipped ones. SetUp gives the manager a parent canvas,
// Canvas() writes a template for a type, and OpenUI finds that template by the type's name. The
// manager outlives each call and keeps both the canvases it made and the back stack, so the tests
// check three separate states: loaded, opened and on the stack. The derived fixtures add a screen
// size or the real assets.
class CanvasStack : public UITest {
protected:
    // The scene's canvas, under which the canvas layer's panels are made.
    void SetUp() override {
        UITest::SetUp();
        vl::GameObject* root = vl::GameObject::Create("Canvas");
        root->ReplaceTransform<vl::RectTransform>();
        root->AddComponent<vl::Canvas>();
        // Read after ReplaceTransform, because a transform taken earlier would be the one that was
        // replaced.
        Stack().CanvasParentTF = root->transform();
    }

    // A canvas template "UI/Canvases/<type>.json" whose root carries `type`.
    void Canvas(const std::string& type, bool destroyOnClose = false) {
        // The type name serves as file name, root name and component type. The anchors stretch
        // over the whole parent with zero sizeDelta, so the edge offsets start at 0, and the inset
        // test depends on that.
        assets.Write(
            "UI/Canvases/" + type + ".json",
            R"({"$type": "Template", "root": {"name": ")" + type +
                R"(", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                           {"type": ")" +
                type + R"(", "fields": {"IsDestroyOnClose": )" + (destroyOnClose ? "true" : "false") +
                "}}]}}");
    }
    static UIGameManager& Stack() { return *UIGameManager::Ins(); }
};

TEST_F(CanvasStack, OpeningTwiceGivesOneInstanceOnTheStackOnce) {
    Canvas("UISetting");
    UISetting* first = Stack().OpenUI<UISetting>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Stack().OpenUI<UISetting>(), first);
    // Two opens leave one entry, so a single close is enough to take the canvas off the stack.
    EXPECT_EQ(Stack().BackCount(), 1u);
    EXPECT_EQ(Stack().BackTopUI(), first);
    EXPECT_TRUE(Stack().IsOpened<UISetting>());

    Stack().CloseUI<UISetting>();
    EXPECT_TRUE(Stack().IsLoaded<UISetting>()) << "kept for the next open";
    EXPECT_FALSE(Stack().IsOpened<UISetting>());
    EXPECT_EQ(Stack().BackTopUI(), nullptr);
    EXPECT_EQ(Stack().OpenUI<UISetting>(), first);
}

TEST_F(CanvasStack, ADestroyOnCloseCanvasIsMadeAnewByTheNextOpen) {
    Canvas("UISetting", true);
    // Held as a Ref because the object is destroyed during the test and the reference must then
    // read as empty.
    vl::Ref<UISetting> first(Stack().OpenUI<UISetting>());
    Stack().CloseUI<UISetting>();
    // The manager forgets the canvas at the close itself, with no frame in between, so the next
    // open cannot hand back the dying one.
    EXPECT_FALSE(Stack().IsLoaded<UISetting>());
    UISetting* second = Stack().OpenUI<UISetting>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    // The old reference is tested after a frame, which leaves time for a destruction put off to
    // the frame's end.
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Stack().IsOpened<UISetting>());
}

TEST_F(CanvasStack, CloseWithADelayClosesAfterThatMuchScaledTime) {
    Canvas("UISetting");
    Stack().OpenUI<UISetting>();
    Stack().CloseUI<UISetting>(0.5f);
    // After 0.4 s the 0.5 s delay is still running; the further 0.2 s brings the total to 0.6 s
    // and past it.
    Seconds(0.4f);
    EXPECT_TRUE(Stack().IsOpened<UISetting>());
    Seconds(0.2f);
    EXPECT_FALSE(Stack().IsOpened<UISetting>());
}

TEST_F(CanvasStack, TheBackKeyHeldCallsTheTopCanvasActionEveryFrameAndClearingKeepsTheActions) {
    Canvas("UISetting");
    Canvas("UIMainMenu");
    UIMainMenu* menu = Stack().OpenUI<UIMainMenu>();
    // GetUI makes the canvas without opening it, so an action can be recorded before its first
    // push.
    UISetting* setting = Stack().GetUI<UISetting>();
    ASSERT_TRUE(menu && setting);
    int backs = 0;
    Stack().PushBackAction(setting, [&backs] { ++backs; });  // the first action recorded stays
    // Opened after the menu, so it lies on top. The open must not replace the action recorded
    // above, or the count at the end would stay 0.
    Stack().OpenUI<UISetting>();
    ASSERT_EQ(Stack().BackTopUI(), setting);

    // Clearing empties the stack but not the recorded actions, which is why Setup alone can bring
    // the canvas back with its counter.
    Stack().ClearBackKey();
    EXPECT_EQ(Stack().BackTopUI(), nullptr);
    setting->Setup();  // back on the stack with its first action
    ASSERT_EQ(Stack().BackTopUI(), setting);

    vl::InputSimulator::KeyDown(vl::KeyCode::Escape);
    // Three frames with the key down give three calls, where reacting to the press alone would
    // give one. The two frames after release must add none.
    Frames(3);
    vl::InputSimulator::KeyUp(vl::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(backs, 3);
}

TEST_F(CanvasStack, ATypeWithoutATemplateIsAnErrorAndOpensNothing) {
    // Another type's template is present, so the error concerns the missing type and not an empty
    // folder.
    Canvas("UIMainMenu");
    vl::LogCapture log;
    EXPECT_EQ(Stack().OpenUI<UISetting>(), nullptr);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "no canvas template of type UISetting"));
    EXPECT_FALSE(Stack().IsLoaded<UISetting>());
    // Both forms of close, immediate and delayed, must accept a type that was never made.
    Stack().CloseUI<UISetting>();
    Stack().CloseUI<UISetting>(0.f);
    EXPECT_EQ(Stack().BackTopUI(), nullptr);
}

TEST_F(CanvasStack, CloseAllClosesEveryOpenCanvas) {
    Canvas("UISetting");
    Canvas("UIMainMenu");
    Stack().OpenUI<UISetting>();
    Stack().OpenUI<UIMainMenu>();
    Stack().CloseAll();
    EXPECT_FALSE(Stack().IsOpened<UISetting>());
    EXPECT_FALSE(Stack().IsOpened<UIMainMenu>());
    EXPECT_EQ(Stack().BackTopUI(), nullptr);
}

// One screen size with the inset expected from it, in the units of the canvas offsets.
struct ScreenCase {
    const char* name;
    int width, height;
    float inset;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class TallScreenInset : public CanvasStack, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TallScreenInset, OnlyAboveTwoPointOneTimesTheWidth) {
    // The resolution is set before the canvas opens, because the inset is worked out when the
    // canvas starts.
    vl::Screen::SetResolution(GetParam().width, GetParam().height);
    Canvas("UISetting");
    UISetting* canvas = Stack().OpenUI<UISetting>();
    Frame();  // it starts
    EXPECT_FLOAT_EQ(canvas->offsetY(), GetParam().inset);
    auto* rect = static_cast<vl::RectTransform*>(canvas->transform());
    // The inset moves the top edge down, hence the minus sign, while the bottom edge stays at 0.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -GetParam().inset);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 0.f);
}

// The limit is strict: 2400 / 1080 is about 2.22 and gets the inset, while 1080 x 2.1 = 2268 sits
// exactly on the limit and gets none. Landscape gives 0.45.
INSTANTIATE_TEST_SUITE_P(Screens, TallScreenInset,
                         ::testing::Values(ScreenCase{"ratio 2_22", 1080, 2400, 100.f},
                                           ScreenCase{"exactly 2_1", 1080, 2268, 0.f},
                                           ScreenCase{"landscape", 2400, 1080, 0.f}),
                         vl::test::CaseName{});

class BundledCanvases : public CanvasStack {
protected:
    void SetUp() override {
        // The base goes first, so the shipped assets replace the root it set.
        CanvasStack::SetUp();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    }
};

TEST_F(BundledCanvases, TheMainMenuStartsWithItsPanelsClosedAndPopsTheLevelSelect) {
    UIMainMenu* menu = Stack().OpenUI<UIMainMenu>();
    ASSERT_NE(menu, nullptr);
    // The panels are checked after one frame, once the menu has had its start.
    Frame();
    ASSERT_TRUE(menu->selectLevel && menu->spinWheel && menu->scoreView);
    EXPECT_FALSE(menu->selectLevel->activeSelf());
    EXPECT_FALSE(menu->spinWheel->activeSelf());
    EXPECT_FALSE(menu->scoreView->activeSelf());
    EXPECT_NE(menu->CoinPoint(), nullptr);

    menu->PlayButton();
    EXPECT_TRUE(menu->selectLevel->activeSelf());
    // The panel is active at once but grows in; by 0.45 s its scale must have settled at exactly
    // 1.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(menu->selectLevel->transform()->localScale().x, 1.f);
    menu->CloseSelectLevel();
    // Closing is animated too, so the panel is expected to be inactive only after this wait.
    Seconds(0.25f);
    EXPECT_FALSE(menu->selectLevel->activeSelf());

    menu->ShopButton();
    Frame();
    EXPECT_FALSE(Stack().IsOpened<UIMainMenu>());
}

TEST_F(BundledCanvases, TheSettingsContinueButtonClosesIt) {
    UISetting* setting = Stack().OpenUI<UISetting>();
    ASSERT_NE(setting, nullptr);
    setting->ContinueButton();
    Frame();
    EXPECT_FALSE(Stack().IsOpened<UISetting>());
}

}  // namespace
}  // namespace ui_test
