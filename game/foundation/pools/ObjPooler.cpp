/*
 * Keeps one queue of ready objects per tag, in a dictionary built on waking. Spawning takes from
 * the front of a queue and recycling appends to the back, so the object queued longest is reused
 * first. A handed-out object is in no queue until Recycle is called for it. When a queue runs dry,
 * the template is looked up again by tag and copied.
 */
#include "game/foundation/pools/ObjPooler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/foundation/pools/PoolTemplates.h"

VL_COMPONENT(ObjPooler, fields.Add("Holder", &ObjPooler::Holder).Add("pools", &ObjPooler::pools));

void ObjPooler::Awake() {
    ObjPooler* current = instance.get();
    // A destroyed earlier instance does not count, so a later pooler can take over.
    if (vl::IsAlive(current) && current != this) {
        vl::Objects::Destroy(gameObject());
        return;  // a second pooler builds nothing
    }
    instance = this;
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const Pool& pool = pools[i];
        PoolObj* prefab = PoolTemplates::Of<PoolObj>(pool.prefabPoolObj, "ObjPooler");
        if (!prefab) {
            if (!pool.prefabPoolObj) vl::LogErrorFormat(this, "ObjPooler: pool {} has no template.", i);
            continue;
        }
        const std::string& tag = prefab->Tag();
        if (poolDictionary.count(tag) > 0) {
            vl::LogErrorFormat(this, "ObjPooler: pool {} repeats the tag \"{}\"; it is left out.", i, tag);
            continue;
        }
        // The queue is stored only once it is filled: each copy deactivated here finds no queue for its
        // tag yet, and reaches the queue through this step alone.
        std::deque<vl::Ref<vl::GameObject>> queue;
        for (std::int32_t n = 0; n < pool.size; ++n) {
            vl::GameObject* copy = MakeCopy(prefab);
            // A failed copy ends the filling early; what was made so far is still stored.
            if (!copy) break;
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
        for (const vl::Ref<PoolObj>& placed : pool.gameObjectsInScene) {
            PoolObj* obj = placed.get();
            // Placed objects join behind the copies: a size of 2 and one placed object give a
            // queue of three, the placed one last. An object listed twice joins once.
            if (obj && !IsQueued(queue, obj->gameObject())) queue.emplace_back(obj->gameObject());
        }
        // Stored even when empty: with size 0 the tag is still known, and SpawnFromPool makes
        // objects on demand.
        poolDictionary[tag] = std::move(queue);
    }
}

vl::GameObject* ObjPooler::MakeCopy(const PoolObj* prefab) {
    vl::Transform* parent = Holder ? Holder->transform() : nullptr;
    return vl::Instantiate(prefab->gameObject(), parent);
}

bool ObjPooler::IsQueued(const std::deque<vl::Ref<vl::GameObject>>& queue, const vl::GameObject* obj) const {
    return std::any_of(queue.begin(), queue.end(), [obj](const auto& q) { return q.get() == obj; });
}

vl::GameObject* ObjPooler::SpawnFromPool(const std::string& tag, const vl::Vector3& position,
                                         const vl::Quaternion& rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        vl::LogWarningFormat(this, "Pool with tag {} doesn't exist.", tag);
        return nullptr;
    }
    auto& queue = it->second;
    vl::GameObject* obj = nullptr;
    while (!obj && !queue.empty()) {
        vl::GameObject* next = queue.front().get();
        queue.pop_front();
        if (vl::IsAlive(next)) obj = next;  // objects destroyed with their scene are dropped
    }
    if (!obj) {
        const PoolObj* prefab = nullptr;
        for (const Pool& pool : pools) {
            // List order matters: the first template with the tag wins, as in Awake, where a
            // repeated tag is left out.
            vl::GameObject* standIn = PoolTemplates::Object(pool.prefabPoolObj);
            const PoolObj* candidate = standIn ? standIn->GetComponent<PoolObj>() : nullptr;
            if (candidate && candidate->Tag() == tag) {
                prefab = candidate;
                break;
            }
        }
        if (!prefab) {
            vl::LogWarningFormat(this, "No prefab found for tag {}", tag);
            return nullptr;
        }
        vl::LogFormat(this, "Pool '{}' is empty. Instantiating new object.", tag);
        // The copy is not queued here; it enters the queue when it is recycled, so the pool grows
        // by one.
        obj = MakeCopy(prefab);
        if (!obj) return nullptr;
    }
    obj->SetActive(true);
    obj->transform()->SetPositionAndRotation(position, rotation);
    return obj;
}

void ObjPooler::Recycle(vl::GameObject* obj, const std::string& tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        vl::LogWarningFormat(this, "Recycle with tag {} doesn't exist.", tag);
        return;
    }
    if (vl::IsAlive(obj) && !IsQueued(it->second, obj)) it->second.emplace_back(obj);
}
