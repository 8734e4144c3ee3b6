/*
 * Gives game code a single object for both its own progress values and the service layer's
 * switches, since the interface it implements extends the service's. Callers take one from
 * Instance() and hold it as that interface; different instances agree because the values live in
 * the store.
 */
#pragma once
// Typed access to the game's keys of the key-value store. Stateless: Instance() hands out a new facade
// each time. The service-layer operations go to a PreferenceService taken for each call. No setter
// flushes the store.
#include <cstdint>
#include <memory>
#include <string>

#include "game/foundation/prefs/IGamePreference.h"

namespace MainGame::Scripts::GameService::Preference {

class GamePreference final : public IGamePreference {
public:
    // The result can be kept or dropped after one call, as it carries no state of its own.
    static std::shared_ptr<IGamePreference> Instance();

    // The service layer's preferences.
    bool IsFirstOpen() override;
    // One way: no operation here makes the first-open flag true again.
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

    // The game's own.
    void SetCheckPointLast(const std::string& scene, std::int32_t index) override;
    std::int32_t GetCheckPointLast(const std::string& scene) override;
    void SetCash(std::int32_t cash) override;
    std::int32_t GetCash() override;
    void SetLevel(std::int32_t level) override;
    std::int32_t GetLevel() override;
    void SetFirstOpenLevel(std::int32_t value) override;
    std::int32_t GetFirstOpenLevel() override;
    // The percentage is part of the key, so a time is found again only with the same scene and
    // percentage it was stored under.
    void SetTime(float time, const std::string& scene, std::int32_t percent) override;
    float GetTime(const std::string& scene, std::int32_t percent) override;
    void ClearTime(const std::string& scene) override;
    void SetVolumeSound(const std::string& name, float volume) override;
    float GetVolumeSound(const std::string& name) override;
    void SetCameraSens(float value) override;
    float GetCameraSens() override;
    void SetCameraZoom(float value) override;
    float GetCameraZoom() override;
    bool GetUnlockMap(const std::string& name) override;
    // Unlocks only; no call here locks a map again, and repeating it writes the same value.
    void SetUnlockMap(const std::string& name) override;
};

}  // namespace MainGame::Scripts::GameService::Preference
