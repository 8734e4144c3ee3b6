#pragma once
// RemoteConfigSetting: the built-in defaults of every remote key, a configuration record loaded by name
// ("RemoteConfigSetting", assets/RemoteConfigSetting.json). The initial values below are what the game
// pushes when the record is missing or broken.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/RemoteConfig.h"

namespace MainGame::Services::Analytics {

// An extra key of the game, pushed as text.
struct Field {
    std::string key;
    std::string value;
};

VL_STRUCT(Field, fields.Add("key", &Field::key).Add("value", &Field::value));

struct RemoteConfigSetting {
    bool BannerEnabled = true;
    bool CollapsibleBannerEnabled = false;
    bool MRecEnabled = false;
    bool IntersEnabled = true;
    bool RewardedEnabled = true;
    bool ResumeAdsEnabled = true;
    std::int64_t AdsInterval = 30;  // seconds between interstitials
    std::int64_t CollapsibleBannerReloadTime = 30;
    std::int64_t MinFPSInters = 0;  // frames per second below which no interstitial shows
    bool RatingPopup = true;
    bool ShowOpenAds = true;
    bool ShowOpenAdsFirstOpen = false;
    bool EnableRemindNotification = true;
    std::int32_t LevelShowAds = 0;
    bool ShowOpenAdsResume = true;
    std::vector<std::string> InterstitialAdIds;
    std::vector<std::string> RewardedAdIds;
    std::vector<Field> GameConfig;  // extra keys, pushed after the typed ones in list order

    static constexpr const char* kResourcePath = "RemoteConfigSetting";

    using Defaults = std::vector<std::pair<std::string, vl::RemoteValue>>;

    // The shared record; null with `error` set when the file is missing, malformed or of another kind.
    static std::shared_ptr<const RemoteConfigSetting> Load(std::string& error);

    // The defaults map: the 17 typed keys in their fixed order, then GameConfig in list order. A key given
    // a second time is an error naming it and the record; its first value is kept.
    Defaults BuildDefaults() const;
};

// `values` as a JSON array of strings: ["a","b"], [] when empty.
std::string ToJsonArray(const std::vector<std::string>& values);

}  // namespace MainGame::Services::Analytics
