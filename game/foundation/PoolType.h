/*
 * Defines the pool keys, their text names and the conversion from an outfit item to its key. The
 * numbers are the contract: ToPoolType carries an item's number over without a lookup, so a number
 * changed here alone would lead items to the wrong pool. A new key therefore touches three places:
 * the enumerator, its pair in the name table and, for an outfit item, the matching item
 * enumeration.
 */
#pragma once
// The pool key of every pooled model: 130 values, 0 to 129 without gaps. The outfit item enumerations
// (SkinType, PetType, BaloType, TrailType, WeaponType) share these numbers member for member, so an
// item's value is also the key of the pool that holds its model.
#include <cstdint>
#include <type_traits>

#include "engine/data/ComponentRegistry.h"

// Each number is written out, so reordering the lines changes nothing, but a new key needs a free
// number. The next one is 130; inserting in the middle and renumbering would break the match with
// the item enumerations. The fixed 32-bit underlying type lets a PoolType hold any std::int32_t,
// even one with no enumerator.
enum class PoolType : std::int32_t {
    // None is 0, so a value-initialised PoolType is None. The W_ keys run from 2 to 10 in three
    // groups of three.
    None = 0, Bot = 1, W_Hammer_1 = 2, W_Hammer_2 = 3, W_Hammer_3 = 4, W_Candy_1 = 5, W_Candy_2 = 6, W_Candy_3 = 7,
    // The get_character keys start here and form two separate runs. In this first run, 1 to 28,
    // the key is the character number plus 10: get_character5 is 15.
    W_Boomerang_1 = 8, W_Boomerang_2 = 9, W_Boomerang_3 = 10, get_character1 = 11, get_character2 = 12,
    get_character3 = 13, get_character4 = 14, get_character5 = 15, get_character6 = 16, get_character7 = 17,
    get_character8 = 18, get_character9 = 19, get_character10 = 20, get_character11 = 21, get_character12 = 22,
    get_character13 = 23, get_character14 = 24, get_character15 = 25, get_character16 = 26, get_character17 = 27,
    get_character18 = 28, get_character19 = 29, get_character20 = 30, get_character21 = 31, get_character22 = 32,
    get_character23 = 33, get_character24 = 34, get_character25 = 35, get_character26 = 36, get_character27 = 37,
    // The first character run ends at 38 and the pets follow at once, so 39 is get_pet1 and not
    // get_character29. A pet's key is its number plus 38: get_pet10 is 48.
    get_character28 = 38, get_pet1 = 39, get_pet2 = 40, get_pet3 = 41, get_pet4 = 42, get_pet5 = 43, get_pet6 = 44,
    get_pet7 = 45, get_pet8 = 46, get_pet9 = 47, get_pet10 = 48, get_pet11 = 49, get_pet12 = 50, get_pet13 = 51,
    get_pet14 = 52, get_pet15 = 53, get_pet16 = 54, get_pet17 = 55, get_pet18 = 56, get_pet19 = 57, get_pet20 = 58,
    get_pet21 = 59, get_pet22 = 60, get_pet23 = 61, get_pet24 = 62, get_pet25 = 63, get_pet26 = 64, get_pet27 = 65,
    // The pets end at 70, and the four ACC_ keys take 71 to 74, ahead of the wings. They carry no
    // running number, so no offset rule applies to them.
    get_pet28 = 66, get_pet29 = 67, get_pet30 = 68, get_pet31 = 69, get_pet32 = 70, ACC_Book = 71, ACC_Captain = 72,
    // A wing's key is its number plus 74, from get_wing1 at 75 to get_wing32 at 106.
    ACC_Headphone = 73, ACC_Shield = 74, get_wing1 = 75, get_wing2 = 76, get_wing3 = 77, get_wing4 = 78,
    get_wing5 = 79, get_wing6 = 80, get_wing7 = 81, get_wing8 = 82, get_wing9 = 83, get_wing10 = 84,
    get_wing11 = 85, get_wing12 = 86, get_wing13 = 87, get_wing14 = 88, get_wing15 = 89, get_wing16 = 90,
    get_wing17 = 91, get_wing18 = 92, get_wing19 = 93, get_wing20 = 94, get_wing21 = 95, get_wing22 = 96,
    get_wing23 = 97, get_wing24 = 98, get_wing25 = 99, get_wing26 = 100, get_wing27 = 101, get_wing28 = 102,
    // A trail's key is its number plus 106: get_trail1 is 107 and get_trail15 is 121.
    get_wing29 = 103, get_wing30 = 104, get_wing31 = 105, get_wing32 = 106, get_trail1 = 107, get_trail2 = 108,
    get_trail3 = 109, get_trail4 = 110, get_trail5 = 111, get_trail6 = 112, get_trail7 = 113, get_trail8 = 114,
    get_trail9 = 115, get_trail10 = 116, get_trail11 = 117, get_trail12 = 118, get_trail13 = 119, get_trail14 = 120,
    // The second character run, 29 to 34, comes after FlyCoin and FlySpin, with an offset of 95
    // instead of 10: get_character29 is 124. Code that derives a key from a character number has
    // to tell the two runs apart, and a loop from get_character1 to get_character34 would also
    // pass through pets, wings and trails.
    get_trail15 = 121, FlyCoin = 122, FlySpin = 123, get_character29 = 124, get_character30 = 125,
    get_character31 = 126, get_character32 = 127, get_character33 = 128, get_character34 = 129,
};

