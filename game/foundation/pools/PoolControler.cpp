/*
 * Turns the entries of a pool database into SimplePool pools on waking, and later serves spawns by
 * pool type by resolving the type to a template and asking SimplePool for a unit. The controller
 * keeps no units itself; without a database it preloads nothing and each spawn ends in a warning.
 */
#include "game/foundation/pools/PoolControler.h"

#include "engine/core/Log.h"
#include "game/foundation/pools/PoolTemplates.h"
#include "game/foundation/pools/SimplePool.h"
#include "game/foundation/tools/EnumNames.h"

VL_COMPONENT(PoolControler, fields.Add("poolDatabase", &PoolControler::poolDatabase)
                                .Add("Pool", &PoolControler::Pool)
                                .Add("Particle", &PoolControler::Particle));

void PoolControler::Awake() {
    if (!poolDatabase) return;
    for (const PoolDatabaseSO::PoolElement& element : poolDatabase->poolElements) {
        if (!element.prefab) continue;
        GameUnit* prefab = PoolTemplates::Of<GameUnit>(element.prefab, "PoolControler");
        if (prefab) SimplePool::Preload(prefab, element.preloadAmount, nullptr, false);
    }
}

GameUnit* PoolControler::Spawn(PoolType type, const vl::Vector3& position, const vl::Quaternion& rotation) {
    GameUnit* prefab = GetPrefabByType(type);
    if (!prefab) {
        vl::LogWarningFormat("[PoolController] Prefab for type {} not found!", MainGame::EnumName(type));
        return nullptr;
    }
    return SimplePool::Spawn(prefab, position, rotation);
}

GameUnit* PoolControler::GetPrefabByType(PoolType type) const {
    if (!poolDatabase) return nullptr;
    for (const PoolDatabaseSO::PoolElement& element : poolDatabase->poolElements) {
        if (element.type != type) continue;
        // The first element of the type decides: if its template is empty the answer is null, and
        // later elements of that type are not tried.
        return element.prefab ? PoolTemplates::Of<GameUnit>(element.prefab, "PoolControler") : nullptr;
    }
    return nullptr;
}
