#pragma once
// The wings (back items); the numbers are their pool keys. The pool enumeration holds five more wings
// (102..106) that no item names. WingsNone (0) is the empty slot.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class BaloType : std::int32_t {
    WingsNone = 0,
    get_wing1 = 75,
    get_wing2 = 76,
    get_wing3 = 77,
    get_wing4 = 78,
    get_wing5 = 79,
    get_wing6 = 80,
    get_wing7 = 81,
    get_wing8 = 82,
    get_wing9 = 83,
    get_wing10 = 84,
    get_wing11 = 85,
    get_wing12 = 86,
    get_wing13 = 87,
    get_wing14 = 88,
    get_wing15 = 89,
    get_wing16 = 90,
    get_wing17 = 91,
    get_wing18 = 92,
    get_wing19 = 93,
    get_wing20 = 94,
    get_wing21 = 95,
    get_wing22 = 96,
    get_wing23 = 97,
    get_wing24 = 98,
    get_wing25 = 99,
    get_wing26 = 100,
    get_wing27 = 101,
};

VL_GAME_ENUM(BaloType, WingsNone, get_wing1, get_wing2, get_wing3, get_wing4, get_wing5, get_wing6, get_wing7,
             get_wing8, get_wing9, get_wing10, get_wing11, get_wing12, get_wing13, get_wing14, get_wing15,
             get_wing16, get_wing17, get_wing18, get_wing19, get_wing20, get_wing21, get_wing22, get_wing23,
             get_wing24, get_wing25, get_wing26, get_wing27);
