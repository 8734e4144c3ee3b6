// The bundled in-game screens: the map's UI root opens them, and their buttons reach the game through
// the panel as a player's taps do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/foundation/ports/IJoystickTutorial.h"
#include "game/foundation/ports/IPingPongMoveUI.h"
#include "game/ui/controllers/UIManager.h"
#include "game/ui/hud/HeightProgressUI.h"
#include "game/ui/hud/InGameScreen.h"
#include "tests/game/ui/HudTest.h"

namespace hud_test {
namespace {

using ::testing::ElementsAre;

// Tests build the real map UI from the bundled assets, open the in-game screen and press its
// buttons by their path in the hierarchy. The effects are read from the fake game manager's state
// and from the shared list of calls. Frames run after opening and after pausing, so that panels
// have time to change before they are checked.
class BundledHud : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Set after the base fixture's own setup, so that this is the asset root the test runs
        // with.
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    }
    vl::GameObject* OpenScreen(const char* name) {
        // EXPECT is used because ASSERT needs a function returning void. A missing manager
        // therefore gives a null screen, which callers must check.
        EXPECT_NE(vl::Instantiate(vl::Resources::LoadTemplate("UI/MapUI")), nullptr);
        auto* ui = MainGame::Controllers::UIManager::Instance.get();
        EXPECT_NE(ui, nullptr);
        if (!ui) return nullptr;
        ui->OpenInGameScreen();
        Frames(30);
        return vl::GameObject::Find(name);
    }
    static void Click(vl::GameObject* screen, const char* path) {
        vl::Transform* t = screen->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        // Invokes the button's handler directly, so the path must name an object that carries a
        // Button.
        t->gameObject()->GetComponent<vl::Button>()->onClick.Invoke();
    }
};

class ModeGameManager : public FakeGameManager {
public:
    using FakeGameManager::FakeGameManager;
    int mode = 0;
    std::int32_t GetIndexMode() const override { return mode; }
};

TEST_F(BundledHud, PauseContinueAndMenuReachTheGame) {
    vl::GameObject* screen = OpenScreen("InGameScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(MainGame::UI::IJoystickTutorial::Instance);
    EXPECT_TRUE(MainGame::UI::IPingPongMoveUI::Instance);
    EXPECT_FALSE(MainGame::UI::IPingPongMoveUI::Instance->shown());
    // Drops what opening the screen recorded, so later lists start empty.
    calls.clear();

    Click(screen, "Hud/Pause");
    EXPECT_EQ(game.state, GameState::Paused);
    Frames(30);
    vl::GameObject* settings = screen->transform()->Find("Settings")->gameObject();
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_TRUE(screen->transform()->Find("Settings/MusicSlider")->gameObject()->activeSelf());

    Click(screen, "Settings/Continue");
    EXPECT_EQ(game.state, GameState::Playing);
    Frames(30);
    EXPECT_FALSE(settings->activeSelf());

    Click(screen, "Hud/Pause");
    Frames(30);
    calls.clear();
    Click(screen, "Settings/Menu");
    // The order is part of the check: the click, then the scene load, then the interstitial.
    EXPECT_THAT(calls, ElementsAre("Click", "LoadSceneIndex 1", "ShowInter return_lobby"));

    calls.clear();
    Click(screen, "Hud/Skip");
    EXPECT_THAT(calls, ElementsAre("SkipAndRespawnCheckpoint 1"));
}

TEST_F(BundledHud, TheLavaScreenCarriesItsHeightBarOnItsOwnTrack) {
    ModeGameManager lavaGame(calls);
    // The mode must be set, and the port below replaced, before the screen opens, because the mode
    // decides which screen appears.
    lavaGame.mode = 1;
    vl::GameObject* holder = vl::GameObject::Create("LavaGame");
    IGameManager::Instance = vl::Ref<IGameManager>(holder, &lavaGame);
    vl::LogCapture log;
    vl::GameObject* screen = OpenScreen("LavaGameScreen");
    ASSERT_NE(screen, nullptr);
    auto* bar = screen->GetComponentInChildren<MainGame::UI::HeightProgressUI>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(log.Contains("trackRect not assigned"));
    // The icon must be a child of the track it moves along.
    EXPECT_EQ(bar->charIcon->transform()->parent(), bar->trackRect.get());
    EXPECT_FALSE(log.Contains(vl::LogLevel::Error, ""));
}

}  // namespace
}  // namespace hud_test
