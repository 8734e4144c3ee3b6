// SimplePool: preload order, reuse and growth, parented spawns, pools made on first use, typed spawns,
// collecting pools, and the scene's PoolControler preloading from its database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "game/foundation/pools/GameUnit.h"
#include "game/foundation/pools/PoolControler.h"
#include "game/foundation/pools/PoolDatabaseSO.h"
#include "game/foundation/pools/SimplePool.h"
#include "tests/game/foundation/FoundationTest.h"

using namespace vl;

namespace foundation_test {

// Adds nothing to GameUnit. It exists so that a typed spawn can ask for a component type that a
// plain GameUnit does not satisfy.
class PoolTestCoin : public GameUnit {};
VL_COMPONENT(PoolTestCoin, fields.Base<GameUnit>());

namespace {

// Base for the tests that build their templates in code. The templates are ordinary scene objects
// under an inactive shelf, and each test registers them itself, through Preload or through a first
// Spawn.
class SimplePoolTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        shelf = GameObject::Create("Templates");
        shelf->SetActive(false);  // templates wait like assets: never awake, never in play
    }

    // A template of `type` named `name`; its component is a T.
    template <class T = GameUnit>
    T* Template(const char* name, PoolType type) {
        // Creating the object directly under the shelf makes it inactive in the hierarchy before
        // its component is added, while its own active flag is left alone.
        GameObject* go = GameObject::Create(name, shelf->transform());
        T* unit = go->AddComponent<T>();
        // The type is the key by which pools and templates are looked up, so it has to be set
        // before the template reaches SimplePool.
        unit->poolType = type;
        return unit;
    }

    // Belongs to the scene and goes with it. A test that still needs its templates after a scene
    // switch marks the shelf DontDestroyOnLoad first.
    GameObject* shelf = nullptr;
};

// The pool is a first-in, first-out queue. The order is checked by comparing the spawned pointers
// with the root's children, which stand in creation order.
TEST_F(SimplePoolTest, PreloadQueuesUnitsInCreationOrderAndGrowsWhenEmpty) {
    GameUnit* tpl = Template("Coin", PoolType::FlyCoin);
    Transform* root = GameObject::Create("CoinRoot")->transform();
    // The arguments are template, amount, parent for the waiting units, and whether the pool takes
    // part in collecting. The last one is what IsCollect reports at the end.
    SimplePool::Preload(tpl, 3, root, false);

    ASSERT_EQ(root->childCount(), 3);
    std::vector<GameUnit*> made;
    for (int i = 0; i < 3; ++i) {
        GameUnit* unit = root->GetChild(i)->gameObject()->GetComponent<GameUnit>();
        EXPECT_FALSE(unit->gameObject()->activeSelf());
        made.push_back(unit);
    }
    for (int i = 0; i < 3; ++i) {
        GameUnit* unit = SimplePool::Spawn(tpl);
        EXPECT_EQ(unit, made[static_cast<std::size_t>(i)]) << "spawn " << i;
        EXPECT_TRUE(unit->gameObject()->activeSelf());
    }
    // All three preloaded units are out, so this spawn has to clone the template. The copy also
    // lands under the pool's root (3 + 1 = 4 children) and carries the template's poolType.
    GameUnit* fourth = SimplePool::Spawn(tpl);
    EXPECT_EQ(root->childCount(), 4);
    EXPECT_EQ(fourth->gameObject()->name(), "Coin(Clone)");
    EXPECT_EQ(fourth->poolType, PoolType::FlyCoin);
    EXPECT_FALSE(SimplePool::GetPool(tpl)->IsCollect());
}

