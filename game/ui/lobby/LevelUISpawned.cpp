/*
 * Stores what the spawner hands to a new entry. LevelUISpawnerByOrder calls Init right after
 * creating the entry, and MapSelected later reads the data back to fill its widgets.
 */
#include "game/ui/lobby/LevelUISpawned.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace MainGame::UI {

VL_COMPONENT(LevelUISpawned, fields.Add("orderIndex", &LevelUISpawned::orderIndex)
                                 .Add("objSpawner", &LevelUISpawned::objSpawner)
                                 .Add("levelSelectUiso", &LevelUISpawned::levelSelectUiso));

void LevelUISpawned::Init(std::int32_t newId, vl::GameObject* spawner,
                          std::shared_ptr<const LevelSelectUISO> data) {
    orderIndex = newId;
    objSpawner = spawner;
    levelSelectUiso = std::move(data);
}

}  // namespace MainGame::UI
