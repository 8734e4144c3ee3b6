// The three singleton patterns: first instance wins for services, one manager per scene, found-or-made
// scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/framework/Singleton.h"
#include "game/foundation/framework/SingletonGame.h"
#include "tests/game/foundation/FoundationTest.h"

using namespace vl;
using MainGame::Controllers::BaseManager;
using MainGame::Services::Utils::Singleton;

// Outside the anonymous namespace so its full name is plain.
namespace foundation_test::shop {
// Stands for an object that belongs to a scene and is found or made on demand by Ins. It counts
// its Awake calls, which shows whether a call to Ins made a new one.
class Shelf final : public SingletonGame<Shelf> {
public:
    // Static, so it outlives each test and has to be set back in SetUp.
    static inline int awakes = 0;
    int stock = 0;
    void Awake() override { ++awakes; }
};
}  // namespace foundation_test::shop

namespace foundation_test {
namespace {

// Counts its start-up steps in a static and keeps a plain value per object, so a test can tell
// whether the first object and its state survived or a fresh one took its place.
class CounterService final : public Singleton<CounterService> {
public:
    static inline int initials = 0;
    int value = 0;
    void Initial() override { ++initials; }
};

// Records for each Initial call both the object it ran on and the instance it was given, since the
// two differ when a scene already has a manager.
class SceneManagerProbe final : public BaseManager<SceneManagerProbe> {
public:
    struct Call {
        SceneManagerProbe* self;
        SceneManagerProbe* given;
    };
    static inline std::vector<Call> calls;
    void Initial(SceneManagerProbe* instanceObject) override { calls.push_back({this, instanceObject}); }
};

// The probes count in static members that carry over from one test to the next, so each test
// starts by setting them back.
class ServiceFramework : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        CounterService::initials = 0;
        SceneManagerProbe::calls.clear();
        shop::Shelf::awakes = 0;
    }
};

TEST_F(ServiceFramework, FirstServiceSurvivesSceneLoadsAndDuplicatesRemoveThemselves) {
    auto* first = GameObject::Create("Counter")->AddComponent<CounterService>();
    // Marks this object; the same 7 is expected after two scene loads.
    first->value = 7;
    EXPECT_EQ(CounterService::InstancePrivate.get(), first);
    // The object has been moved to the persistent scene, which is why the scene changes below do
    // not take it along.
    EXPECT_TRUE(first->gameObject()->scene()->isPersistent());

    // The boot scene comes again and brings a second copy of the service.
    SwitchScene("Boot", 0);
    auto* copyObject = GameObject::Create("Counter");
    auto* copy = copyObject->AddComponent<CounterService>();
    // No frame has run since the component was added, so the duplicate is recognised during
    // AddComponent itself.
    EXPECT_TRUE(copy->IsDuplicate());
    EXPECT_EQ(CounterService::initials, 1) << "a duplicate runs no start-up step";
    // A Ref turns false once its object is destroyed, whereas the raw pointer would be left
    // dangling after the frame.
    Ref<GameObject> copyRef(copyObject);
    Frame();
    EXPECT_FALSE(copyRef) << "the duplicate's object goes at the end of the frame";

    SwitchScene("Lobby", 1);
    ASSERT_EQ(CounterService::InstancePrivate.get(), first);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(CounterService::initials, 1);
}

TEST_F(ServiceFramework, ServiceSlotEmptiesWhenItsObjectIsDestroyed) {
    auto* first = GameObject::Create("Counter")->AddComponent<CounterService>();
    Objects::DestroyImmediate(first->gameObject());
    // The slot is empty straight after the destruction, with no frame between, so the next service
    // counts as a first one and runs its start-up: one plus one gives the 2 below.
    EXPECT_FALSE(CounterService::InstancePrivate);
    auto* second = GameObject::Create("Counter")->AddComponent<CounterService>();
    EXPECT_EQ(CounterService::InstancePrivate.get(), second);
    EXPECT_EQ(CounterService::initials, 2);
}

