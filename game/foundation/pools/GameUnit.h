#pragma once
// Base of every object SimplePool hands out: it names the pool it belongs to. Units of one pool type are
// interchangeable.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/foundation/player/PoolType.h"

class GameUnit : public vl::Component {
public:
    // The unit's own transform, fetched on first use.
    vl::Transform* TF() {
        if (!tf) tf = transform();
        return tf;
    }

    PoolType poolType = PoolType::None;  // editor-set: the pool this unit belongs to

protected:
    vl::Transform* tf = nullptr;  // lives as long as the unit's object
};
