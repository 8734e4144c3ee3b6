#pragma once
// A map scene with a game manager, a temporary store, the game's build list and test doubles standing in
// the access points the game manager calls (ad service, UI manager, transitions, toasts, tracking,
// checkpoints, notifications).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/flow/ITransitionManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/INotificationManager.h"
#include "game/foundation/ports/IToastUIScript.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "tests/game/foundation/FoundationTest.h"

namespace gamemanager_test {

using BrimloLibs::ToastUI::IToastUIScript;
using BrimloLibs::ToastUI::IToastUIWithAnchor;
using BrimloLibs::ToastUI::ToastAnchor;
using MainGame::Controllers::GameManager;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using MainGame::Services::AdsService::Manager::RewardedState;
using MainGame::Services::Interfaces::IAdService;
using MainGame::Services::Interfaces::IGameTrackingService;
using MainGame::Services::Interfaces::INotificationManager;
using GameState = GameManager::GameState;

class MockAdService : public IAdService {
public:
    MOCK_METHOD(void, InitAdService, (), (override));
    MOCK_METHOD(void, LoadInters, (), (override));
    MOCK_METHOD(void, LoadReward, (), (override));
    MOCK_METHOD(void, LoadBanner, (PositionADS, vl::Color), (override));
    MOCK_METHOD(void, LoadMrec, (), (override));
    MOCK_METHOD(void, LoadCollapsible, (), (override));
    MOCK_METHOD(void, DisplayBanner, (), (override));
    MOCK_METHOD(void, HideBanner, (), (override));
    MOCK_METHOD(void, DisplayCollapsible, (), (override));
    MOCK_METHOD(void, HideCollapsible, (), (override));
    MOCK_METHOD(bool, IsMrecShowing, (), (override));
    MOCK_METHOD(PositionADS, GetCurrentMRecPosition, (), (override));
    MOCK_METHOD(void, DisplayMRec, (PositionADS), (override));
    MOCK_METHOD(void, HideMRec, (), (override));
    MOCK_METHOD(bool, IsBannerClicked, (), (override));
    MOCK_METHOD(void, ResetBannerClicked, (), (override));
    MOCK_METHOD(void, ShowInter, (const std::string&, std::function<void()>), (override));
    MOCK_METHOD(bool, IsAvailableInter, (), (override));
    MOCK_METHOD(bool, IsAvailableInterResume, (), (override));
    MOCK_METHOD(void, DontShowResumeAds, (), (override));
    MOCK_METHOD(void, ShowResumeAds, (std::function<void()>), (override));
    MOCK_METHOD(bool, IsAvailableRewarded, (), (override));
    MOCK_METHOD(void, ShowReward, (const std::string&, std::function<void(RewardedState)>), (override));
};

class MockUIManager : public IUIManager {
public:
    MOCK_METHOD(vl::Canvas*, GetCanvas, (), (override));
    MOCK_METHOD(void, OpenGameWin, (), (override));
    MOCK_METHOD(void, OpenGameLose, (), (override));
    MOCK_METHOD(void, OpenRateDialog, (), (override));
    MOCK_METHOD(void, OpenLoadingIngameScreen, (), (override));
    MOCK_METHOD(void, HideLoadingIngameScreen, (), (override));
    MOCK_METHOD(void, OpenShopScreen, (), (override));
    MOCK_METHOD(void, OpenScreenLobby, (), (override));
    MOCK_METHOD(void, OpenInGameScreen, (), (override));
    MOCK_METHOD(void, OpenSelectLevelScreen, (), (override));
    MOCK_METHOD(void, OpenRankScreen, (), (override));
};

class MockTransitionManager : public ITransitionManager {
public:
    MOCK_METHOD(void, TransitionToScene, (const std::string&), (override));
    MOCK_METHOD(void, TransitionToScene, (std::int32_t), (override));
};

class MockTracking : public IGameTrackingService {
public:
    MOCK_METHOD(void, LoadingStart, (), (override));
    MOCK_METHOD(void, LoadingEnd, (float), (override));
    MOCK_METHOD(void, LobbyStart, (), (override));
    MOCK_METHOD(void, SelectMapEnter, (), (override));
    MOCK_METHOD(void, NewMapEnter, (int), (override));
    MOCK_METHOD(void, GateMapEnter, (int), (override));
    MOCK_METHOD(void, LoadMapEnter, (int), (override));
    MOCK_METHOD(void, SelectMapClose, (), (override));
    MOCK_METHOD(void, NoInternet, (), (override));
    MOCK_METHOD(void, HaveInternet, (), (override));
    MOCK_METHOD(void, SelectLevelMapIndex, (int), (override));
    MOCK_METHOD(void, ShopEnter, (), (override));
    MOCK_METHOD(void, ShopClose, (), (override));
    MOCK_METHOD(void, BuyItem, (const std::string&), (override));
    MOCK_METHOD(void, SpinEnter, (), (override));
    MOCK_METHOD(void, CloseSpin, (), (override));
    MOCK_METHOD(void, DailyRewardEnter, (), (override));
    MOCK_METHOD(void, DailyRewardClose, (), (override));
    MOCK_METHOD(void, EnterRank, (), (override));
    MOCK_METHOD(void, CloseRank, (), (override));
    MOCK_METHOD(void, WorldCheckPoint, (int, int), (override));
    MOCK_METHOD(void, WorldCompleted, (int), (override));
    MOCK_METHOD(void, DeadPoint, (int, int, int, int), (override));
    MOCK_METHOD(void, InGameEnter, (int), (override));
    MOCK_METHOD(void, InCheckpointEnter, (int, int), (override));
    MOCK_METHOD(void, StartLevel, (int), (override));
    MOCK_METHOD(void, WinLevel, (int), (override));
    MOCK_METHOD(void, RetryLevel, (int, int), (override));
    MOCK_METHOD(void, SkipLevel, (int, int), (override));
    MOCK_METHOD(void, LoseLevel, (int), (override));
    MOCK_METHOD(void, ActionRewardpack, (const std::string&, const std::string&), (override));
    MOCK_METHOD(void, CheckPointReward, (const std::string&, const std::string&), (override));
};

// Only the saved index matters to the game manager; the rest answers nothing.
class FakeCheckPointManager : public ICheckPointManager {
public:
    int lastIndex = 0;
    vl::Event<> newCheckPoint;
    std::vector<vl::Ref<CheckPointContainer>> list;

