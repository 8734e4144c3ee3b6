// Scene loads: single mode and the persistent scene, end-of-frame timing, held async activation,
// events, and loads that fail without touching what is loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Loader.h"
#include "tests/engine/data/DataTestSupport.h"

namespace vl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kDt = 1.f / 60;

class Scenes : public DataTest {
protected:
    // Each test starts from the same three scene files and one build list. Probe writes its
    // lifecycle calls to Journal(), which is how the tests read the order of events, and Hook lets
    // a test run its own code during Update.
    void SetUp() override {
        DataTest::SetUp();
        WriteScene("Boot", R"([{"name": "Service", "components": [{"type": "Probe"}]}])");
        WriteScene("Lobby", R"([{"name": "LobbyThing", "components": [{"type": "Probe"}]}])");
        WriteScene("Level 1", R"([{"name": "Course", "components": [{"type": "Probe"}, {"type": "Hook"}]}])");
        // The position in this list is the build index, so Boot is 0, Lobby is 1 and Level 1 is 2.
        // Several tests load by these numbers, so reordering the list changes which scene they
        // get.
        SceneManager::SetBuildList({"Boot", "Lobby", "Level 1"});
    }
    void TearDown() override {
        // Handlers are registered with the static SceneManager, not with the fixture, so a test
        // that adds one must put its id in handlers_ to have it removed here.
        for (int id : handlers_) SceneManager::RemoveSceneLoaded(id);
        DataTest::TearDown();
    }
    // Runs fn from an Update inside the next frame, then finishes that frame.
    void InFrame(std::function<void()> fn) {
        // A load asked for during a frame is put off to the end of that frame, while one asked for
        // between frames is carried out before the call returns. Going through a Hook's Update is
        // how the tests reach the first case.
        GameObject* go = GameObject::Create("Caller");
        auto* hook = go->AddComponent<Hook>();
        // The load that fn asks for may be a single one, which clears the active scene. As a
        // persistent object the caller is left out of that, so it adds nothing to what a test sees
        // being destroyed.
        Objects::DontDestroyOnLoad(go);
        hook->onUpdate = [hook, fn] {
            fn();
            hook->onUpdate = nullptr;
        };
        Engine::Frame(kDt);
    }
    std::vector<int> handlers_;
};

TEST_F(Scenes, SingleLoadReplacesTheSceneAndKeepsPersistentObjects) {
    // No frame is running here, so the scene is already active when the call returns and can be
    // examined on the next line.
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Scene* boot = SceneManager::GetActiveScene();
    EXPECT_EQ(boot->name(), "Boot");
    EXPECT_EQ(boot->buildIndex(), 0);
    GameObject* service = GameObject::Find("Service");
    ASSERT_NE(service, nullptr);
    Objects::DontDestroyOnLoad(service);
    Engine::Frame(kDt);
    Journal().clear();

    bool stillThere = false;
    InFrame([&] {
        EXPECT_TRUE(SceneManager::LoadScene("Level 1"));
        stillThere = SceneManager::GetActiveScene()->name() == "Boot";  // carried out at the frame's end
    });
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level 1");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
    EXPECT_EQ(GameObject::Find("Service"), service);
    EXPECT_NE(GameObject::Find("Course"), nullptr);
    // Service and the Caller made by InFrame both still exist as persistent objects, yet the count
    // is 1: the scene that holds them is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2), SceneManager::GetActiveScene());
}

TEST_F(Scenes, OldSceneIsGoneBeforeTheNewOneWakesAndTheEventComesBeforeStart) {
    ASSERT_TRUE(SceneManager::LoadScene("Lobby"));
    // This frame lets LobbyThing get its Start before the journal is cleared, so the list checked
    // below holds only what the second load causes.
    Engine::Frame(kDt);
    Journal().clear();
    handlers_.push_back(SceneManager::AddSceneLoaded([](Scene* s, LoadSceneMode mode) {
        Journal().push_back("loaded:" + s->name() +
                            (mode == LoadSceneMode::Single ? ":single" : ":additive"));
    }));
    InFrame([] { SceneManager::LoadScene(2); });
    // The load is carried out at the end of the frame run by InFrame, too late for a Start in that
    // frame. Course gets its Start in this next one, which is why the event is listed before it.
    Engine::Frame(kDt);
    EXPECT_THAT(Journal(), ElementsAre("OnDestroy:LobbyThing", "Awake:Course", "OnEnable:Course",
                                       "loaded:Level 1:single", "Start:Course"));
}

