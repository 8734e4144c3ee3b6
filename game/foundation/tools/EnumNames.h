#pragma once
// Names and values of the game's data enumerations (declared with VL_GAME_ENUM): an outfit item's
// member name is its stored state key and the text of its log lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"

namespace MainGame {

// The enumeration's own name ("PetType").
template <class E>
const std::string& EnumTypeName() {
    return VlEnumInfo(static_cast<E*>(nullptr)).name;
}

// The member's name ("get_pet7"); a value that no member has reads as its decimal number ("0" for a
// skin), as the store may hold a number that the enumeration no longer names.
template <class E>
std::string EnumName(E value) {
    const std::int64_t v = static_cast<std::int64_t>(value);
    if (const char* name = VlEnumInfo(static_cast<E*>(nullptr)).NameOf(v)) return name;
    return std::to_string(v);
}

// Every distinct value of the enumeration, in ascending order.
template <class E>
const std::vector<E>& EnumValues() {
    static const std::vector<E> values = [] {
        std::vector<std::int64_t> raw;
        for (const auto& member : VlEnumInfo(static_cast<E*>(nullptr)).members) raw.push_back(member.second);
        std::sort(raw.begin(), raw.end());
        raw.erase(std::unique(raw.begin(), raw.end()), raw.end());
        std::vector<E> out;
        out.reserve(raw.size());
        for (std::int64_t v : raw) out.push_back(static_cast<E>(v));
        return out;
    }();
    return values;
}

}  // namespace MainGame