TEST_F(ServiceFramework, EverySceneLoadRunsItsManagersInitialOnce) {
    SwitchScene("Level 1", 2);
    auto* a = GameObject::Create("GameManager")->AddComponent<SceneManagerProbe>();
    SwitchScene("Level 1", 2);  // a reload of the same map
    EXPECT_FALSE(SceneManagerProbe::InstanceObject) << "the old scene's manager went with it";
    // The slot was emptied by the reload, so this manager is handed itself, as the first one was.
    auto* b = GameObject::Create("GameManager")->AddComponent<SceneManagerProbe>();

    ASSERT_EQ(SceneManagerProbe::calls.size(), 2u);
    EXPECT_EQ(SceneManagerProbe::calls[0].self, a);
    EXPECT_EQ(SceneManagerProbe::calls[0].given, a);
    EXPECT_EQ(SceneManagerProbe::calls[1].self, b);
    EXPECT_EQ(SceneManagerProbe::calls[1].given, b);
    EXPECT_EQ(SceneManagerProbe::InstanceObject.get(), b);
    EXPECT_FALSE(b->gameObject()->scene()->isPersistent());
}

TEST_F(ServiceFramework, SecondManagerInOneSceneRunsInitialWithTheFirstThenGoes) {
    auto* first = GameObject::Create("Manager A")->AddComponent<SceneManagerProbe>();
    auto* secondObject = GameObject::Create("Manager B");
    auto* second = secondObject->AddComponent<SceneManagerProbe>();

    ASSERT_EQ(SceneManagerProbe::calls.size(), 2u);
    EXPECT_EQ(SceneManagerProbe::calls[1].self, second);
    // Unlike a duplicate service, a second manager does run Initial, but it receives the instance
    // already in place. An override must therefore work on its argument and not assume that it is
    // this.
    EXPECT_EQ(SceneManagerProbe::calls[1].given, first);
    EXPECT_EQ(SceneManagerProbe::InstanceObject.get(), first);

    Ref<GameObject> secondRef(secondObject);
    EXPECT_TRUE(secondRef) << "removed at the end of the frame, not at once";
    Frame();
    EXPECT_FALSE(secondRef);
    // Removing the second manager must not empty the slot, which still belongs to the first.
    EXPECT_EQ(SceneManagerProbe::InstanceObject.get(), first);
}

TEST_F(ServiceFramework, InsCreatesANamedObjectWhenTheSceneHasNone) {
    shop::Shelf* made = shop::Shelf::Ins();
    ASSERT_NE(made, nullptr);
    // The name is the full type name with dots in place of the double colons, followed by "
    // (Singleton)", so moving the class to another namespace changes it.
    EXPECT_EQ(made->gameObject()->name(), "foundation_test.shop.Shelf (Singleton)");
    EXPECT_EQ(shop::Shelf::awakes, 1);
    EXPECT_EQ(shop::Shelf::Ins(), made) << "cached";
    // Still 1 after the second call: Ins returned the cached object and made no other.
    EXPECT_EQ(shop::Shelf::awakes, 1);
}

TEST_F(ServiceFramework, InsFindsTheSceneObjectAndTheNextSceneFindsItsOwn) {
    auto* inFirst = GameObject::Create("Shelf")->AddComponent<shop::Shelf>();
    EXPECT_EQ(shop::Shelf::Ins(), inFirst);

    // The cached shelf goes with its scene, so Ins has to search again instead of returning the
    // old pointer.
    SwitchScene("Lobby", 1);
    auto* hidden = GameObject::Create("Hidden shelf");
    // Made before the visible shelf, so a search that took the first object regardless of its
    // state would return this one.
    hidden->SetActive(false);
    hidden->AddComponent<shop::Shelf>();
    auto* inSecond = GameObject::Create("Shelf")->AddComponent<shop::Shelf>();
    EXPECT_EQ(shop::Shelf::Ins(), inSecond) << "only active objects are found";
}

}  // namespace
}  // namespace foundation_test
