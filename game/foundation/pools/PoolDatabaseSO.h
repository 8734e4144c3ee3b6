#pragma once
// What a scene's PoolControler preloads into SimplePool: templates by pool type, in list order.
#include <cstdint>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/player/PoolType.h"

struct PoolDatabaseSO {
    struct PoolElement {
        PoolType type = PoolType::None;
        vl::TemplateRef prefab;          // its root carries the GameUnit
        std::int32_t preloadAmount = 5;  // units made when the scene starts
    };

    std::vector<PoolElement> poolElements;
};

VL_STRUCT(PoolDatabaseSO::PoolElement,
          fields.Add("type", &PoolDatabaseSO::PoolElement::type)
              .Add("prefab", &PoolDatabaseSO::PoolElement::prefab)
              .Add("preloadAmount", &PoolDatabaseSO::PoolElement::preloadAmount));
