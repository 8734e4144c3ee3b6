#pragma once
// The hat shop's first-run defaults as a record. The shop reads its stored keys, not this record; the
// defaults of those keys are the same values.
#include <cstdint>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/ui/hats/HatID.h"

struct PlayerData {
    std::int32_t gold = 500;
    std::vector<HatID> ownedHats{HatID::CowboyHat};
    HatID currentHat = HatID::CowboyHat;
};
