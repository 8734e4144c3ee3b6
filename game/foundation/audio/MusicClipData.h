#pragma once
// The game's music tracks: each value is its clip's place in the audio service's `musicClips`.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class MusicClipData : std::int32_t {
    CoolandRock = 0,
    MetalLoop = 1,
    RockandPlay = 2,
};
VL_GAME_ENUM(MusicClipData, CoolandRock, MetalLoop, RockandPlay);
