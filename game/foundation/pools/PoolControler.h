#pragma once
// The scene's pool set-up: when it is created it preloads SimplePool from its pool database, in list
// order. Those pools do not collect and have no parent, so their units sit at the scene's top level.
// Its object is also the default root of pools made on demand (SimplePool::Root).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/player/PoolType.h"
#include "game/foundation/pools/GameUnit.h"
#include "game/foundation/pools/ParticlePool.h"
#include "game/foundation/pools/PoolDatabaseSO.h"

// Editor lists of the controller that no operation reads.
struct PoolAmount {
    PoolAmount() = default;
    PoolAmount(vl::Transform* root_, vl::TemplateRef prefab_, std::int32_t amount_, bool collect_)
        : root(root_), prefab(std::move(prefab_)), amount(amount_), collect(collect_) {}

    vl::Ref<vl::Transform> root;
    vl::TemplateRef prefab;  // a GameUnit template
    std::int32_t amount = 0;
    bool collect = false;
};

struct ParticleAmount {
    vl::Ref<vl::Transform> root;
    ParticleType particleType = ParticleType::Hit_1;
    vl::TemplateRef prefab;  // a particle system template
    std::int32_t amount = 0;
};

VL_STRUCT(PoolAmount, fields.Add("root", &PoolAmount::root)
                          .Add("prefab", &PoolAmount::prefab)
                          .Add("amount", &PoolAmount::amount)
                          .Add("collect", &PoolAmount::collect));
VL_STRUCT(ParticleAmount, fields.Add("root", &ParticleAmount::root)
                              .Add("particleType", &ParticleAmount::particleType)
                              .Add("prefab", &ParticleAmount::prefab)
                              .Add("amount", &ParticleAmount::amount));

class PoolControler : public vl::Component {
public:
    std::shared_ptr<const PoolDatabaseSO> poolDatabase;  // editor-set: what to preload
    std::vector<PoolAmount> Pool;
    std::vector<ParticleAmount> Particle;

    void Awake() override;

    // A unit of the first database element of that type, placed in the world; null with a warning when
    // the database has none.
    GameUnit* Spawn(PoolType type, const vl::Vector3& position, const vl::Quaternion& rotation);
    // The template of the first database element of that type; null when there is none.
    GameUnit* GetPrefabByType(PoolType type) const;
};
