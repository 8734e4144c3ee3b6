#pragma once
// LevelSelectUISO: one map entry of the level select, a record under Data/Levels/. `displayName` is the
// map's name on its entry and the key of its reward unlock; `indexScene` is the map's build index, which
// the entry adds to the game manager's next-map list.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace MainGame::UI {

struct LevelSelectUISO {
    std::string name;            // the record's own name, used in the entry object's name
    std::int32_t indexRoot = 0;  // the map's start panel on the select screen
    std::string displayName;
    std::int32_t indexScene = 0;  // build index
    std::shared_ptr<const vl::Sprite> img;
    std::shared_ptr<const vl::Sprite> background;
    vl::Color color = vl::Color::white;  // the background's colour
    bool isSpecial = false;              // takes no place in the map order; always open
    bool isReward = false;               // a locked entry opens for a rewarded ad
    bool isCommingSoon = false;          // a locked placeholder
};

}  // namespace MainGame::UI
