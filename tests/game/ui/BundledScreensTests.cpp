// The bundled interface data loads and plays: the map's UI root with its loading overlay, the rating
// popup with its animator, the boot scene's toast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/ui/controllers/UIManager.h"
#include "game/ui/screens/Popup.h"
#include "game/ui/toast/ToastUIScript.h"
#include "tests/game/ui/UITest.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

// Loads shipped templates from the real assets directory and plays them over simulated frames.
// SetUp runs the base fixture first and then sets the resource root, so that directory is in force
// when a test loads by path. The tests then reach the live object through a singleton or a screen
// manager, and two of them compare the recorded events.
class Bundled : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    }
};

TEST_F(Bundled, TheMapUIRootOpensAndClosesItsLoadingOverlay) {
    ASSERT_NE(vl::Instantiate(vl::Resources::LoadTemplate("UI/MapUI")), nullptr);
    auto* ui = MainGame::Controllers::UIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    ui->OpenLoadingIngameScreen();
    // Frames pass between opening and hiding so that each step can finish; the match below
    // requires both events, in this order and with no others.
    Frames(6);
    ui->HideLoadingIngameScreen();
    Frames(6);
    EXPECT_THAT(events, ElementsAre("LoadingIngameScreen shown", "LoadingIngameScreen hidden"));
}

TEST_F(Bundled, TheRatingPopupTakesItsTimesFromItsClips) {
    ScreenMgr::ScreenManager* m = Manager({"RateMeDialog"});
    auto* popup = dynamic_cast<ScreenMgr::Popup*>(m->Show("RateMeDialog"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->openTime, 0.35f);
    EXPECT_FLOAT_EQ(popup->closeTime, 0.25f);
    vl::Time::set_timeScale(0.f);  // its waits are real time
    // With scaled time stopped, one second still outlasts the 0.35 s opening, so the transition
    // must have ended.
    Seconds(1.f);
    EXPECT_THAT(events, ElementsAre("RateMeDialog shown"));
    EXPECT_FALSE(popup->IsTransitioning());
}

TEST_F(Bundled, TheToastTemplateBecomesTheToast) {
    ASSERT_NE(vl::Instantiate(vl::Resources::LoadTemplate("UI/Toast")), nullptr);
    ASSERT_TRUE(BrimloLibs::ToastUI::IToastUIScript::Instance);
    BrimloLibs::ToastUI::IToastUIScript::Instance->ShowToast("hello");
    BrimloLibs::ToastUI::IToastUIScript::Instance->GetOrAddAnchor().SetAnchorNoResizeByType(
        BrimloLibs::ToastUI::ToastAnchor::Top);
}

}  // namespace
}  // namespace ui_test
