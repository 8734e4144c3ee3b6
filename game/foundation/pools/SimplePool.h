#pragma once
// The main pool: a process-wide service keyed by the pool type every unit carries. Each type has one
// registered template (the first one registered) and one pool; units are spawned from the pool's queue
// of despawned units and instantiated only when it runs empty. All state outlives scene changes: units
// destroyed with their scene are dropped the next time they come off a queue.
//
//     auto* coin = SimplePool::Spawn<FlyCoin>(PoolType::FlyCoin, canvasRoot);   // under a parent
//     SimplePool::Despawn(coin);                                                // back under the pool root
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/player/PoolType.h"
#include "game/foundation/pools/GameUnit.h"

class SimplePool {
public:
    SimplePool() = delete;

    static constexpr int DEFAULT_POOL_SIZE = 3;  // declared for the editor's lists; no operation reads it

    // The units of one pool type. A collecting pool also tracks the units it handed out.
    class Pool {
    public:
        Pool(GameUnit* prefab, int initialQty, vl::Transform* parent, bool collect);

        bool IsCollect() const { return m_collect; }
        // The handed-out units, destroyed ones left out (empty for a pool that does not collect).
        std::vector<GameUnit*> Active() const;
        int Count() const;  // queued plus active; meaningful for a collecting pool
        vl::Transform* Root() const { return m_sRoot.get(); }
        GameUnit* Prefab() const { return m_prefab.get(); }
        int QueuedCount() const { return static_cast<int>(m_inactive.size()); }

        // The oldest queued unit that still exists, else a new copy of the template under the pool's
        // root (at the scene's top level without one); activated. Null, with an error, when the
        // template is gone and nothing is queued.
        GameUnit* Spawn();
        GameUnit* Spawn(const vl::Vector3& position, const vl::Quaternion& rotation);
        // Deactivates and queues the unit (once, however often it is despawned); a unit spawned under a
        // caller's parent goes back under the pool's root. A collecting pool forgets it, destroyed or not.
        void Despawn(GameUnit* obj);
        // Destroys every queued unit at once; handed-out units stay.
        void Release();
        // Despawns every handed-out unit, also those deactivated elsewhere.
        void Collect();

    private:
        bool IsQueued(const GameUnit* obj) const;
        void ForgetActive(const GameUnit* obj);

        vl::Ref<vl::Transform> m_sRoot;
        bool m_collect = false;
        std::deque<vl::Ref<GameUnit>> m_inactive;  // first in, first out
        std::vector<vl::Ref<GameUnit>> m_active;   // a collecting pool's handed-out units
        vl::Ref<GameUnit> m_prefab;
    };

    // The default parent of pools made on demand: the cached root, else the scene's PoolControler
    // object, else a new object "Pool". A destroyed root is looked up again.
    static vl::Transform* Root();

    // Registers the template under its pool type (unless that type has one), makes the type's pool
    // (unless it has one), then spawns qty units and despawns them in the same order, so the queue holds
    // them in creation order. A missing template is an error "<parent name> : IS EMPTY!!!".
    static void Preload(GameUnit* prefab, int qty, vl::Transform* parent, bool collect);
    static void InitPool(GameUnit* prefab, int qty, vl::Transform* parent, bool collect);

    static bool IsHasPool(const GameUnit* obj);
    static Pool* GetPool(const GameUnit* obj);  // null when its type has no pool
    static Pool* GetPool(PoolType type);

    // The registered template of the type; null with an error log when none is registered.
    static GameUnit* GetPrefabByType(PoolType poolType);
    static void RegisterPrefab(PoolType type, GameUnit* prefab);  // kept only when the type has none
    static bool HasPrefab(PoolType type);                         // registered and not destroyed

    // A unit of the template's pool type. The first spawn of a type without a pool makes one: a
    // sub-root named after the template under Root(), a collecting pool and one preloaded unit.
    static GameUnit* Spawn(GameUnit* prefab);
    static GameUnit* Spawn(GameUnit* prefab, const vl::Vector3& position, const vl::Quaternion& rotation);