// Despawn must be harmless when repeated. With a unit queued twice, two later spawns would return
// the same object to two owners, so both the static call and the pool's own method are tried.
TEST_F(SimplePoolTest, DespawningTwiceQueuesOnce) {
    GameUnit* tpl = Template("Coin", PoolType::FlyCoin);
    GameUnit* a = SimplePool::Spawn(tpl);  // the pool made on demand holds one queued unit, taken here
    SimplePool::Despawn(a);
    SimplePool::Despawn(a);
    SimplePool::GetPool(tpl)->Despawn(a);  // even straight through the pool
    EXPECT_EQ(SimplePool::GetPool(tpl)->QueuedCount(), 1);
    // The first spawn drains the queue and gets the unit back. The second finds it empty and must
    // make a new one.
    EXPECT_EQ(SimplePool::Spawn(tpl), a);
    EXPECT_NE(SimplePool::Spawn(tpl), a) << "the unit must not be handed out twice";
}

TEST_F(SimplePoolTest, ParentedSpawnReturnsUnderThePoolRoot) {
    GameUnit* tpl = Template("Wing", PoolType::get_wing3);
    // A pose that differs from the identity, so that the local pose checked after the parented
    // spawn can only have come from the template.
    tpl->TF()->SetLocalPositionAndRotation({0, 2, 0}, Quaternion::Euler({0, 90, 0}));
    Transform* root = GameObject::Create("WingRoot")->transform();
    SimplePool::Preload(tpl, 1, root, false);
    Transform* back = GameObject::Create("Back")->transform();
    back->set_position({5, 0, 0});
    // The offset and the scale make local and world values differ, so a mix-up of the two spaces
    // shows in the checks below.
    back->set_localScale({2, 2, 2});

    // Lookup by type works here only because the Preload above registered the template under
    // get_wing3.
    auto* unit = SimplePool::Spawn<GameUnit>(PoolType::get_wing3, back);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->TF()->parent(), back);
    // Under a parent at (5, 0, 0) with scale 2 this local point lies at world (5, 4, 0). Keeping
    // the world pose while reparenting would have given the local point (-2.5, 1, 0) instead.
    EXPECT_EQ(unit->TF()->localPosition(), Vector3(0, 2, 0)) << "the template's own local pose";
    EXPECT_EQ(unit->TF()->localRotation(), Quaternion::Euler({0, 90, 0}));
    // The parent's scale is not compensated: the local scale stays 1, where keeping the world size
    // would have made it 0.5.
    EXPECT_EQ(unit->TF()->localScale(), Vector3(1, 1, 1));
    // True while the unit sits under a parent given by the caller, and false again once Despawn
    // has moved it back under the pool's root.
    EXPECT_TRUE(SimplePool::IsMemberInParent(unit));

    SimplePool::Despawn(unit);
    EXPECT_EQ(unit->TF()->parent(), root);
    EXPECT_FALSE(SimplePool::IsMemberInParent(unit));

    GameUnit* again = SimplePool::Spawn(tpl, {1, 1, 1}, Quaternion::identity);
    EXPECT_EQ(again, unit);
    EXPECT_EQ(again->TF()->parent(), root) << "spawned without a parent it stays where the pool put it";
    EXPECT_EQ(again->TF()->position(), Vector3(1, 1, 1));
    SimplePool::Despawn(again);
    EXPECT_EQ(again->TF()->parent(), root);

    // With a parent given, the position is read in that parent's space: (5, 0, 0) + 2 * (0, 0, 3)
    // = (5, 0, 6).
    auto* placed = SimplePool::Spawn<GameUnit>(tpl, Vector3(0, 0, 3), Quaternion::identity, back);
    EXPECT_EQ(placed->TF()->position(), Vector3(5, 0, 6)) << "the local point under the scaled parent";
}

