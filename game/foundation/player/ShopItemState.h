#pragma once
// The ownership state that the player data stores for every outfit item under the item's member name.
// Its own type, so the shop's cell can take the name ShopItem and expose this as ShopItem::State.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

// The stored codes. Only Buy, Bought and Equipped are ever stored; a missing state reads as Buy.
enum class ShopItemState : std::int32_t {
    Buy = 0,       // not owned
    Bought = 1,    // owned
    Equipped = 2,  // owned and marked as the slot's item
    Selecting = 3,
    BuyWithADS = 4,  // not owned either
};

VL_GAME_ENUM(ShopItemState, Buy, Bought, Equipped, Selecting, BuyWithADS);
