#pragma once
// Typed access to the service layer's keys of the key-value store. Stateless: Instance() hands out a new
// facade each time; users keep one in a field.
//
// Encodings: booleans as the integers 1 and 0 (true only for a stored 1), 64-bit values as their decimal
// text. No setter flushes the store; values become durable at the next flush made elsewhere.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/foundation/prefs/IPreferenceService.h"

namespace MainGame::Services {

class PreferenceService final : public Interfaces::IPreferenceService {
public:
    static std::shared_ptr<Interfaces::IPreferenceService> Instance();

    bool IsFirstOpen() override;
    void UpdateFirstOpen() override;
    std::int64_t GetLastTimeShowInters() override;
    void SetLastTimeShowInters(std::int64_t time) override;
    void IncreaseInterShow() override;
    std::int32_t GetCountInterShow() override;
    std::int32_t GetLastGameFPS() override;
    void SetLastGameFPS(std::int32_t fps) override;
    bool IsEnableSound() override;
    void SetEnableSound(bool on) override;
    bool IsEnableMMusic() override;
    void SetEnableMMusic(bool on) override;
    bool IsEnableVibrate() override;
    void SetEnableVibrate(bool on) override;
    void SetNeverShowRate(bool on) override;
    bool IsNeverShowRate() override;
    void SetShownNativeRate(bool on) override;
    bool IsShownNativeRate() override;
    void SetLastTimeShowRate(std::int64_t time) override;
    std::int64_t GetLastTimeShowRate() override;
    bool IsPlayedGame() override;
    void SetPlayedGame(bool on) override;
};

// The stored encodings, shared with the game's own preferences.
namespace PreferenceCodec {
bool GetBool(std::string_view key, bool defaultValue);
void SetBool(std::string_view key, bool value);
// A missing key gives the default. Text that does not parse as a decimal int64, or a value of another
// type, gives the default and an error line naming the key.
std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue);
void SetInt64(std::string_view key, std::int64_t value);
}  // namespace PreferenceCodec

}  // namespace MainGame::Services