// Spawning a template that was never preloaded registers it on the spot. Its pool gets a child
// object named after the template, placed under the controller's transform.
TEST_F(SimplePoolTest, FirstSpawnOfAnUnregisteredTemplateMakesASubRootUnderTheController) {
    GameObject* controllerObject = GameObject::Create("Pools");
    // The controller has to exist before the first spawn, because that spawn looks for the root.
    // It has no database here, so it registers nothing itself.
    controllerObject->AddComponent<PoolControler>();
    GameUnit* tpl = Template("Trail", PoolType::get_trail2);

    GameUnit* unit = SimplePool::Spawn(tpl);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(SimplePool::Root(), controllerObject->transform());
    Transform* subRoot = unit->TF()->parent();
    ASSERT_NE(subRoot, nullptr);
    EXPECT_EQ(subRoot->gameObject()->name(), "Trail");
    EXPECT_EQ(subRoot->parent(), controllerObject->transform());
    // Pools made on demand do collect, and that is why the spawned unit is listed by
    // GetAllUnitIsActive on the next line.
    EXPECT_TRUE(SimplePool::GetPool(tpl)->IsCollect());
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::get_trail2), std::vector<GameUnit*>{unit});
    EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::get_trail2), tpl);

    EXPECT_EQ(SimplePool::Spawn(tpl)->TF()->parent(), subRoot) << "later spawns reuse the pool";
    // The pool started with one unit, which the first spawn took. The second spawn had to add
    // another, which gives two children.
    EXPECT_EQ(subRoot->childCount(), 2);
}

// With no controller in the scene, Root() supplies an object named \"Pool\" at the scene's top
// level, and the per-template roots hang below it.
TEST_F(SimplePoolTest, WithoutAControllerPoolsMadeOnDemandGoUnderANewPoolObject) {
    GameUnit* unit = SimplePool::Spawn(Template("Pet", PoolType::get_pet4));
    Transform* subRoot = unit->TF()->parent();
    ASSERT_NE(subRoot, nullptr);
    ASSERT_NE(subRoot->parent(), nullptr);
    EXPECT_EQ(subRoot->parent()->gameObject()->name(), "Pool");
    EXPECT_EQ(subRoot->parent()->parent(), nullptr);

    // The root goes with its scene and is looked up again.
    SwitchScene("Next");
    EXPECT_EQ(SimplePool::Root()->gameObject()->name(), "Pool");
    // Guards against Root() handing back a transform that was destroyed with the previous scene.
    EXPECT_TRUE(IsAlive(SimplePool::Root()));
}

// Pools are keyed by type, not by template. The second Preload therefore adds a copy of the first
// template to the existing pool, and its own template is never cloned.
TEST_F(SimplePoolTest, TwoTemplatesOfOneTypeShareTheFirstTemplatesPool) {
    GameUnit* first = Template("Hammer A", PoolType::W_Hammer_1);
    GameUnit* second = Template("Hammer B", PoolType::W_Hammer_1);
    SimplePool::Preload(first, 1, nullptr, false);
    SimplePool::Preload(second, 1, nullptr, false);
    EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::W_Hammer_1), first);
    EXPECT_EQ(SimplePool::GetPool(second), SimplePool::GetPool(first));

    // One unit came from each Preload call, so two spawns are served from the queue and the third
    // makes the pool grow.
    GameUnit* a = SimplePool::Spawn(second);
    GameUnit* b = SimplePool::Spawn(second);
    GameUnit* c = SimplePool::Spawn(second);  // the queue is empty now: a copy of the first template
    EXPECT_EQ(a->gameObject()->name(), "Hammer A(Clone)");
    EXPECT_EQ(b->gameObject()->name(), "Hammer A(Clone)");
    EXPECT_EQ(c->gameObject()->name(), "Hammer A(Clone)");
}

// A type alone gives nothing to clone, so unlike a spawn by template this one cannot make a pool.
// The failed lookup must not leave an empty pool behind either.
TEST_F(SimplePoolTest, TypedSpawnOfAnUnregisteredTypeLogsAndSpawnsNothing) {
    LogCapture log;
    EXPECT_EQ(SimplePool::Spawn<GameUnit>(PoolType::FlySpin, GameObject::Create("Hud")->transform()),
              nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "[SimplePool] Prefab for PoolType FlySpin not found. Please preload it via PoolControler."));
    EXPECT_EQ(SimplePool::GetPool(PoolType::FlySpin), nullptr);
}

