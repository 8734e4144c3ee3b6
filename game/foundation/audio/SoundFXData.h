#pragma once
// The game's sound effects: each value is its clip's place in the audio service's `soundClips`.
#include <cstdint>

#include "engine/data/ComponentRegistry.h"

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
VL_ENUM(SoundFXData, {"CheckPoint", SoundFXData::CheckPoint}, {"ClickUI", SoundFXData::ClickUI},
        {"Dead", SoundFXData::Dead}, {"Jump", SoundFXData::Jump}, {"Revive", SoundFXData::Revive},
        {"SpendCoin", SoundFXData::SpendCoin}, {"SpinReward", SoundFXData::SpinReward},
        {"SpinWheel", SoundFXData::SpinWheel}, {"WinGame", SoundFXData::WinGame});
