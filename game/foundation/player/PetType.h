/*
 * Gives each pet one number that serves both as its pool key and as the value stored for the
 * equipped pet. The member names matter as well, because ownership is stored under them.
 */
#pragma once
// The pets that hover beside a character; the numbers are their pool keys. Pet_None (0) is the empty slot.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class PetType : std::int32_t {
    Pet_None = 0,
    // The pets run without a gap, so pet n has the number 38 + n: get_pet5 is 43 and get_pet32 is
    // 70.
    get_pet1 = 39,
    get_pet2 = 40,
    get_pet3 = 41,
    get_pet4 = 42,
    get_pet5 = 43,
    get_pet6 = 44,
    get_pet7 = 45,
    get_pet8 = 46,
    get_pet9 = 47,
    get_pet10 = 48,
    get_pet11 = 49,
    get_pet12 = 50,
    get_pet13 = 51,
    get_pet14 = 52,
    get_pet15 = 53,
    get_pet16 = 54,
    get_pet17 = 55,
    get_pet18 = 56,
    get_pet19 = 57,
    get_pet20 = 58,
    get_pet21 = 59,
    get_pet22 = 60,
    get_pet23 = 61,
    get_pet24 = 62,
    get_pet25 = 63,
    get_pet26 = 64,
    get_pet27 = 65,
    get_pet28 = 66,
    get_pet29 = 67,
    get_pet30 = 68,
    get_pet31 = 69,
    get_pet32 = 70,
};

// Repeats the member list by name, so a pet added above has to be added here too.
VL_GAME_ENUM(PetType, Pet_None, get_pet1, get_pet2, get_pet3, get_pet4, get_pet5, get_pet6, get_pet7,
             get_pet8, get_pet9, get_pet10, get_pet11, get_pet12, get_pet13, get_pet14, get_pet15, get_pet16,
             get_pet17, get_pet18, get_pet19, get_pet20, get_pet21, get_pet22, get_pet23, get_pet24,
             get_pet25, get_pet26, get_pet27, get_pet28, get_pet29, get_pet30, get_pet31, get_pet32);
