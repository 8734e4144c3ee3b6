// The tag-keyed scene pooler with its PoolObj, the small per-owner pool and the particle pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/pools/GameUnit.h"
#include "game/foundation/pools/MiniPool.h"
#include "game/foundation/pools/ObjPooler.h"
#include "game/foundation/pools/ParticlePool.h"
#include "game/foundation/pools/PoolObj.h"
#include "tests/game/foundation/FoundationTest.h"

using namespace vl;

namespace foundation_test {
namespace {

// Checks three separate pools. For ObjPooler, the fixture writes a Roller template to a temporary
// folder, points Resources at it and builds a pooler whose activation fills a queue for the tag;
// SpawnFromPool takes from the front and deactivating a PoolObj puts it back. MiniPool is a plain
// value that walks a list of copies with an index and starts over on Collect. ParticlePool is
// reached through static calls and finds its pool by template, so a test gets at the copies
// through GetPool.
class ObjPoolerTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        oldRoot = Resources::Root();
        // Named after the running test, so tests run side by side do not share a folder. Clearing
        // it first removes what an aborted run may have left.
        dir = std::filesystem::temp_directory_path() /
              ("vl_objpool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Traps");
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before anything loads the file. The Traps folder must already exist because
        // ofstream does not create one.
        std::ofstream(dir / "Traps/Roller.json")
            << R"({"$type": "Template", "root": {"name": "Roller", "components": [
                   {"type": "PoolObj", "fields": {"m_tag": "Roller"}}]}})";
        Resources::SetRoot(dir.string());
        holder = GameObject::Create("Holder");
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        FoundationTest::TearDown();
    }

    // A pooler woken with its pools set, as the loader builds one.
    ObjPooler* MakePooler(int size, std::vector<PoolObj*> placed = {}) {
        GameObject* go = GameObject::Create("ObjPooler");
        // Inactive while it is assembled: activation builds the queues and would otherwise find no
        // holder and no pools.
        go->SetActive(false);
        auto* pooler = go->AddComponent<ObjPooler>();
        pooler->Holder = holder;
        ObjPooler::Pool pool;
        pool.prefabPoolObj = Resources::LoadTemplate("Traps/Roller");
        pool.size = size;
        for (PoolObj* p : placed) pool.gameObjectsInScene.emplace_back(p);
        pooler->pools.push_back(pool);
        go->SetActive(true);
        return pooler;
    }
    static PoolObj* Placed(const char* name, bool active) {
        GameObject* go = GameObject::Create(name);
        auto* obj = go->AddComponent<PoolObj>();
        obj->m_tag = "Roller";
        go->SetActive(active);
        return obj;
    }

    std::filesystem::path dir;
    std::string oldRoot;
    GameObject* holder = nullptr;
};

TEST_F(ObjPoolerTest, CreationQueuesInactiveCopiesThenTheSceneObjects) {
    PoolObj* placed = Placed("Placed roller", false);
    LogCapture log;
    ObjPooler* pooler = MakePooler(3, {placed});
    EXPECT_EQ(ObjPooler::instance.get(), pooler);
    ASSERT_EQ(holder->transform()->childCount(), 3);
    // Each copy is deactivated before its tag has a queue, so its own recycle finds none.
    EXPECT_EQ(log.Count("Recycle with tag Roller doesn't exist."), 3);
    EXPECT_EQ(pooler->poolDictionary["Roller"].size(), 4u);

    std::vector<GameObject*> handed;
    // Four spawns empty the queue of 3 copies and 1 scene object. The index serves as z, so the
    // last object must stand at z = 3. Objects leave in the order they were queued, copies in the
    // holder's child order and the scene object last.
    for (int i = 0; i < 4; ++i)
        handed.push_back(pooler->SpawnFromPool("Roller", {0, 0, float(i)}, Quaternion::identity));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handed[static_cast<std::size_t>(i)], holder->transform()->GetChild(i)->gameObject());
        EXPECT_EQ(handed[static_cast<std::size_t>(i)]->name(), "Roller(Clone)");
    }
    EXPECT_EQ(handed[3], placed->gameObject());
    EXPECT_TRUE(handed[3]->activeSelf());
    EXPECT_EQ(handed[3]->transform()->position(), Vector3(0, 0, 3));
}