    // Typed spawns: the unit as T. The pool-type forms look the template up first (an unregistered
    // type spawns nothing); the parent forms put the unit under `parent` at the given local pose (the
    // template's own without one) and scale 1, until it is despawned. A unit that is not a T goes back
    // to its pool and gives null, with an error.
    template <class T>
    static T* Spawn(GameUnit* prefab) {
        return As<T>(Spawn(prefab));
    }
    template <class T>
    static T* Spawn(PoolType poolType) {
        GameUnit* prefab = GetPrefabByType(poolType);
        return prefab ? Spawn<T>(prefab) : nullptr;
    }
    template <class T>
    static T* Spawn(GameUnit* prefab, const vl::Vector3& position, const vl::Quaternion& rotation) {
        return As<T>(Spawn(prefab, position, rotation));
    }
    template <class T>
    static T* Spawn(PoolType poolType, const vl::Vector3& position, const vl::Quaternion& rotation) {
        GameUnit* prefab = GetPrefabByType(poolType);
        return prefab ? Spawn<T>(prefab, position, rotation) : nullptr;
    }
    template <class T>
    static T* Spawn(GameUnit* prefab, const vl::Vector3& localPoint, const vl::Quaternion& localRot,
                    vl::Transform* parent) {
        return As<T>(SpawnUnder(prefab, localPoint, localRot, parent));
    }
    template <class T>
    static T* Spawn(PoolType poolType, const vl::Vector3& localPoint, const vl::Quaternion& localRot,
                    vl::Transform* parent) {
        GameUnit* prefab = GetPrefabByType(poolType);
        return prefab ? Spawn<T>(prefab, localPoint, localRot, parent) : nullptr;
    }
    template <class T>
    static T* Spawn(GameUnit* prefab, vl::Transform* parent) {
        if (!vl::IsAlive(prefab)) return As<T>(Spawn(prefab));  // reports the empty template
        return Spawn<T>(prefab, prefab->TF()->localPosition(), prefab->TF()->localRotation(), parent);
    }
    template <class T>
    static T* Spawn(PoolType poolType, vl::Transform* parent) {
        GameUnit* prefab = GetPrefabByType(poolType);
        return prefab ? Spawn<T>(prefab, parent) : nullptr;
    }

    // Returns a unit to its pool; ignored for a unit whose object is already inactive. A unit whose type
    // has no pool is destroyed.
    static void Despawn(GameUnit* obj);

    static void Release(const GameUnit* obj);
    static void Release(PoolType poolType);
    static void ReleaseAll();
    // For a collecting pool: despawns every unit it handed out. Other pools are left alone.
    static void Collect(const GameUnit* obj);
    static void Collect(PoolType poolType);
    static void CollectAll();

    // The handed-out units of the type's pool; empty when it has no pool or does not collect.
    static std::vector<GameUnit*> GetAllUnitIsActive(const GameUnit* obj);
    static std::vector<GameUnit*> GetAllUnitIsActive(PoolType poolType);

    // Units spawned under a caller's parent (engine instance ids), moved back when despawned.
    static bool IsMemberInParent(const GameUnit* obj);

    // Forgets every template, pool and the root (the engine's reset does it; objects are not touched).
    static void Clear();

private:
    static GameUnit* SpawnUnder(GameUnit* prefab, const vl::Vector3& localPoint,
                                const vl::Quaternion& localRot, vl::Transform* parent);
    static void ReportNotA(GameUnit* unit, const std::string& type);

    template <class T>
    static T* As(GameUnit* unit) {
        if (!unit) return nullptr;
        if (T* t = dynamic_cast<T*>(unit)) return t;
        ReportNotA(unit, vl::data::detail::TypeName(typeid(T)));
        return nullptr;
    }
};