TEST_F(SimplePoolTest, TypedSpawnOfTheWrongTypeReturnsTheUnitToItsPool) {
    GameUnit* plain = Template("Plain", PoolType::FlyCoin);
    auto* coinTpl = Template<PoolTestCoin>("Coin", PoolType::FlySpin);
    LogCapture log;
    // The untyped spawn succeeds first: it makes a pool with one unit and takes it. Only then does
    // the component turn out to be the wrong type, so the unit must go back, or it would be lost
    // to the pool.
    EXPECT_EQ(SimplePool::Spawn<PoolTestCoin>(plain), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a PoolTestCoin"));
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(plain).empty());
    // The single unit is queued again, which shows that the failed request leaked nothing.
    EXPECT_EQ(SimplePool::GetPool(plain)->QueuedCount(), 1);

    // The Coin template already exists with this type, but its existence is not enough: a type
    // becomes known only when its template is preloaded or spawned.
    PoolTestCoin* coin = SimplePool::Spawn<PoolTestCoin>(PoolType::FlySpin);
    EXPECT_EQ(coin, nullptr) << "FlySpin was never registered";
    coin = SimplePool::Spawn<PoolTestCoin>(coinTpl);
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin, coinTpl);
    // The spawn by template just above registered FlySpin, so the same lookup by type now
    // succeeds. The pool's one unit is still out, so this is a newly made copy.
    EXPECT_EQ(
        SimplePool::Spawn<PoolTestCoin>(PoolType::FlySpin, {1, 0, 0}, Quaternion::identity)->TF()->position(),
        Vector3(1, 0, 0));
}

TEST_F(SimplePoolTest, MissingTemplatesAreReportedAndChangeNothing) {
    GameUnit* tpl = Template("Gone", PoolType::Bot);
    Objects::DestroyImmediate(tpl->gameObject());
    Transform* parent = GameObject::Create("Bots")->transform();
    LogCapture log;
    // The error begins with the parent's name, which points to the faulty entry. The second call
    // has no parent, so its message begins with the separator.
    SimplePool::Preload(nullptr, 3, parent, false);
    SimplePool::Preload(nullptr, 3, nullptr, false);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bots : IS EMPTY!!!"));
    EXPECT_EQ(log.lines().back().message, " : IS EMPTY!!!");
    EXPECT_FALSE(SimplePool::HasPrefab(PoolType::Bot));
    EXPECT_EQ(parent->childCount(), 0);

    log.Clear();
    EXPECT_EQ(SimplePool::Spawn(nullptr), nullptr);
    EXPECT_EQ(SimplePool::Spawn<GameUnit>(static_cast<GameUnit*>(nullptr), parent), nullptr);
    // Both spawn forms, with and without a parent, report the empty template once each.
    EXPECT_EQ(log.Count("[SimplePool] Spawn: the template is empty."), 2);
    SimplePool::Despawn(nullptr);  // nothing to do, nothing breaks
}

// Collect works from the list of units handed out, not from their active flags or their current
// parents. The four units below cover the plain, reparented, deactivated and destroyed cases.
TEST_F(SimplePoolTest, CollectDespawnsEveryHandedOutUnitEvenOnesDeactivatedElsewhere) {
    GameUnit* tpl = Template("Reward", PoolType::get_pet9);
    Transform* root = GameObject::Create("Rewards")->transform();
    // An amount of zero registers the template and its root without making units, so each spawn
    // below grows the pool and the hand-out order is a, b, c, d.
    SimplePool::Preload(tpl, 0, root, true);
    GameUnit* a = SimplePool::Spawn(tpl);
    GameUnit* b = SimplePool::Spawn<GameUnit>(tpl, GameObject::Create("Stand")->transform());
    GameUnit* c = SimplePool::Spawn(tpl);
    c->gameObject()->SetActive(false);  // switched off by someone else, never despawned
    GameUnit* d = SimplePool::Spawn(tpl);
    Objects::DestroyImmediate(d->gameObject());
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(tpl).size(), 3u) << "the destroyed unit is left out";

    SimplePool::Collect(PoolType::get_pet9);
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(tpl).empty());
    // a, b and c are queued; d was destroyed and must not come back as a dead entry.
    EXPECT_EQ(SimplePool::GetPool(tpl)->QueuedCount(), 3);
    EXPECT_EQ(b->TF()->parent(), root);
    for (GameUnit* u : {a, b, c}) EXPECT_FALSE(u->gameObject()->activeSelf());
    // Collect returns the units in the order they were handed out, so a is at the front of the
    // queue again.
    EXPECT_EQ(SimplePool::Spawn(tpl), a);
}