// Pairs each of the 130 enumerators with its own spelling, in the order of the enumeration. The
// strings are separate literals, so renaming an enumerator does not rename its text.
VL_ENUM(PoolType,
        {"None", PoolType::None}, {"Bot", PoolType::Bot}, {"W_Hammer_1", PoolType::W_Hammer_1},
        {"W_Hammer_2", PoolType::W_Hammer_2}, {"W_Hammer_3", PoolType::W_Hammer_3},
        {"W_Candy_1", PoolType::W_Candy_1}, {"W_Candy_2", PoolType::W_Candy_2}, {"W_Candy_3", PoolType::W_Candy_3},
        {"W_Boomerang_1", PoolType::W_Boomerang_1}, {"W_Boomerang_2", PoolType::W_Boomerang_2},
        {"W_Boomerang_3", PoolType::W_Boomerang_3}, {"get_character1", PoolType::get_character1},
        {"get_character2", PoolType::get_character2}, {"get_character3", PoolType::get_character3},
        {"get_character4", PoolType::get_character4}, {"get_character5", PoolType::get_character5},
        {"get_character6", PoolType::get_character6}, {"get_character7", PoolType::get_character7},
        {"get_character8", PoolType::get_character8}, {"get_character9", PoolType::get_character9},
        {"get_character10", PoolType::get_character10}, {"get_character11", PoolType::get_character11},
        {"get_character12", PoolType::get_character12}, {"get_character13", PoolType::get_character13},
        {"get_character14", PoolType::get_character14}, {"get_character15", PoolType::get_character15},
        {"get_character16", PoolType::get_character16}, {"get_character17", PoolType::get_character17},
        {"get_character18", PoolType::get_character18}, {"get_character19", PoolType::get_character19},
        {"get_character20", PoolType::get_character20}, {"get_character21", PoolType::get_character21},
        {"get_character22", PoolType::get_character22}, {"get_character23", PoolType::get_character23},
        {"get_character24", PoolType::get_character24}, {"get_character25", PoolType::get_character25},
        {"get_character26", PoolType::get_character26}, {"get_character27", PoolType::get_character27},
        {"get_character28", PoolType::get_character28}, {"get_pet1", PoolType::get_pet1},
        {"get_pet2", PoolType::get_pet2}, {"get_pet3", PoolType::get_pet3}, {"get_pet4", PoolType::get_pet4},
        {"get_pet5", PoolType::get_pet5}, {"get_pet6", PoolType::get_pet6}, {"get_pet7", PoolType::get_pet7},
        {"get_pet8", PoolType::get_pet8}, {"get_pet9", PoolType::get_pet9}, {"get_pet10", PoolType::get_pet10},
        {"get_pet11", PoolType::get_pet11}, {"get_pet12", PoolType::get_pet12}, {"get_pet13", PoolType::get_pet13},
        {"get_pet14", PoolType::get_pet14}, {"get_pet15", PoolType::get_pet15}, {"get_pet16", PoolType::get_pet16},
        {"get_pet17", PoolType::get_pet17}, {"get_pet18", PoolType::get_pet18}, {"get_pet19", PoolType::get_pet19},
        {"get_pet20", PoolType::get_pet20}, {"get_pet21", PoolType::get_pet21}, {"get_pet22", PoolType::get_pet22},
        {"get_pet23", PoolType::get_pet23}, {"get_pet24", PoolType::get_pet24}, {"get_pet25", PoolType::get_pet25},
        {"get_pet26", PoolType::get_pet26}, {"get_pet27", PoolType::get_pet27}, {"get_pet28", PoolType::get_pet28},
        {"get_pet29", PoolType::get_pet29}, {"get_pet30", PoolType::get_pet30}, {"get_pet31", PoolType::get_pet31},
        {"get_pet32", PoolType::get_pet32}, {"ACC_Book", PoolType::ACC_Book},
        {"ACC_Captain", PoolType::ACC_Captain}, {"ACC_Headphone", PoolType::ACC_Headphone},
        {"ACC_Shield", PoolType::ACC_Shield}, {"get_wing1", PoolType::get_wing1},
        {"get_wing2", PoolType::get_wing2}, {"get_wing3", PoolType::get_wing3}, {"get_wing4", PoolType::get_wing4},
        {"get_wing5", PoolType::get_wing5}, {"get_wing6", PoolType::get_wing6}, {"get_wing7", PoolType::get_wing7},
        {"get_wing8", PoolType::get_wing8}, {"get_wing9", PoolType::get_wing9},
        {"get_wing10", PoolType::get_wing10}, {"get_wing11", PoolType::get_wing11},
        {"get_wing12", PoolType::get_wing12}, {"get_wing13", PoolType::get_wing13},
        {"get_wing14", PoolType::get_wing14}, {"get_wing15", PoolType::get_wing15},
        {"get_wing16", PoolType::get_wing16}, {"get_wing17", PoolType::get_wing17},
        {"get_wing18", PoolType::get_wing18}, {"get_wing19", PoolType::get_wing19},
        {"get_wing20", PoolType::get_wing20}, {"get_wing21", PoolType::get_wing21},
        {"get_wing22", PoolType::get_wing22}, {"get_wing23", PoolType::get_wing23},
        {"get_wing24", PoolType::get_wing24}, {"get_wing25", PoolType::get_wing25},
        {"get_wing26", PoolType::get_wing26}, {"get_wing27", PoolType::get_wing27},
        {"get_wing28", PoolType::get_wing28}, {"get_wing29", PoolType::get_wing29},
        {"get_wing30", PoolType::get_wing30}, {"get_wing31", PoolType::get_wing31},
        {"get_wing32", PoolType::get_wing32}, {"get_trail1", PoolType::get_trail1},
        {"get_trail2", PoolType::get_trail2}, {"get_trail3", PoolType::get_trail3},
        {"get_trail4", PoolType::get_trail4}, {"get_trail5", PoolType::get_trail5},
        {"get_trail6", PoolType::get_trail6}, {"get_trail7", PoolType::get_trail7},
        {"get_trail8", PoolType::get_trail8}, {"get_trail9", PoolType::get_trail9},
        {"get_trail10", PoolType::get_trail10}, {"get_trail11", PoolType::get_trail11},
        {"get_trail12", PoolType::get_trail12}, {"get_trail13", PoolType::get_trail13},
        {"get_trail14", PoolType::get_trail14}, {"get_trail15", PoolType::get_trail15},
        {"FlyCoin", PoolType::FlyCoin}, {"FlySpin", PoolType::FlySpin},
        {"get_character29", PoolType::get_character29}, {"get_character30", PoolType::get_character30},
        {"get_character31", PoolType::get_character31}, {"get_character32", PoolType::get_character32},
        {"get_character33", PoolType::get_character33}, {"get_character34", PoolType::get_character34});

// An outfit item's pool key: the item's number, unchanged.
template <class Item>
    requires std::is_enum_v<Item>
constexpr PoolType ToPoolType(Item item) {
    // Goes through std::int32_t, and the number is not checked: an item of value 39 becomes
    // get_pet1, while 130 would give a PoolType that matches no enumerator. The constraint on Item
    // keeps plain integers out, so a raw number can't be passed by mistake, but it accepts any
    // enumeration, including ones that don't share these numbers.
    return static_cast<PoolType>(static_cast<std::int32_t>(item));
}
