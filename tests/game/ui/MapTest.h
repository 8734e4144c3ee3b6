#pragma once
// A map as the win and lose screens see it: the game's build list with "Level 2" (build index 3) active,
// a temporary store, a game manager, a timer manager, the bundled UI/MapUI root, and doubles standing in
// the ad service, transitions, tracking, the checkpoint manager, the toast and the UI manager (the screen
// manager stays real; the UI manager double records what the screens ask of it).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/flow/TimerManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "tests/game/ui/UITest.h"
#include "tests/support/GameDoubles.h"

namespace ui_test {

using game_doubles::FakeCheckPointManager;
using game_doubles::FakeToast;
using game_doubles::MockAdService;
using game_doubles::MockTracking;
using game_doubles::MockTransitionManager;
using game_doubles::MockUIManager;
using MainGame::Controllers::GameManager;
using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Services::AdsService::Manager::RewardedState;

class MapTest : public UITest {
protected:
    static inline const std::vector<std::string> kBuildList = {
        "Boot", "Lobby", "Level 1", "Level 2", "Level 3", "Level 3 Lava", "Level 2 Night"};
    static constexpr int kWorldId = 2;  // "Level 2": build index 3, minus 1

    void SetUp() override {
        UITest::SetUp();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        vl::PlayerPrefs::OpenTemporary();
        savedBuildList_ = vl::SceneManager::BuildList();
        vl::SceneManager::SetBuildList(kBuildList);
        GameManager::currentSceneIndex = GameManager::previousSceneIndex = -1;
        vl::Scene* old = &vl::Engine::ActiveScene();
        vl::Engine::SetActiveScene(vl::Engine::CreateScene("Level 2", 3));
        if (!old->isPersistent()) vl::Engine::UnloadScene(old);

        using namespace ::testing;
        ON_CALL(ads, ShowInter(_, _)).WillByDefault([](const std::string&, std::function<void()> done) {
            done();
        });
        ON_CALL(ads, ShowReward(_, _)).WillByDefault([this](const std::string&, auto answer) {
            pendingReward = std::move(answer);
        });
        ON_CALL(transitions, TransitionToScene(An<const std::string&>()))
            .WillByDefault([this](const std::string& s) { calls.push_back("reload " + s); });
        ON_CALL(transitions, TransitionToScene(An<std::int32_t>())).WillByDefault([this](std::int32_t i) {
            calls.push_back("load " + std::to_string(i));
        });
        ON_CALL(ui, OpenInGameScreen()).WillByDefault([this] { calls.push_back("in-game screen"); });

        services = vl::GameObject::Create("Services");
        MainGame::Services::Interfaces::IAdService::instance =
            vl::Ref<MainGame::Services::Interfaces::IAdService>(services, &ads);
        ITransitionManager::instance = vl::Ref<ITransitionManager>(services, &transitions);
        BrimloLibs::ToastUI::IToastUIScript::Instance =
            vl::Ref<BrimloLibs::ToastUI::IToastUIScript>(services, &toast);
        ICheckPointManager::Instance = vl::Ref<ICheckPointManager>(services, &checkpoints);
        MainGame::Services::Interfaces::IGameTrackingService::Instance = tracking;

        game = vl::GameObject::Create("GameManager")->AddComponent<GameManager>();
        timer = vl::GameObject::Create("TimerManager")->AddComponent<TimerManager>();
        mapUI = vl::Instantiate(vl::Resources::LoadTemplate("UI/MapUI"));
        UseRecordingUIManager();
        Frame();  // the timer starts
    }

    void TearDown() override {
        MainGame::Services::Interfaces::IGameTrackingService::Instance.reset();
        UITest::TearDown();
        vl::SceneManager::SetBuildList(savedBuildList_);
        vl::PlayerPrefs::Close();
    }

    // The screens' requests of the UI manager go to the double from here on.
    void UseRecordingUIManager() {
        MainGame::Controllers::Interfaces::IUIManager::Instance =
            vl::Ref<MainGame::Controllers::Interfaces::IUIManager>(services, &ui);
    }

    // Shows the bundled screen through the map's screen manager and runs until it has started (its show
    // step activated it, and its first frame ran).
    template <class T>
    T* Open(const std::string& name) {
        auto* screen = dynamic_cast<T*>(ScreenMgr::ScreenManager::Instance->Show(name));
        UntilActive(screen);
        Frame();
        return screen;
    }

    // Frames until the screen's show step has activated it (a few at most).
    static void UntilActive(ScreenMgr::BaseScreen* screen) {
        for (int i = 0; i < 10 && screen && !screen->gameObject()->activeInHierarchy(); ++i) Frame();
        ASSERT_TRUE(screen && screen->gameObject()->activeInHierarchy()) << "the screen was not shown";
    }

    static void RewardAnswer(std::function<void(RewardedState)>& pending, RewardedState state) {
        ASSERT_TRUE(pending) << "no rewarded ad was asked for";
        auto answer = std::move(pending);
        pending = nullptr;
        answer(state);
    }

    ::testing::NiceMock<MockAdService> ads;
    ::testing::NiceMock<MockTransitionManager> transitions;
    ::testing::NiceMock<MockUIManager> ui;
    std::shared_ptr<::testing::NiceMock<MockTracking>> tracking =
        std::make_shared<::testing::NiceMock<MockTracking>>();
    FakeToast toast;
    FakeCheckPointManager checkpoints;
    std::function<void(RewardedState)> pendingReward;
    std::vector<std::string> calls;  // transitions and in-game screen requests, in order

    vl::GameObject* services = nullptr;
    vl::GameObject* mapUI = nullptr;
    GameManager* game = nullptr;
    TimerManager* timer = nullptr;

private:
    std::vector<std::string> savedBuildList_;
};

}  // namespace ui_test