TEST_F(Scenes, ReloadingTheActiveSceneMakesItsObjectsAgain) {
    ASSERT_TRUE(SceneManager::LoadScene("Lobby"));
    GameObject* first = GameObject::Find("LobbyThing");
    // The raw pointer cannot tell whether the object was replaced, since it is stale after the
    // reload and a new object might even get the same address. The Ref turns false once its object
    // is destroyed.
    Ref<GameObject> firstRef(first);
    InFrame([] { SceneManager::LoadScene(SceneManager::GetActiveScene()->name()); });
    EXPECT_FALSE(firstRef);
    EXPECT_NE(GameObject::Find("LobbyThing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    SceneManager::SetSimulatedLoadSeconds(1.f);
    Time::set_timeScale(0.f);  // the simulated load counts unscaled time
    auto op = SceneManager::LoadSceneAsync("Lobby");
    ASSERT_TRUE(op->error().empty());
    op->set_allowSceneActivation(false);
    float last = -1.f;
    bool monotonic = true;
    float atHalf = 0.f;
    // 120 frames are two seconds, twice the simulated load time, so progress that stops at 0.9 is
    // held by the activation flag and not by a load that is still running.
    for (int i = 0; i < 120; ++i) {
        Engine::Frame(kDt);
        monotonic &= op->progress() >= last;
        last = op->progress();
        // The thirtieth frame ends at 30/60 = 0.5 s of a 1 s load. Loading fills only the first
        // 0.9 of the progress, so half of it reads 0.45. One frame is worth 0.9/60 = 0.015, so the
        // tolerance of 0.02 allows for being one frame off.
        if (i == 29) atHalf = op->progress();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_NEAR(atHalf, 0.45f, 0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    EXPECT_NE(GameObject::Find("Service"), nullptr);

    bool completed = false;
    // The callback copies isDone() rather than just setting a flag, so the test also shows that
    // the operation already counts as done when its callbacks run.
    op->OnCompleted([&](AsyncOperation& o) { completed = o.isDone(); });
    op->set_allowSceneActivation(true);
    Engine::Frame(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(GameObject::Find("Service"), nullptr);
}

TEST_F(Scenes, AsyncLoadsRunOneAfterAnotherInOrder) {
    SceneManager::SetSimulatedLoadSeconds(0.1f);
    auto first = SceneManager::LoadSceneAsync(1);
    auto second = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    first->set_allowSceneActivation(false);
    // Thirty frames are 0.5 s, enough for both 0.1 s loads if they ran side by side. The second
    // staying at zero therefore shows that it has not begun.
    Engine::RunFrames(30, kDt);
    EXPECT_FLOAT_EQ(second->progress(), 0.f);  // waits behind the held one
    first->set_allowSceneActivation(true);
    Engine::RunFrames(30, kDt);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");  // an additive load leaves the active scene
}

TEST_F(Scenes, BadRequestsFailAndLeaveTheLoadedSceneAsItIs) {
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    // The bad scenes fail at different stages: Broken has a number where a name belongs and fails
    // in reading, while Mismatch reads well but points a Probe field at id 5, which is a Pinger.
    // Missing is in the build list without a file, and Nowhere is not even in the list.
    Write("scenes/Broken.json", "{\"$type\": \"Scene\",\n \"objects\": [\n  {\"name\": 3}]}");
    WriteScene("Mismatch", R"([{"components": [{"type": "Everything", "fields": {"probe": 5}}]},
                               {"components": [{"type": "Pinger", "id": 5}]}])");
    SceneManager::SetBuildList({"Boot", "Broken", "Missing", "Mismatch"});
    const int before = CountObjects();
    struct Case {
        std::string scene;
        std::string message;
    };
    for (const Case& c :
         {Case{"Nowhere", "scene \"Nowhere\" is not in the build list"},
          Case{"Broken", "scenes/Broken.json: /objects/0/name: expected a name"}, Case{"Missing", "its file"},
          Case{"Mismatch", "the referenced component is a Pinger, not a Probe"}}) {
        std::string error;
        EXPECT_FALSE(SceneManager::LoadScene(c.scene, LoadSceneMode::Single, &error)) << c.scene;
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
        // Comparing the count with the one taken while only Boot was loaded catches objects that a
        // failed load made and left behind.
        EXPECT_EQ(CountObjects(), before) << c.scene;
    }
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync(9);
    // An async load has no false to return, so a bad request gives back an operation that is
    // already done and carries the error, which is also logged.
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(op->error(), HasSubstr("build index 9 is not in the build list (build indices 0 to 3)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 9"));
}

TEST_F(Scenes, BootReadsTheBuildListAndStartsAtTheNamedScene) {
    Write("build.json", R"({"$type": "BuildList", "scenes": ["Boot", "Lobby", "Level 1"],
                            "tags": ["Coin"], "layers": {"9": "Lava"}})");
    std::string error;
    ASSERT_TRUE(DataBoot(dir_.string(), "", error)) << error;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    EXPECT_TRUE(Tags::IsDefined("Coin"));
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), 9);
    // A start scene written as a number is taken as a build index, and other text as a scene name.
    // The two failures below differ in the same way: "7" is reported as an index, "Level 9" as a
    // name.
    ASSERT_TRUE(DataBoot(dir_.string(), "2", error)) << error;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level 1");
    ASSERT_TRUE(DataBoot(dir_.string(), "Lobby", error)) << error;
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_FALSE(DataBoot(dir_.string(), "7", error));
    EXPECT_THAT(error, HasSubstr("scene index 7 is not in the build list"));
    EXPECT_FALSE(DataBoot(dir_.string(), "Level 9", error));
    EXPECT_THAT(error, HasSubstr("\"Level 9\" is not in the build list"));
    Write("build.json", "{\"scenes\": [\"Boot\",]}");
    EXPECT_FALSE(DataBoot(dir_.string(), "", error));
    EXPECT_THAT(error, HasSubstr("build.json:1:20: malformed JSON"));
}

// Names and paths past what the file system takes, or too long to echo whole, fail with a short error.
TEST_F(Scenes, OverlongScenesAndAssetFoldersFailWithAShortError) {
    const std::string longName(300, 'L');
    // The long name is put in the build list so that the request passes the list check and gets as
    // far as the file system.
    SceneManager::SetBuildList({"Boot", longName});
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    std::string error;
    EXPECT_FALSE(SceneManager::LoadScene(longName, LoadSceneMode::Single, &error));
    EXPECT_THAT(error, HasSubstr("File name too long"));
    // The name alone takes 300 characters, so a message that repeated it in full a second time
    // would go over this limit.
    EXPECT_LT(error.size(), 400u) << error;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");

    const std::string hugeName(100000, 'H');
    EXPECT_FALSE(SceneManager::LoadScene(hugeName, LoadSceneMode::Single, &error));
    EXPECT_THAT(error, HasSubstr("is not in the build list"));
    EXPECT_LT(error.size(), 400u);

    Write("build.json", R"({"$type": "BuildList", "scenes": [")" + longName + R"("]})");
    EXPECT_FALSE(DataBoot(dir_.string(), "", error));
    EXPECT_THAT(error, HasSubstr("File name too long"));

    EXPECT_FALSE(DataBoot((dir_ / std::string(300, 'A')).string(), "", error));
    EXPECT_THAT(error, HasSubstr("File name too long"));
    // Each added part is short enough for a file name and only the whole path grows long, so this
    // gets the missing-file error instead. The path passes 1200 characters while the error stays
    // under 400, so it is cut but keeps its end.
    std::string deep = dir_.string();
    while (deep.size() < 1200) deep += "/folder";
    EXPECT_FALSE(DataBoot(deep, "", error));
    EXPECT_THAT(error, HasSubstr("/build.json is missing"));
    EXPECT_LT(error.size(), 400u) << error;
}

TEST(BundledAssets, BuildListStartsWithTheBootScene) {
    // The boot scene itself holds game components, which this library's tests do not link.
    std::string text, error;
    ASSERT_TRUE(data::ReadTextFile(std::string(VAULTLINE_ASSETS_DIR) + "/build.json", text, error)) << error;
    data::BuildSettings b = data::ReadBuildSettings(text, "build.json");
    ASSERT_FALSE(b.scenes.empty());
    EXPECT_EQ(b.scenes.front(), "Boot");
}

}  // namespace
}  // namespace vl::test