    vl::Event<>& OnNewCheckPoint() override { return newCheckPoint; }
    bool IsLastCheckpoint(CheckPoint*) override { return false; }
    bool CompareLastCheckpoint(CheckPoint*) override { return false; }
    void SetCheckPointLastIndex(CheckPoint*) override {}
    void SkipCheckPoint(std::int32_t) override {}
    void SkipAndRespawnCheckpoint(std::int32_t) override {}
    std::int32_t GetCheckPointLastIndex() override { return lastIndex; }
    CheckPoint* GetCheckPointLast() override { return nullptr; }
    const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() override { return list; }
    std::int32_t GetCheckPointIndex(CheckPoint*) override { return 0; }
    void RespawnAll() override {}
    bool GetCellIndex(vl::Vector3, std::int32_t& x, std::int32_t& z) override {
        x = z = -1;
        return false;
    }
    std::int32_t GetTotalCheckPoints() override { return 0; }
    std::int32_t GetProcessCheckPoints() override { return -1; }
    void ShowEffectText() override {}
    void UnlockNextMap() override {}
};

// Records each message with where the toast was anchored for it.
class FakeToast : public IToastUIScript, public IToastUIWithAnchor {
public:
    struct Shown {
        std::string text;
        ToastAnchor anchor;
        vl::Vector2 offset;
    };
    std::vector<Shown> shown;
    ToastAnchor anchor = ToastAnchor::Center;
    vl::Vector2 offset;
    int anchorLookups = 0;

    void ShowToast(const std::string& text) override { shown.push_back({text, anchor, offset}); }
    void ShowToast(const std::string& text, float) override { ShowToast(text); }
    void ShowToast(const std::string& text, vl::Color) override { ShowToast(text); }
    IToastUIWithAnchor& GetOrAddAnchor() override {
        ++anchorLookups;
        return *this;
    }
    void SetAnchorNoResizeByType(ToastAnchor a, vl::Vector2 o) override {
        anchor = a;
        offset = o;
    }
    void SetAnchorNoResize(vl::Vector2, vl::Vector2) override {}
};

// A resources folder of its own for the life of a test; the previous root comes back after.
class TempResources {
public:
    TempResources() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        root_ = std::filesystem::temp_directory_path() / ("vl_gamemanager_" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        saved_ = vl::Resources::Root();
        vl::Resources::SetRoot(root_.string());
    }
    ~TempResources() {
        vl::Resources::SetRoot(saved_);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& json) const {
        std::ofstream(root_ / file) << json;
    }

private:
    std::filesystem::path root_;
    std::string saved_;
};

class GameManagerTest : public foundation_test::FoundationTest {
protected:
    // Index i is build index i: boot, lobby, then the maps.
    static inline const std::vector<std::string> kBuildList = {
        "Boot", "Lobby", "Level 1", "Level 2", "Level 3", "Level 3 Lava", "Level 2 Night"};

    void SetUp() override {
        FoundationTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        savedBuildList = vl::SceneManager::BuildList();
        vl::SceneManager::SetBuildList(kBuildList);
        SwitchScene("Level 2", 3);

        services = vl::GameObject::Create("Services");
        IAdService::instance = vl::Ref<IAdService>(services, &ads);
        IUIManager::Instance = vl::Ref<IUIManager>(services, &ui);
        ITransitionManager::instance = vl::Ref<ITransitionManager>(services, &transitions);
        IToastUIScript::Instance = vl::Ref<IToastUIScript>(services, &toast);
        ICheckPointManager::Instance = vl::Ref<ICheckPointManager>(services, &checkpoints);
        tracking = std::make_shared<::testing::NiceMock<MockTracking>>();
        IGameTrackingService::Instance = tracking;
    }

    void TearDown() override {
        IGameTrackingService::Instance.reset();
        INotificationManager::Create = nullptr;
        FoundationTest::TearDown();
        vl::SceneManager::SetBuildList(savedBuildList);
        vl::PlayerPrefs::Close();
    }

    GameManager* StartManager() { return vl::GameObject::Create("GameManager")->AddComponent<GameManager>(); }

    // Remote values as the built-in defaults give them before any fetch.
    static void SetRemoteDefaults(std::vector<std::pair<std::string, vl::RemoteValue>> values) {
        vl::Sdk::RemoteConfig().SetDefaults(values, nullptr);
    }

    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> prefs =
        MainGame::Scripts::GameService::Preference::GamePreference::Instance();
    ::testing::StrictMock<MockAdService> ads;
    ::testing::StrictMock<MockUIManager> ui;
    ::testing::StrictMock<MockTransitionManager> transitions;
    std::shared_ptr<::testing::NiceMock<MockTracking>> tracking;
    FakeToast toast;
    FakeCheckPointManager checkpoints;
    vl::GameObject* services = nullptr;
    std::vector<std::string> savedBuildList;
};

}  // namespace gamemanager_test
