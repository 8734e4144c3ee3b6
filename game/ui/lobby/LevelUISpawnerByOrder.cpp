/*
 * Turns a string of map ids into the entries of the level select. It empties the container, parses
 * the ids, looks them up in `objects` and instantiates the template for those that have data. An
 * id that is skipped uses up no place, so the places of ordinary entries run from 0 without gaps,
 * and their build indexes reach the game manager in the same sequence.
 */
#include "game/ui/lobby/LevelUISpawnerByOrder.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/text/Format.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/flow/MapOrder.h"
#include "game/ui/lobby/LevelUISpawned.h"

namespace MainGame::UI {

VL_COMPONENT(LevelUISpawnerByOrder, fields.Add("objects", &LevelUISpawnerByOrder::objects)
                                        .Add("orderString", &LevelUISpawnerByOrder::orderString)
                                        .Add("parent", &LevelUISpawnerByOrder::parent)
                                        .Add("entryTemplate", &LevelUISpawnerByOrder::entryTemplate));

using Controllers::MapOrder;
using Controllers::Interfaces::IGameManager;

void LevelUISpawnerByOrder::SpawnByOrder() {
    vl::Transform* container = parent.get();
    if (container) {
        // Runs from the last child to the first: immediate destruction shortens the list, and the
        // lower indexes still to come stay valid.
        for (int i = container->childCount() - 1; i >= 0; --i)
            vl::Objects::DestroyImmediate(container->GetChild(i)->gameObject());
    }

    std::vector<std::int32_t> ids = MapOrder::Parse(orderString);
    if (ids.empty()) {
        vl::LogWarningFormat("LevelUISpawnerByOrder: no map id in the order \"{}\"; using \"{}\"",
                             orderString, kDefaultOrder);
        orderString = kDefaultOrder;
        ids = MapOrder::Parse(orderString);
    }

    std::map<std::int32_t, const ObjWithId*> byId;
    // emplace keeps the first entry when two share an id. The pointers refer into `objects`, which
    // must not change until the loop below is done.
    for (const ObjWithId& entry : objects) byId.emplace(entry.id, &entry);

    IGameManager* game = IGameManager::Instance.get();
    if (!game) vl::LogErrorFormat("LevelUISpawnerByOrder: no game manager; the next-map list stays as it is");

    int c = 0;
    for (const std::int32_t id : ids) {
        const auto found = byId.find(id);
        if (found == byId.end() || !found->second->data) {
            vl::LogWarningFormat("LevelUISpawnerByOrder: no entry with data for the id {}; skipped", id);
            continue;
        }
        if (!entryTemplate) {
            vl::LogErrorFormat("LevelUISpawnerByOrder: no entry template; the id {} gets no entry", id);
            continue;
        }
        const std::shared_ptr<const LevelSelectUISO>& data = found->second->data;
        vl::GameObject* entry = vl::Instantiate(entryTemplate, container);
        if (!entry) continue;
        // For a special entry the Order number is the place the next ordinary entry will take,
        // since c has not moved on.
        entry->set_name(vl::Format("{0}_Order{1}_ID{2}", data->name, c, id));
        LevelUISpawned* spawned = entry->GetComponent<LevelUISpawned>();
        if (!spawned) spawned = entry->AddComponent<LevelUISpawned>();
        std::int32_t orderIndex = -1;
        // Init has to come before the entry's own Start, which reports an error when it finds no
        // data. Special entries get -1 and leave c alone: an ordinary, a special and another
        // ordinary map get the places 0, -1 and 1.
        if (data->isSpecial) {
            spawned->Init(-1, gameObject(), data);
        } else {
            orderIndex = c;
            spawned->Init(c, gameObject(), data);
            if (game) game->AddListMap(data->indexScene);
            ++c;
        }
        vl::LogFormat("Spawned {} (ID={}) with OrderIndex={}, Special={}", entry->name(), id, orderIndex,
                      data->isSpecial ? "True" : "False");
    }
    vl::Log("Spawn xong theo order: " + orderString);
}

}  // namespace MainGame::UI
