#pragma once
// One item of the shop, and the ownership states that the player data stores for every outfit item
// under the item's member name.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

class ShopItem : public vl::Component {
public:
    // The stored codes. Only Buy, Bought and Equipped are ever stored; a missing state reads as Buy.
    enum class State : std::int32_t {
        Buy = 0,       // not owned
        Bought = 1,    // owned
        Equipped = 2,  // owned and marked as the slot's item
        Selecting = 3,
        BuyWithADS = 4,  // not owned either
    };
};

VL_ENUM(ShopItem::State, {"Buy", ShopItem::State::Buy}, {"Bought", ShopItem::State::Bought},
        {"Equipped", ShopItem::State::Equipped}, {"Selecting", ShopItem::State::Selecting},
        {"BuyWithADS", ShopItem::State::BuyWithADS});