// A pool preloaded with collecting off does not report its handed-out units, so CollectAll leaves
// them in play and only an explicit Despawn brings them back.
TEST_F(SimplePoolTest, PoolsThatDoNotCollectIgnoreCollectAndListNothing) {
    GameUnit* tpl = Template("Skin", PoolType::get_character5);
    SimplePool::Preload(tpl, 2, nullptr, false);
    GameUnit* unit = SimplePool::Spawn(tpl);
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(tpl).empty());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::get_character6).empty()) << "no pool at all";
    SimplePool::CollectAll();
    EXPECT_TRUE(unit->gameObject()->activeSelf());
}

// Release empties the queue but keeps the pool registered, so a unit that was out at the time can
// still be returned afterwards.
TEST_F(SimplePoolTest, ReleaseDestroysQueuedUnitsAndKeepsHandedOutOnes) {
    GameUnit* tpl = Template("Coin", PoolType::FlyCoin);
    SimplePool::Preload(tpl, 3, nullptr, false);
    GameUnit* out = SimplePool::Spawn(tpl);
    // Of the three preloaded units one is out, so two are destroyed here.
    SimplePool::Release(PoolType::FlyCoin);
    EXPECT_EQ(SimplePool::GetPool(tpl)->QueuedCount(), 0);
    EXPECT_TRUE(IsAlive(out));
    SimplePool::Despawn(out);
    // Destroys the unit that has just been returned. The search below includes inactive objects,
    // so a unit left waiting in the queue would be counted.
    SimplePool::ReleaseAll();
    EXPECT_EQ(FindObjectsOfType<GameUnit>(true).size(), 1u) << "only the template is left";
}

TEST_F(SimplePoolTest, UnitsDestroyedWithTheirSceneAreReplacedAndAUnitWithoutPoolIsDestroyed) {
    GameUnit* tpl = Template("Coin", PoolType::FlyCoin);
    // Keeps the template alive through the switch, so that only the pooled units are lost.
    Objects::DontDestroyOnLoad(shelf);
    SimplePool::Preload(tpl, 2, nullptr, false);  // at the scene's top level
    SwitchScene("Map 2");
    // The queue still refers to the two units destroyed with the old scene. Spawn has to pass over
    // them and clone the template into the new active scene.
    GameUnit* unit = SimplePool::Spawn(tpl);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->gameObject()->scene(), &Engine::ActiveScene());

    GameUnit* loose = GameObject::Create("Loose")->AddComponent<GameUnit>();
    loose->poolType = PoolType::ACC_Book;
    // No pool was ever made for this unit's type, so there is no queue to return it to and Despawn
    // destroys it instead.
    SimplePool::Despawn(loose);
    EXPECT_TRUE(loose->gameObject()->IsDestroying());
}

// ---- the scene's controller, from data

class PoolControlerTest : public FoundationTest {
protected:
    // Builds a small resource folder on disk with two templates and a database, then points
    // Resources at it. The database has one complete element, one without an amount and one
    // without a template.
    void SetUp() override {
        FoundationTest::SetUp();
        // The resource root is shared by the whole process, so the current one is saved before it
        // is replaced and put back in TearDown.
        oldRoot = Resources::Root();
        dir = std::filesystem::temp_directory_path() /
              ("vl_pools_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left under the same test name.
        std::filesystem::remove_all(dir);
        Write("Pool/Coin.json",
              R"({"$type": "Template", "root": {"name": "Coin", "components": [
                    {"type": "GameUnit", "fields": {"poolType": "FlyCoin"}}]}})");
        Write("Pool/Pet.json",
              R"({"$type": "Template", "root": {"name": "Pet", "components": [
                    {"type": "GameUnit", "fields": {"poolType": "get_pet1"}}]}})");
        Write("Pool/Database.json",
              R"({"$type": "PoolDatabaseSO", "poolElements": [
                    {"type": "FlyCoin", "prefab": "Pool/Coin", "preloadAmount": 2},
                    {"type": "get_pet1", "prefab": "Pool/Pet"},
                    {"type": "get_pet2", "prefab": null, "preloadAmount": 4}]})");
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        FoundationTest::TearDown();
    }
    // The path is relative to the test's folder. The stream is a temporary that closes at the end
    // of the statement, so the text is on disk before anything loads it.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    PoolControler* MakeController() {
        GameObject* go = GameObject::Create("PoolControler");
        // The object stays inactive until its database is assigned. Otherwise the controller could
        // wake up with no database and preload nothing.
        go->SetActive(false);
        auto* controller = go->AddComponent<PoolControler>();
        controller->poolDatabase = Resources::Load<PoolDatabaseSO>("Pool/Database");
        // Activation starts the preload, so the pools are ready when this function returns.
        go->SetActive(true);
        return controller;
    }
    std::filesystem::path dir;
    std::string oldRoot;
};

