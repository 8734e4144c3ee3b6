#pragma once
// RewardInGame: the fallback reward of a checkpoint, coins or one spin ticket, flown from this object.
#include <cstdint>

#include "engine/core/Component.h"

class RewardInGame : public vl::Component {
public:
    std::int32_t value = 1;  // coins added by AddCash

    void AddTicket();
    void AddCash();
};
