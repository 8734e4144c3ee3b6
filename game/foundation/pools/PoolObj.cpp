#include "game/foundation/pools/PoolObj.h"

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/pools/ObjPooler.h"

VL_COMPONENT(PoolObj, fields.Add("m_tag", &PoolObj::m_tag));

void PoolObj::OnDisable() {
    // Only a deactivation returns the object: not disabling this component, not destroying the object.
    vl::GameObject* go = gameObject();
    if (go->activeInHierarchy() || IsDestroying() || go->IsDestroying()) return;
    RecycleObj(go, m_tag);
}

void PoolObj::RecycleObj(vl::GameObject* obj, const std::string& tag) {
    ObjPooler* pooler = ObjPooler::instance.get();
    if (vl::IsAlive(pooler)) pooler->Recycle(obj, tag);
}