TEST_F(ObjPoolerTest, AnEmptyQueueMakesACopyThatJoinsTheQueueWhenDeactivated) {
    ObjPooler* pooler = MakePooler(1);
    GameObject* first = pooler->SpawnFromPool("Roller", {}, Quaternion::identity);
    LogCapture log;
    GameObject* extra = pooler->SpawnFromPool("Roller", {2, 0, 0}, Quaternion::identity);
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(extra, first);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Pool 'Roller' is empty. Instantiating new object."));
    EXPECT_EQ(extra->transform()->parent(), holder->transform());
    EXPECT_EQ(extra->transform()->position(), Vector3(2, 0, 0));

    // Its PoolObj queues it again. `first` is still in use, so the queue holds this one object and
    // the next spawn must return it.
    extra->SetActive(false);  // the trap has rolled its distance
    EXPECT_EQ(pooler->poolDictionary["Roller"].size(), 1u);
    EXPECT_EQ(pooler->SpawnFromPool("Roller", {}, Quaternion::identity), extra);
}

TEST_F(ObjPoolerTest, UnknownTagsWarnAndGiveNothing) {
    ObjPooler* pooler = MakePooler(0);
    pooler->poolDictionary["Ghost"];  // a queue that no pool's template carries
    LogCapture log;
    EXPECT_EQ(pooler->SpawnFromPool("Saw", {}, Quaternion::identity), nullptr);
    EXPECT_EQ(pooler->SpawnFromPool("Ghost", {}, Quaternion::identity), nullptr);
    pooler->Recycle(GameObject::Create("Stray"), "Saw");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Pool with tag Saw doesn't exist."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No prefab found for tag Ghost"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Recycle with tag Saw doesn't exist."));
}

TEST_F(ObjPoolerTest, AnObjectIsNeverQueuedTwice) {
    PoolObj* placed = Placed("Placed roller", true);
    ObjPooler* pooler = MakePooler(0, {placed});
    placed->gameObject()->SetActive(false);  // deactivates itself while still queued
    pooler->Recycle(placed->gameObject(), "Roller");
    EXPECT_EQ(pooler->poolDictionary["Roller"].size(), 1u);
    GameObject* a = pooler->SpawnFromPool("Roller", {}, Quaternion::identity);
    GameObject* b = pooler->SpawnFromPool("Roller", {}, Quaternion::identity);
    // With the object queued twice, both spawns would return it and two users would move the same
    // trap. Queued once, the second spawn finds the queue empty and makes a new copy.
    EXPECT_EQ(a, placed->gameObject());
    EXPECT_NE(b, a);
}

TEST_F(ObjPoolerTest, ASecondPoolerDestroysItselfAndBuildsNothing) {
    ObjPooler* first = MakePooler(2);
    GameObject* otherHolder = GameObject::Create("Other holder");
    GameObject* go = GameObject::Create("Second pooler");
    go->SetActive(false);
    auto* second = go->AddComponent<ObjPooler>();
    second->Holder = otherHolder;
    // The same pools with a separate holder: a copy made by the second pooler would show up as a
    // child there.
    second->pools = first->pools;
    go->SetActive(true);
    EXPECT_TRUE(go->IsDestroying());
    EXPECT_EQ(otherHolder->transform()->childCount(), 0);
    EXPECT_TRUE(second->poolDictionary.empty());
    EXPECT_EQ(ObjPooler::instance.get(), first);
}

TEST_F(ObjPoolerTest, WithoutALivePoolerDeactivationDoesNothing) {
    PoolObj* loose = Placed("Loose", true);
    LogCapture log;
    loose->gameObject()->SetActive(false);
    ObjPooler* pooler = MakePooler(1);
    GameObject* out = pooler->SpawnFromPool("Roller", {}, Quaternion::identity);
    Objects::DestroyImmediate(pooler->gameObject());
    // Building the pooler logged a recycle line for its one copy, so the capture is emptied. `out`
    // hangs under the holder and not the pooler, so it outlives the destroyed pooler and can still
    // be switched off.
    log.Clear();
    out->SetActive(false);
    EXPECT_TRUE(log.lines().empty());
}

// ---- MiniPool

class MiniPoolTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        GameObject* shelf = GameObject::Create("Templates");
        shelf->SetActive(false);
        cell = GameObject::Create("Cell", shelf->transform())->AddComponent<GameUnit>();
        content = GameObject::Create("Content")->transform();
    }
    GameUnit* cell = nullptr;
    Transform* content = nullptr;
};

