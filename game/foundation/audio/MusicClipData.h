#pragma once
// The game's music tracks: each value is its clip's place in the audio service's `musicClips`.
#include <cstdint>

#include "engine/data/ComponentRegistry.h"

enum class MusicClipData : std::int32_t {
    CoolandRock = 0,
    MetalLoop = 1,
    RockandPlay = 2,
};
VL_ENUM(MusicClipData, {"CoolandRock", MusicClipData::CoolandRock}, {"MetalLoop", MusicClipData::MetalLoop},
        {"RockandPlay", MusicClipData::RockandPlay});
