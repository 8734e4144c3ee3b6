/*
 * Holds the fixture that the checkpoint tests share: SetUp puts an empty map scene and the
 * services in place, and each test then calls BuildCourse, AddRacer and StartManager in that
 * order. StartManager hands over the checkpoints and racers collected so far, so anything built
 * later is unknown to the manager. A start from saved progress needs Store before StartManager.
 * SetUp changes settings that belong to the whole process, such as the build list, the resource
 * root and the service instances, and TearDown undoes this so that later tests are not affected.
 */
#pragma once
// A map scene ("Level 3", build index 4, world 3) built in code: the game and timer managers, a row of
// checkpoints along +z with their sensors and spawn points, a player racer, and doubles for the UI
// manager, ads and tracking. The checkpoint manager wakes when the test has filled it (StartManager).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/course/checkpoints/CheckPoint.h"
#include "game/course/checkpoints/CheckPointContainer.h"
#include "game/course/checkpoints/CheckPointManager.h"
#include "game/course/checkpoints/CheckPointUser.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/flow/TimerManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/Sensor_Collider.h"
#include "tests/support/GameDoubles.h"

namespace course_test {

using MainGame::Controllers::GameManager;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::Interfaces::IAdService;
using MainGame::Services::Interfaces::IGameTrackingService;

class CourseTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;
    static constexpr int kWorld = 3;
    static inline const std::string kScene = "Level 3";

