#pragma once
// The hats of the hat shop. The shop stores them by member name ("CowboyHat").
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/foundation/tools/EnumMembers.h"

enum class HatID : std::int32_t { CowboyHat = 0, WizardHat = 1, VikingHelmet = 2 };

VL_GAME_ENUM(HatID, CowboyHat, WizardHat, VikingHelmet);

// The member of that exact name; none for any other text.
inline std::optional<HatID> ParseHatID(std::string_view name) {
    for (const auto& member : VlEnumInfo(static_cast<HatID*>(nullptr)).members) {
        if (member.first == name) return static_cast<HatID>(member.second);
    }
    return std::nullopt;
}
