#pragma once
// The character skins. The numbers are the skins' pool keys (PoolType): the first 28 follow the characters
// of the pool enumeration (11..38), the last six its appended characters (124..129). There is no "none"
// skin, so 0 is no member.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class SkinType : std::int32_t {
    get_character1 = 11,
    get_character2 = 12,
    get_character3 = 13,
    get_character4 = 14,
    get_character5 = 15,
    get_character6 = 16,
    get_character7 = 17,
    get_character8 = 18,
    get_character9 = 19,
    get_character10 = 20,
    get_character11 = 21,
    get_character12 = 22,
    get_character13 = 23,
    get_character14 = 24,
    get_character15 = 25,
    get_character16 = 26,
    get_character17 = 27,
    get_character18 = 28,
    get_character19 = 29,
    get_character20 = 30,
    get_character21 = 31,
    get_character22 = 32,
    get_character23 = 33,
    get_character24 = 34,
    get_character25 = 35,
    get_character26 = 36,
    get_character27 = 37,
    get_character28 = 38,
    get_character29 = 124,
    get_character30 = 125,
    get_character31 = 126,
    get_character32 = 127,
    get_character33 = 128,
    get_character34 = 129,
};

VL_GAME_ENUM(SkinType, get_character1, get_character2, get_character3, get_character4, get_character5,
             get_character6, get_character7, get_character8, get_character9, get_character10, get_character11,
             get_character12, get_character13, get_character14, get_character15, get_character16,
             get_character17, get_character18, get_character19, get_character20, get_character21,
             get_character22, get_character23, get_character24, get_character25, get_character26,
             get_character27, get_character28, get_character29, get_character30, get_character31,
             get_character32, get_character33, get_character34);