    void SetUp() override {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        // The player data record the ticket reward goes through.
        savedRoot = vl::Resources::Root();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        savedBuildList = vl::SceneManager::BuildList();
        // A scene's build index is its place in this list: "Level 3" stands at 4, the index the
        // scene below is created with.
        vl::SceneManager::SetBuildList({"Boot", "Lobby", "Level 1", "Level 2", "Level 3", "Level 3 Lava"});
        // The old scene is remembered before the switch and unloaded after it, so there is an
        // active scene at every step.
        vl::Scene* old = &vl::Engine::ActiveScene();
        vl::Engine::SetActiveScene(vl::Engine::CreateScene(kScene, 4));
        vl::Engine::UnloadScene(old);
        // Has to be known before AddRacer gives the tag to a bot.
        vl::Tags::Define("Bot");
        vl::Sdk::RemoteConfig().SetDefaults({{"level_data_list", "2,3,1,4,5"}, {"level_show_Ads", 0.0}},
                                            nullptr);

        // The ad and UI mocks are members of the fixture and not components, so this object stands
        // in as the owner their references are tied to.
        services = vl::GameObject::Create("Services");
        IAdService::instance = vl::Ref<IAdService>(services, &ads);
        IUIManager::Instance = vl::Ref<IUIManager>(services, &ui);
        // A NiceMock accepts calls without an expectation silently, so a test names only the
        // reports it cares about.
        tracking = std::make_shared<::testing::NiceMock<game_doubles::MockTracking>>();
        IGameTrackingService::Instance = tracking;
        // Without an ad, rewards take the ticket or coin path unless a test overrides this.
        ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(false));
        vl::GameObject::Create("GameManager")->AddComponent<GameManager>();
        timer = vl::GameObject::Create("TimerManager")->AddComponent<TimerManager>();
    }

    void TearDown() override {
        // The instance is static and would go on referring to this test's mock after the test is
        // over.
        IGameTrackingService::Instance.reset();
        // The ad and UI mocks are still alive here, since members are destroyed after TearDown,
        // and the preferences stay open until the scene's objects are gone.
        vl::Engine::Reset();
        vl::SceneManager::SetBuildList(savedBuildList);
        vl::Resources::SetRoot(savedRoot);
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }

    // `count` checkpoints at z 0, 10, 20 ...; each a container with its checkpoint, a 4 x 3 x 2 m sensor
    // and a spawn point inside it.
    void BuildCourse(int count) {
        for (int i = 0; i < count; ++i) {
            vl::GameObject* root = vl::GameObject::Create("CheckPoint " + std::to_string(i));
            root->transform()->set_position({0.f, 0.f, 10.f * static_cast<float>(i)});
            vl::GameObject* sensorObject = vl::GameObject::Create("Sensor", root->transform());
            // Raised by half its height, so the 3 m box reaches from the ground to y 3.
            sensorObject->transform()->set_localPosition({0.f, 1.5f, 0.f});
            auto* box = sensorObject->AddComponent<vl::BoxCollider>();
            box->set_size({4.f, 3.f, 2.f});
            box->set_isTrigger(true);
            auto* sensor = sensorObject->AddComponent<Sensor_Collider>();
            // Bots are put on the "Player" layer too, so the sensor reacts to them as well; the
            // tag is what tells the racers apart.
            sensor->layerTarget = vl::LayerMask::GetMask({"Player"});
            // Left at the root's origin, which lies inside the sensor box, so a racer revived here
            // also touches the sensor.
            vl::GameObject* spawn = vl::GameObject::Create("SpawnPoint", root->transform());
            vl::GameObject* red = vl::GameObject::Create("RedArrow", root->transform());
            vl::GameObject* green = vl::GameObject::Create("GreenArrow", root->transform());
            // Filled before it wakes, as the loader does.
            root->SetActive(false);
            auto* checkpoint = root->AddComponent<CheckPoint>();
            checkpoint->sensor = sensor;
            checkpoint->spawnPoint = spawn->transform();
            checkpoint->redArrow = red;
            checkpoint->greenArrow = green;
            auto* container = root->AddComponent<CheckPointContainer>();
            container->_checkPoint = checkpoint;
            // The position in this vector is the checkpoint's index: entry 2 stands at z 20.
            checkpoints.push_back(checkpoint);
        }
    }

    // A racer with a capsule on the "Player" layer, standing off the course.
    CheckPointUser* AddRacer(const std::string& tag, vl::Vector3 at = {20.f, 0.f, 0.f}) {
        vl::GameObject* go = vl::GameObject::Create(tag == "Player" ? "Player" : "Bot");
        go->set_tag(tag);
        go->set_layer(vl::LayerMask::NameToLayer("Player"));
        go->transform()->set_position(at);
        go->AddComponent<vl::CharacterController>();
        return go->AddComponent<CheckPointUser>();
    }

    CheckPointManager* StartManager(const std::vector<CheckPointUser*>& users) {
        vl::GameObject* go = vl::GameObject::Create("CheckPointManager");
        // Kept inactive while its lists are filled, because the manager acts on them as soon as it
        // wakes.
        go->SetActive(false);
        manager = go->AddComponent<CheckPointManager>();
        for (CheckPointUser* user : users) manager->checkpointUsers.emplace_back(user);
        for (CheckPoint* checkpoint : checkpoints)
            manager->checkPointList.emplace_back(
                checkpoint->gameObject()->GetComponent<CheckPointContainer>());
        // The manager wakes before the checkpoints do; a checkpoint that wakes with no manager
        // logs a warning and stays red.
        go->SetActive(true);
        for (CheckPoint* checkpoint : checkpoints) checkpoint->gameObject()->SetActive(true);
        return manager;
    }

    static void Frames(int n) { vl::Engine::RunFrames(n, kDt); }
    // Progress is kept under the scene's name, the same key the manager reads for this map.
    void Store(int index) { prefs->SetCheckPointLast(kScene, index); }
    int Stored() { return prefs->GetCheckPointLast(kScene); }

    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> prefs =
        MainGame::Scripts::GameService::Preference::GamePreference::Instance();
    ::testing::NiceMock<game_doubles::MockAdService> ads;
    ::testing::NiceMock<game_doubles::MockUIManager> ui;
    std::shared_ptr<::testing::NiceMock<game_doubles::MockTracking>> tracking;
    vl::GameObject* services = nullptr;
    TimerManager* timer = nullptr;
    CheckPointManager* manager = nullptr;
    // Plain pointers in course order; the scene owns the objects, so they are no longer valid
    // after the engine's reset.
    std::vector<CheckPoint*> checkpoints;
    std::vector<std::string> savedBuildList;
    std::string savedRoot;
};

}  // namespace course_test
