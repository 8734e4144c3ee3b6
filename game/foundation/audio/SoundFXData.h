#pragma once
// The game's sound effects: each value is its clip's place in the audio service's `soundClips`.
#include <cstdint>

#include "game/foundation/tools/EnumMembers.h"

enum class SoundFXData : std::int32_t {
    CheckPoint = 0,
    ClickUI = 1,
    Dead = 2,
    Jump = 3,
    Revive = 4,
    SpendCoin = 5,
    SpinReward = 6,
    SpinWheel = 7,
    WinGame = 8,
};
VL_GAME_ENUM(SoundFXData, CheckPoint, ClickUI, Dead, Jump, Revive, SpendCoin, SpinReward, SpinWheel, WinGame);
