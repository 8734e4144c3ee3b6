#pragma once
// The service layer's stored switches and counters: ad pacing, first open, settings, rating state, the
// played flag. Every operation is one read or one write of the key-value store; none flushes it.
#include <cstdint>

namespace MainGame::Services::Interfaces {

class IPreferenceService {
public:
    virtual ~IPreferenceService() = default;

    virtual bool IsFirstOpen() = 0;  // "is_first_open", true until UpdateFirstOpen
    virtual void UpdateFirstOpen() = 0;
    virtual std::int64_t GetLastTimeShowInters() = 0;  // "last_time_inters", Unix seconds
    virtual void SetLastTimeShowInters(std::int64_t time) = 0;
    virtual void IncreaseInterShow() = 0;  // "count_inters" + 1
    virtual std::int32_t GetCountInterShow() = 0;
    virtual std::int32_t GetLastGameFPS() = 0;  // "last_fps", 60 when never set
    virtual void SetLastGameFPS(std::int32_t fps) = 0;
    virtual bool IsEnableSound() = 0;  // "setting_sound"
    virtual void SetEnableSound(bool on) = 0;
    virtual bool IsEnableMMusic() = 0;  // "setting_music"
    virtual void SetEnableMMusic(bool on) = 0;
    virtual bool IsEnableVibrate() = 0;  // "setting_vibrate"
    virtual void SetEnableVibrate(bool on) = 0;
    virtual void SetNeverShowRate(bool on) = 0;  // "never_show_rate"
    virtual bool IsNeverShowRate() = 0;
    virtual void SetShownNativeRate(bool on) = 0;  // "shown_rate"
    virtual bool IsShownNativeRate() = 0;
    virtual void SetLastTimeShowRate(std::int64_t time) = 0;  // "last_time_show_rate"
    virtual std::int64_t GetLastTimeShowRate() = 0;
    virtual bool IsPlayedGame() = 0;  // "played_game"
    virtual void SetPlayedGame(bool on) = 0;
};

}  // namespace MainGame::Services::Interfaces
