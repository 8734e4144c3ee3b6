#pragma once
// LevelUISpawned: what a level-select entry knows of itself: its place among the ordered maps (-1 for a
// special entry), the spawner's object (the select screen) and its data.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/lobby/LevelSelectUISO.h"

namespace vl {
class GameObject;
}

namespace MainGame::UI {

class LevelUISpawned final : public vl::Component {
public:
    std::int32_t orderIndex = -1;
    vl::Ref<vl::GameObject> objSpawner;
    std::shared_ptr<const LevelSelectUISO> levelSelectUiso;

    void Init(std::int32_t newId, vl::GameObject* spawner, std::shared_ptr<const LevelSelectUISO> data);

private:
    VL_FIELDS_ACCESS(LevelUISpawned);
};

}  // namespace MainGame::UI
