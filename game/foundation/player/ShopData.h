#pragma once
// The outfit catalogue: one list per category. The shop, the spin wheel and the outfit reward popup
// hold it; it has a record for every item that can be offered.
#include "game/foundation/player/BaloType.h"
#include "game/foundation/player/PetType.h"
#include "game/foundation/player/ShopItemData.h"
#include "game/foundation/player/SkinType.h"
#include "game/foundation/player/TrailType.h"

struct ShopData {
    ShopItemDatas<PetType> pets;
    ShopItemDatas<BaloType> balos;  // wings
    ShopItemDatas<TrailType> trails;
    ShopItemDatas<SkinType> skins;
};
