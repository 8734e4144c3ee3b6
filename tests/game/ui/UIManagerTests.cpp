// The screen-opening facade and the loading overlay on top of the queue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/ui/controllers/UIManager.h"
#include "game/ui/screens/LoadingIngameScreen.h"
#include "tests/game/ui/UITest.h"

namespace ui_test {
namespace {

using MainGame::Controllers::UIManager;
using ScreenMgr::ScreenManager;
using ::testing::ElementsAre;

// Opens screens through UIManager and checks what the ScreenManager beneath it does with the
// requests. Requests are made between frames and carried out as frames run, so each test steps
// some frames before reading the ordered show and hide events gathered by the base fixture. Build
// serves the full-screen tests, while the loading overlay has its own fixture with a slider in its
// template.
class Facade : public UITest {
protected:
    UIManager* ui = nullptr;
    ScreenManager* screens = nullptr;

    void Build(const std::string& defaultScreen) {
        for (const char* n : {"LobbyScreen", "RankScreen", "ShopScreen", "InGameScreen"}) Screen(n);
        screens = Manager({"LobbyScreen", "RankScreen", "ShopScreen", "InGameScreen", "LoadingIngameScreen"},
                          defaultScreen);
        ui = screens->gameObject()->AddComponent<UIManager>();
        // These frames let the default screen finish showing, so its event comes first and there
        // is a current screen for the next open to hide.
        Frames(4);
    }
};

TEST_F(Facade, TwoFullOpensInOneFrameBothHideTheOldScreenAndNotEachOther) {
    Build("LobbyScreen");
    ui->OpenRankScreen();
    ui->OpenShopScreen();  // no tracking service here: logged, and the screen still opens
    Frames(16);
    EXPECT_THAT(events, ElementsAre("LobbyScreen shown", "RankScreen shown", "LobbyScreen hidden",
                                    "ShopScreen shown"));
    // Both new screens remain: the shop's opening hid neither the rank screen nor the lobby a
    // second time.
    EXPECT_EQ(screens->showingScreens.size(), 2u);
}

TEST_F(Facade, InGameScreenWithoutAModeShowsNothingButStillHidesTheCurrentScreen) {
    Build("LobbyScreen");
    ui->OpenInGameScreen();  // no game manager: no mode, as a mode other than 0 or 1
    Frames(8);
    EXPECT_THAT(events, ElementsAre("LobbyScreen shown", "LobbyScreen hidden"));
    EXPECT_EQ(screens->Current(), nullptr);
}

// Writes an overlay template whose loadingSlider field holds 5, the id of the Slider on its child
// Bar, so the loaded screen has a real bar to move.
class Overlay : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Screen(
            "LoadingIngameScreen", "LoadingIngameScreen", R"({"loadingSlider": 5})",
            R"([{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider", "id": 5}]}])");
    }
};

TEST_F(Overlay, TheBarStartsAtAFifthOfATenthAndIsFullSixTenthsLaterEvenPaused) {
    ScreenManager* m = Manager({"LoadingIngameScreen"});
    auto* ui = m->gameObject()->AddComponent<UIManager>();
    // With scaled time stopped, the bar can fill only on real time.
    vl::Time::set_timeScale(0.f);
    ui->OpenLoadingIngameScreen();
    auto* overlay = dynamic_cast<MainGame::UI::LoadingIngameScreen*>(
        m->transform()->GetChild(0)->GetComponent<ScreenMgr::BaseScreen>());
    ASSERT_NE(overlay, nullptr);
    while (events.empty()) Frame();
    Frame();  // its first frame after activation: the bar restarts and takes its first step
    EXPECT_GT(overlay->value(), 0.05f);
    EXPECT_LT(overlay->value(), 0.15f);
    auto* bar = overlay->GetComponentInChildren<vl::Slider>();
    // Restarting puts both the value and the slider back to 0.05 within the call, before another
    // frame runs; 36 frames then cover the 0.6 s.
    overlay->ShowLoadingScreen(0.6f);
    EXPECT_FLOAT_EQ(overlay->value(), 0.05f);
    EXPECT_FLOAT_EQ(bar->value(), 0.05f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(overlay->value(), 1.f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
}

TEST_F(Overlay, AHideSentWhileTheShowIsQueuedClosesTheOverlay) {
    ScreenManager* m = Manager({"LoadingIngameScreen"});
    auto* ui = m->gameObject()->AddComponent<UIManager>();
    ui->OpenLoadingIngameScreen();
    // No frame has run since the open, so the hide must wait behind the show rather than be
    // dropped for finding nothing on screen.
    ui->HideLoadingIngameScreen();
    Frames(8);
    EXPECT_THAT(events, ElementsAre("LoadingIngameScreen shown", "LoadingIngameScreen hidden"));
    EXPECT_FALSE(m->IsShowingScreen("LoadingIngameScreen"));
}

}  // namespace
}  // namespace ui_test