TEST_F(MiniPoolTest, ReusesPreparedCopiesGrowsAndStartsOverAfterCollect) {
    MiniPool<GameUnit> pool;
    pool.OnInit(cell, 4, content);
    ASSERT_EQ(pool.listActives.size(), 4u);
    for (const auto& entry : pool.listActives) EXPECT_FALSE(entry->gameObject()->activeSelf());

    std::vector<GameUnit*> spawned;
    // Four spawns use entries 0 to 3 as prepared and two more each add a copy, so the list and the
    // index both reach 6.
    for (int i = 0; i < 6; ++i) spawned.push_back(pool.Spawn());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(spawned[static_cast<std::size_t>(i)], pool.listActives[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(pool.listActives.size(), 6u);
    EXPECT_EQ(content->childCount(), 6);
    EXPECT_EQ(pool.index, 6);
    for (GameUnit* u : spawned) EXPECT_TRUE(u->gameObject()->activeSelf());

    // Collect switches the copies off and rewinds the index but keeps the list, which is why the
    // next Spawn returns the first copy again.
    pool.Collect();
    EXPECT_EQ(pool.index, 0);
    for (GameUnit* u : spawned) EXPECT_FALSE(u->gameObject()->activeSelf());
    EXPECT_EQ(pool.Spawn({1, 2, 3}, Quaternion::identity), spawned[0]);
    EXPECT_EQ(spawned[0]->transform()->position(), Vector3(1, 2, 3));
    pool.Despawn(spawned[0]);
    EXPECT_FALSE(spawned[0]->gameObject()->activeSelf());
}

TEST_F(MiniPoolTest, ADestroyedEntryIsReplacedWhereItStood) {
    MiniPool<GameUnit> pool;
    pool.OnInit(cell, 2, content);
    GameUnit* a = pool.Spawn();
    GameUnit* b = pool.Spawn();
    pool.Collect();
    // Leaves a dead entry at index 0. `first` fills that place with a new copy, `second` is still
    // b at index 1, and `third` has to grow the list from 2 to 3.
    Objects::DestroyImmediate(a->gameObject());

    GameUnit* first = pool.Spawn();
    GameUnit* second = pool.Spawn();
    GameUnit* third = pool.Spawn();
    EXPECT_EQ(second, b);
    EXPECT_NE(first, b);
    EXPECT_NE(third, first);
    EXPECT_NE(third, b);
    EXPECT_EQ(pool.listActives.size(), 3u);

    // The list and index are reset at once, while the objects themselves go later; that is why the
    // children are counted after a frame.
    pool.Release();
    EXPECT_TRUE(pool.listActives.empty());
    EXPECT_EQ(pool.index, 0);
    Frame();  // deferred destroys
    EXPECT_EQ(content->childCount(), 0);
}

// ---- ParticlePool

class ParticlePoolTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        GameObject* shelf = GameObject::Create("Templates");
        shelf->SetActive(false);
        spark = GameObject::Create("Spark", shelf->transform())->AddComponent<ParticleSystem>();
    }
    ParticleSystem* spark = nullptr;
};

TEST_F(ParticlePoolTest, FirstPlayMakesTenCopiesAndABusyCopyGetsAFreshOneInItsPlace) {
    ParticlePool::Play(spark, {1, 0, 0});
    GameObject* holder = GameObject::Find("ParticlePool/VFX_Spark");
    ASSERT_NE(holder, nullptr);
    ParticlePool::Pool* pool = ParticlePool::GetPool(spark);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Size(), 10);
    EXPECT_TRUE(pool->At(0)->isPlaying());
    EXPECT_EQ(pool->At(0)->transform()->position(), Vector3(1, 0, 0));
    EXPECT_FALSE(pool->At(1)->isPlaying());

    for (int i = 1; i < 10; ++i) ParticlePool::Play(spark, {0, 0, 0});
    ParticleSystem* oldest = pool->At(0);
    ParticlePool::Play(spark, {0, 5, 0});  // wraps to the first copy, still playing
    // The new copy goes in at position 0 and pushes the oldest to 1, so the size grows from 10 to
    // 11 and the busy copy is kept, not restarted.
    EXPECT_EQ(pool->Size(), 11);
    EXPECT_NE(pool->At(0), oldest);
    EXPECT_TRUE(pool->At(0)->isPlaying());
    EXPECT_EQ(pool->At(1), oldest);

    ParticlePool::Release(spark);
    EXPECT_EQ(ParticlePool::GetPool(spark), nullptr);
}

TEST_F(ParticlePoolTest, PlayByTypeNeedsAShortcut) {
    LogCapture log;
    // Without a shortcut the type has no template, so the call logs an error. Shortcut then binds
    // the type to spark, and playing by type uses the pool that belongs to spark, as
    // GetPool(spark) shows.
    ParticlePool::Play(ParticleType::Hit_2, {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ParticleType Hit_2"));
    ParticlePool::Shortcut(ParticleType::Hit_2, spark);
    ParticlePool::Play(ParticleType::Hit_2, {});
    ASSERT_NE(ParticlePool::GetPool(spark), nullptr);
    EXPECT_TRUE(ParticlePool::GetPool(spark)->At(0)->isPlaying());
}

}  // namespace
}  // namespace foundation_test
