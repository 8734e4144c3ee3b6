#pragma once
// The outfit component of a character, as the player data and the shop manager reach it: read the
// equipped outfit from the player data, wear it, and dress one slot without storing anything. The
// outfit component itself (Skin) lives with the outfits and implements this.
#include <cstdint>

#include "game/foundation/player/ShopType.h"

class ISkin {
public:
    virtual ~ISkin() = default;

    // Copies the equipped outfit from the player data; changes nothing visible.
    virtual void OnTakeClothsData() = 0;
    // Dresses every slot from the copied outfit.
    virtual void WearClothes() = 0;
    // Dresses one slot with `item`, the number of an item of that slot's enumeration.
    virtual void TryCloth(ShopType slot, std::int32_t item) = 0;
};
