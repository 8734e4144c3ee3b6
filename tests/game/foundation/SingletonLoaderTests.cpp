// The boot scene's loader: start-up in list order, a second boot keeping the first services, a broken
// template not stopping the others, and the bundled observer template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/framework/ObserverManager.h"
#include "game/foundation/framework/Singleton.h"
#include "game/foundation/framework/SingletonLoader.h"
#include "tests/game/foundation/FoundationTest.h"

using MainGame::Services::Utils::Singleton;

namespace foundation_test {

// Shared by the services below, which add a line when their start-up runs; the order of the lines
// is the order of starting. The fixture empties it before each test.
std::vector<std::string> startLog;

// Publishes itself in Initial, as the game's services do.
class ConfigService final : public Singleton<ConfigService> {
public:
    static inline vl::Ref<ConfigService> instance;
    // Raised by AdsService during its start-up, so it also tells how often that step reached this
    // object.
    int fetches = 0;
    void Initial() override {
        instance = this;
        startLog.push_back("config");
    }
};
// Registers the class under its name, which is how the "type" entries in the template and scene
// texts find it.
VL_COMPONENT(ConfigService, fields.Add("fetches", &ConfigService::fetches));

// Reaches the previous service through its static instance while it starts.
class AdsService final : public Singleton<AdsService> {
public:
    // Keeps whether the configuration was there at start-up, since that depends on the order of
    // the loader's lists.
    bool sawConfig = false;
    void Initial() override {
        sawConfig = static_cast<bool>(ConfigService::instance);
        if (sawConfig) ++ConfigService::instance->fetches;
        startLog.push_back(sawConfig ? "ads (config ready)" : "ads (no config)");
    }
};
VL_COMPONENT(AdsService);

// Writes its line before it throws, so the log proves that the loader did reach it and that the
// failure came from inside the start-up step.
class BrokenService final : public Singleton<BrokenService> {
public:
    void Initial() override {
        startLog.push_back("broken");
        throw std::runtime_error("no configuration record");
    }
};
VL_COMPONENT(BrokenService);

// A manager placed directly in the Lobby scene and not started by the loader; it counts how often
// a scene load runs its Initial.
class LevelManager final : public MainGame::Controllers::BaseManager<LevelManager> {
public:
    static inline int initials = 0;
    void Initial(LevelManager*) override { ++initials; }
};
VL_COMPONENT(LevelManager);

namespace {

// Builds a small asset folder on disk with three service templates and a Lobby scene. A test adds
// the Boot scene with its own lists through Boot, then loads scenes by index and reads startLog.
class Loader : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startLog.clear();
        LevelManager::initials = 0;
        // The test's name is part of the folder name, so tests that run at the same time in
        // separate processes do not overwrite each other's files.
        dir =
            std::filesystem::temp_directory_path() /
            ("vl_foundation_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Services");
        Template("Services/Config", "ConfigService");
        Template("Services/Ads", "AdsService");
        Template("Services/Broken", "BrokenService");
        Write(
            "scenes/Lobby.json",
            R"({"$type": "Scene", "objects": [{"name": "GameManager", "components": [{"type": "LevelManager"}]}]})");
        vl::Resources::SetRoot(dir.string());
        // The position in this list is the index for LoadScene: 0 is Boot and 1 is Lobby.
        vl::SceneManager::SetBuildList({"Boot", "Lobby"});
    }
    void TearDown() override {
        FoundationTest::TearDown();
        // The next test uses the same resource names in another folder, so nothing loaded from
        // this one may stay cached.
        vl::Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    // The type serves as both object name and component: "AdsService" gives a root named
    // AdsService with one AdsService component.
    void Template(const std::string& path, const std::string& type) {
        Write(path + ".json", R"({"$type": "Template", "root": {"name": ")" + type +
                                  R"(", "components": [{"type": ")" + type + R"("}]}})");
    }
    // Both arguments are pasted in as JSON text, so they must be complete arrays such as
    // ["Services/Config"], or [] for an empty list.
    void Boot(const std::string& core, const std::string& game) {
        Write("scenes/Boot.json",
              R"({"$type": "Scene", "objects": [{"name": "SingletonLoader", "components": [
              {"type": "SingletonLoader", "fields": {"coreSingleton": )" +
                  core + R"(, "gameSingleton": )" + game + "}}]}]}");
    }

    std::filesystem::path dir;
};

TEST_F(Loader, StartsTheServicesInListOrderEachUsableByTheNext) {
    Boot(R"(["Services/Config"])", R"(["Services/Ads"])");
    ASSERT_TRUE(vl::SceneManager::LoadScene(0));
    // Checked without running a frame: the services have started by the time LoadScene returns.
    // Ads finds the configuration because the core list is worked through before the game list.
    EXPECT_EQ(startLog, (std::vector<std::string>{"config", "ads (config ready)"}));
    ASSERT_TRUE(AdsService::InstancePrivate);
    EXPECT_TRUE(AdsService::InstancePrivate->gameObject()->scene()->isPersistent());

    // Swapped lists: the core list still goes first.
    vl::Engine::Reset();
    startLog.clear();
    Boot(R"(["Services/Ads"])", R"(["Services/Config"])");
    // Boot.json was rewritten under the same name, so cached resources are dropped; otherwise the
    // first pair of lists could be used again.
    vl::Resources::ClearCache();
    ASSERT_TRUE(vl::SceneManager::LoadScene(0));
    EXPECT_EQ(startLog, (std::vector<std::string>{"ads (no config)", "config"}));
}

