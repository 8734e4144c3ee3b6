#pragma once
// The scene's pooler of plain objects by tag (the rolling traps come from it). The first pooler that
// wakes is the instance; its queues are filled when it is created, and each object returns to its queue
// by being deactivated (its PoolObj does it). Objects are never queued twice.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/pools/PoolObj.h"

class ObjPooler : public vl::Component {
public:
    struct Pool {
        vl::TemplateRef prefabPoolObj;                     // its root carries the PoolObj naming the tag
        std::vector<vl::Ref<PoolObj>> gameObjectsInScene;  // already placed, queued as they are
        std::int32_t size = 0;                             // copies made when the pooler is created
    };

    // The first pooler that woke up (empty once it is destroyed).
    inline static vl::Ref<ObjPooler> instance;

    vl::Ref<vl::GameObject> Holder;  // editor-set: parent of the copies (top level without one)
    std::vector<Pool> pools;         // editor-set; tags must be distinct
    std::map<std::string, std::deque<vl::Ref<vl::GameObject>>> poolDictionary;  // available objects

    void Awake() override;

    // The next object of the tag, activated and placed; a new copy when the queue is empty. Null, with a
    // warning, for an unknown tag or when no pool's template carries the tag.
    vl::GameObject* SpawnFromPool(const std::string& tag, const vl::Vector3& position,
                                  const vl::Quaternion& rotation);
    // Puts the object back on its tag's queue (once); an unknown tag is a warning.
    void Recycle(vl::GameObject* obj, const std::string& tag);

private:
    bool IsQueued(const std::deque<vl::Ref<vl::GameObject>>& queue, const vl::GameObject* obj) const;
    vl::GameObject* MakeCopy(const PoolObj* prefab);
};

VL_STRUCT(ObjPooler::Pool, fields.Add("prefabPoolObj", &ObjPooler::Pool::prefabPoolObj)
                               .Add("gameObjectsInScene", &ObjPooler::Pool::gameObjectsInScene)
                               .Add("size", &ObjPooler::Pool::size));
