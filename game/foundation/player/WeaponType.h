#pragma once
// The weapons, three families of three; the numbers are their pool keys.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class WeaponType : std::int32_t {
    W_Hammer_1 = 2,
    W_Hammer_2 = 3,
    W_Hammer_3 = 4,
    W_Candy_1 = 5,
    W_Candy_2 = 6,
    W_Candy_3 = 7,
    W_Boomerang_1 = 8,
    W_Boomerang_2 = 9,
    W_Boomerang_3 = 10,
};

VL_GAME_ENUM(WeaponType, W_Hammer_1, W_Hammer_2, W_Hammer_3, W_Candy_1, W_Candy_2, W_Candy_3, W_Boomerang_1,
             W_Boomerang_2, W_Boomerang_3);
