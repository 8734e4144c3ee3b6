#pragma once
// LevelUISpawnerByOrder: builds the level select's entries under `parent` in the order of `orderString`
// (map ids joined by ","). Each id names an entry of `objects`; every non-special entry takes the next
// place in the order and adds its map to the game manager's next-map list.
//
// An order with no readable id in it (empty, missing or malformed remote value) falls back, with a
// warning, to kDefaultOrder, so the list is never left empty and some map can always be played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/lobby/LevelSelectUISO.h"

namespace vl {
class Transform;
}

namespace MainGame::UI {

struct ObjWithId {
    std::int32_t id = 0;
    std::shared_ptr<const LevelSelectUISO> data;
};
VL_STRUCT(ObjWithId, fields.Add("id", &ObjWithId::id).Add("data", &ObjWithId::data));

class LevelUISpawnerByOrder final : public vl::Component {
public:
    static constexpr const char* kDefaultOrder = "2,3,1,4,5";

    std::vector<ObjWithId> objects;
    std::string orderString = kDefaultOrder;
    vl::Ref<vl::Transform> parent;
    vl::TemplateRef entryTemplate;  // one entry: a MapSelectedLevelIndex with its widgets

    // Destroys the old entries at once, then builds the new ones.
    void SpawnByOrder();

private:
    VL_FIELDS_ACCESS(LevelUISpawnerByOrder);
};

}  // namespace MainGame::UI
