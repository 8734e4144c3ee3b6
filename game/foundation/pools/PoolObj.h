#pragma once
// Carried by every object ObjPooler hands out: when its object is deactivated it goes back on the queue
// of its tag.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PoolObj : public vl::Component {
public:
    const std::string& Tag() const { return m_tag; }

    void OnDisable() override;
    // Hands the object back to the scene's pooler; nothing happens while no pooler is live.
    void RecycleObj(vl::GameObject* obj, const std::string& tag);

    std::string m_tag;  // editor-set: the queue it belongs to
};
