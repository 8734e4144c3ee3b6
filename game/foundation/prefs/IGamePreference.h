#pragma once
// The game's stored values: checkpoints, cash, unlocked level, the scene-start counter, map times,
// volumes, camera settings, unlocked maps; plus every service-layer preference. Per-scene keys append
// the scene name as it is, blanks included.
#include <cstdint>
#include <string>

#include "game/foundation/prefs/IPreferenceService.h"

namespace MainGame::Scripts::GameService::Preference {

class IGamePreference : public Services::Interfaces::IPreferenceService {
public:
    virtual void SetCheckPointLast(const std::string& scene,
                                   std::int32_t index) = 0;  // "user_checkPoint_" + scene
    virtual std::int32_t GetCheckPointLast(const std::string& scene) = 0;
    virtual void SetCash(std::int32_t cash) = 0;  // "user_cash"
    virtual std::int32_t GetCash() = 0;
    virtual void SetLevel(std::int32_t level) = 0;  // "user_level"
    virtual std::int32_t GetLevel() = 0;
    virtual void SetFirstOpenLevel(std::int32_t value) = 0;  // "user_first_open_level"
    virtual std::int32_t GetFirstOpenLevel() = 0;
    // "user_time_map_" + scene + "_" + percent; seconds. Percent 100, 70, 50, 20, and -1 for the current run.
    virtual void SetTime(float time, const std::string& scene, std::int32_t percent) = 0;
    virtual float GetTime(const std::string& scene, std::int32_t percent) = 0;
    virtual void ClearTime(const std::string& scene) = 0;                    // all five to 0
    virtual void SetVolumeSound(const std::string& name, float volume) = 0;  // "user_volume_" + name, 0..1
    virtual float GetVolumeSound(const std::string& name) = 0;               // 1 when never set
    virtual void SetCameraSens(float value) = 0;                             // "user_camera_sens"
    virtual float GetCameraSens() = 0;
    virtual void SetCameraZoom(float value) = 0;  // "user_camera_zoom", 0.4 default
    virtual float GetCameraZoom() = 0;
    virtual bool GetUnlockMap(const std::string& name) = 0;  // "user_map" + name
    virtual void SetUnlockMap(const std::string& name) = 0;
};

}  // namespace MainGame::Scripts::GameService::Preference
