#pragma once
// The trails; the numbers are their pool keys. The pool enumeration holds five more trails (117..121)
// that no item names. Trail_None (0) is the empty slot.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class TrailType : std::int32_t {
    Trail_None = 0,
    get_trail1 = 107,
    get_trail2 = 108,
    get_trail3 = 109,
    get_trail4 = 110,
    get_trail5 = 111,
    get_trail6 = 112,
    get_trail7 = 113,
    get_trail8 = 114,
    get_trail9 = 115,
    get_trail10 = 116,
};

VL_GAME_ENUM(TrailType, Trail_None, get_trail1, get_trail2, get_trail3, get_trail4, get_trail5, get_trail6,
             get_trail7, get_trail8, get_trail9, get_trail10);
