#pragma once
// The outfit slot, as the shop's tabs, the dressing and the player data's claim-and-equip name it. The
// shop screen exposes it as ShopScreen::ShopType (`using ShopType = ::ShopType;` in its class), so the
// player data below the interface layer can name a slot without the screen.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class ShopType : std::int32_t { Pet = 0, Balo = 1, Trail = 2, Skin = 3, Weapon = 4 };

VL_GAME_ENUM(ShopType, Pet, Balo, Trail, Skin, Weapon);