TEST_F(Loader, ASecondBootKeepsTheFirstServicesAndTheirState) {
    Boot(R"(["Services/Config"])", R"(["Services/Ads"])");
    ASSERT_TRUE(vl::SceneManager::LoadScene(0));
    // Kept as plain pointers for comparing identity after the second boot; the services persist
    // through the loads between.
    ConfigService* config = ConfigService::InstancePrivate.get();
    AdsService* ads = AdsService::InstancePrivate.get();
    ASSERT_TRUE(config && ads);
    ASSERT_TRUE(vl::SceneManager::LoadScene(1));
    Frame();

    ASSERT_TRUE(vl::SceneManager::LoadScene(0));
    // Duplicates go at the end of a frame, so one must pass before the objects are counted below.
    Frame();
    EXPECT_EQ(ConfigService::InstancePrivate.get(), config);
    EXPECT_EQ(AdsService::InstancePrivate.get(), ads);
    // The first start of AdsService raised it from 0 to 1. A duplicate that ran its start-up would
    // have made it 2 and added lines to startLog.
    EXPECT_EQ(config->fetches, 1) << "the duplicates ran no start-up step";
    EXPECT_EQ(startLog.size(), 2u);
    EXPECT_EQ(vl::FindObjectsOfType<ConfigService>().size(), 1u);
    EXPECT_EQ(vl::FindObjectsOfType<AdsService>().size(), 1u);
}

TEST_F(Loader, EachLoadOfASceneRunsItsManagerOnce) {
    // Empty lists, so no service takes part and the count comes from the Lobby's own manager.
    Boot("[]", "[]");
    ASSERT_TRUE(vl::SceneManager::LoadScene(1));
    ASSERT_TRUE(vl::SceneManager::LoadScene(1));
    Frame();
    EXPECT_EQ(LevelManager::initials, 2);
    // Two loads ran Initial twice, yet one manager is left because the first went with its scene.
    EXPECT_EQ(vl::FindObjectsOfType<LevelManager>().size(), 1u);
}

TEST_F(Loader, ABrokenTemplateIsNamedAndTheNextOneStillStarts) {
    vl::LogCapture log;
    Boot(R"(["Services/Config", "Services/Broken"])", R"(["Services/Ads"])");
    ASSERT_TRUE(vl::SceneManager::LoadScene(0));
    // The exception stops neither the loader nor the scene load: the game list still runs after
    // the failure in the core list.
    EXPECT_EQ(startLog, (std::vector<std::string>{"config", "broken", "ads (config ready)"}));
    // The number in brackets counts from 0, so coreSingleton[1] is the second entry of the core
    // list.
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error,
                             "SingletonLoader: template \"Services/Broken\" (coreSingleton[1]) "
                             "failed while starting"));
    // The text of the exception is logged as well, which leads to the cause and not just to the
    // template.
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "no configuration record"));
}

TEST_F(Loader, AMissingOrUnusableTemplateDoesNotStopTheList) {
    vl::LogCapture log;
    auto* loaderObject = vl::GameObject::Create("Loader");
    // The object is switched off before the loader is added, so its lists can be filled before it
    // starts; switching it on again below sets it going.
    loaderObject->SetActive(false);
    auto* loader = loaderObject->AddComponent<MainGame::Services::Utils::SingletonLoader>();
    // The empty entry comes first, so the start of Config proves that the loader goes on past it.
    loader->coreSingleton = {nullptr, vl::Resources::LoadTemplate("Services/Config")};
    loaderObject->SetActive(true);
    EXPECT_EQ(startLog, (std::vector<std::string>{"config"}));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "SingletonLoader: coreSingleton[0] names no template"));
}

TEST(FoundationAssets, ObserverTemplateStartsTheRegistry) {
    // This test has no fixture, so it clears the engine itself before it starts and again when it
    // is done.
    vl::Engine::Reset();
    vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    vl::TemplateRef tpl = vl::Resources::LoadTemplate("Services/ObserverManager");
    // Stops here if the template cannot be loaded, so that Instantiate is not given an empty
    // reference.
    ASSERT_TRUE(tpl);
    ASSERT_NE(vl::Instantiate(tpl), nullptr);
    EXPECT_TRUE(MainGame::Services::ObserverManager::instance);
    vl::Engine::Reset();
    vl::Resources::ClearCache();
}

}  // namespace
}  // namespace foundation_test
