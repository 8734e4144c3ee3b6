/*
 * Puts the process-wide state that the game manager reads under a test's control and puts it back
 * afterwards. SetUp opens a temporary store, swaps in a known build list, enters "Level 2", and
 * only then points the static access points at doubles held by the fixture. No manager exists
 * until a test calls StartManager, so a test can first push remote values or write assets that the
 * scene start or later calls will read. TearDown clears the tracking instance and the notification
 * factory first, and returns the build list and store last. The resources folder is separate, made
 * only by the tests that need it.
 */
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
#include "tests/support/GameDoubles.h"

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

using game_doubles::FakeCheckPointManager;
using game_doubles::FakeToast;
using game_doubles::MockAdService;
using game_doubles::MockTracking;
using game_doubles::MockTransitionManager;
using game_doubles::MockUIManager;

// A resources folder of its own for the life of a test; the previous root comes back after.
class TempResources {
public:
    // Must be constructed while a test is running, because gtest has no current test info outside
    // one. The folder is named after the test, so different tests do not share one.
    TempResources() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        // Parameterized suites and tests have '/' in their names, which would turn the folder name
        // into nested paths.
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        root_ = std::filesystem::temp_directory_path() / ("vl_gamemanager_" + name);
        // A run that died before its destructor leaves its files behind; they are removed so that
        // an asset from then cannot be loaded now.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        saved_ = vl::Resources::Root();
        vl::Resources::SetRoot(root_.string());
    }
    ~TempResources() {
        // The old root comes back before the folder is deleted, so the resource system is not left
        // pointing at a missing folder.
        vl::Resources::SetRoot(saved_);
        std::filesystem::remove_all(root_);
    }
    // The stream is a temporary, so the file is flushed and closed by the time this returns and
    // can be loaded at once. A failed open is not reported.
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
        // Saved before the replacement below, as the build list is static and would otherwise leak
        // into later tests.
        savedBuildList = vl::SceneManager::BuildList();
        vl::SceneManager::SetBuildList(kBuildList);
        // The index has to agree with the name's position in kBuildList, where "Level 2" is entry
        // 3; the death point test derives its world number from it.
        SwitchScene("Level 2", 3);

        services = vl::GameObject::Create("Services");
        // The doubles are fixture members, not components; the reference is given the services
        // object together with the member's address.
        IAdService::instance = vl::Ref<IAdService>(services, &ads);
        IUIManager::Instance = vl::Ref<IUIManager>(services, &ui);
        ITransitionManager::instance = vl::Ref<ITransitionManager>(services, &transitions);
        IToastUIScript::Instance = vl::Ref<IToastUIScript>(services, &toast);
        ICheckPointManager::Instance = vl::Ref<ICheckPointManager>(services, &checkpoints);
        tracking = std::make_shared<::testing::NiceMock<MockTracking>>();
        IGameTrackingService::Instance = tracking;
    }

    // The base teardown runs before the build list and the store go away, in the reverse of the
    // SetUp order.
    void TearDown() override {
        IGameTrackingService::Instance.reset();
        // The factory is static and is set by GameManagerNotifications; clearing it here spares
        // that fixture a teardown of its own.
        INotificationManager::Create = nullptr;
        FoundationTest::TearDown();
        vl::SceneManager::SetBuildList(savedBuildList);
        vl::PlayerPrefs::Close();
    }

    // The scene start work is finished when this returns: tests check the counter, cash and state
    // straight after it. The object belongs to the scene, so take a new pointer after a
    // SwitchScene.
    GameManager* StartManager() { return vl::GameObject::Create("GameManager")->AddComponent<GameManager>(); }

    // Remote values as the built-in defaults give them before any fetch.
    static void SetRemoteDefaults(std::vector<std::pair<std::string, vl::RemoteValue>> values) {
        vl::Sdk::RemoteConfig().SetDefaults(values, nullptr);
    }

    // Fetched while the fixture is being constructed, before SetUp opens the temporary store, so
    // use it only once SetUp has run.
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> prefs =
        MainGame::Scripts::GameService::Preference::GamePreference::Instance();
    ::testing::StrictMock<MockAdService> ads;
    ::testing::StrictMock<MockUIManager> ui;
    ::testing::StrictMock<MockTransitionManager> transitions;
    // Nice rather than strict, so tracking calls a test does not care about pass silently, while
    // an unexpected call on the three strict mocks above fails the test.
    std::shared_ptr<::testing::NiceMock<MockTracking>> tracking;
    FakeToast toast;
    FakeCheckPointManager checkpoints;
    vl::GameObject* services = nullptr;
    std::vector<std::string> savedBuildList;
};

}  // namespace gamemanager_test