TEST_F(PoolControlerTest, PreloadsEveryDatabaseElementAtTheScenesTopLevel) {
    PoolControler* controller = MakeController();
    ASSERT_TRUE(controller->poolDatabase);

    SimplePool::Pool* coins = SimplePool::GetPool(PoolType::FlyCoin);
    SimplePool::Pool* pets = SimplePool::GetPool(PoolType::get_pet1);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(pets, nullptr);
    // The amounts come from the database: 2 is written there for the coins, while the pet element
    // leaves it out and falls back to 5.
    EXPECT_EQ(coins->QueuedCount(), 2);
    EXPECT_EQ(pets->QueuedCount(), 5) << "the default preload amount";
    EXPECT_FALSE(coins->IsCollect());
    // The controller gives its pools no root, so their units wait at the top level of the scene,
    // not under the controller.
    EXPECT_EQ(coins->Root(), nullptr);
    EXPECT_EQ(SimplePool::GetPool(PoolType::get_pet2), nullptr) << "an element without a template";

    int topLevelCoins = 0;
    // Counts before the spawn below, which moves one coin from the top level to the controller.
    for (GameObject* go : Engine::ActiveScene().GetRootGameObjects())
        topLevelCoins += go->name() == "Coin(Clone)";
    EXPECT_EQ(topLevelCoins, 2);

    GameUnit* coin = SimplePool::Spawn<GameUnit>(PoolType::FlyCoin, controller->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->gameObject()->name(), "Coin(Clone)");
    EXPECT_EQ(controller->GetPrefabByType(PoolType::FlyCoin), SimplePool::GetPrefabByType(PoolType::FlyCoin));

    GameUnit* pet = controller->Spawn(PoolType::get_pet1, {0, 3, 0}, Quaternion::identity);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->TF()->position(), Vector3(0, 3, 0));
    LogCapture log;
    // Through the controller an unknown type is only a warning, whereas SimplePool's own spawn by
    // type logs an error.
    EXPECT_EQ(controller->Spawn(PoolType::get_wing1, {}, Quaternion::identity), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PoolController] Prefab for type get_wing1 not found!"));
}

// Registered templates and pools outlive a scene, but the units do not. A second controller must
// reuse the registration and bring each pool back to its amount.
TEST_F(PoolControlerTest, TheNextScenesControllerFindsTheTemplatesRegisteredAndRefillsItsPools) {
    MakeController();
    SwitchScene("Map 2");  // the preloaded units go with the scene
    MakeController();
    // Two dead entries plus two new units would give 4 if the destroyed ones were still counted.
    EXPECT_EQ(SimplePool::GetPool(PoolType::FlyCoin)->QueuedCount(), 2)
        << "the two destroyed units were dropped";
    GameUnit* coin = SimplePool::Spawn(SimplePool::GetPrefabByType(PoolType::FlyCoin));
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->gameObject()->activeInHierarchy());
    EXPECT_EQ(coin->gameObject()->scene(), &Engine::ActiveScene());
}

}  // namespace
}  // namespace foundation_test
