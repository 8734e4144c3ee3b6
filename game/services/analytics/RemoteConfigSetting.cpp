/*
 * Turns the settings record into the list of keys and values that serve as remote-configuration
 * defaults. Load looks up the record's registration, reads the asset and hands back a shared
 * read-only object, or null with the reason in a text. BuildDefaults then pairs the typed fields
 * with their remote keys and appends the extra GameConfig keys that do not repeat an earlier one.
 * The two id lists go through ToJsonArray, so each travels as a single text.
 */
#include "game/services/analytics/RemoteConfigSetting.h"

#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::Analytics {

// The quoted names belong to the record and differ from the remote keys: "BannerEnabled" here is
// pushed as "banner_enabled". A new typed setting therefore needs an entry here and a second one
// in BuildDefaults.
VL_RECORD(RemoteConfigSetting,
          fields.Add("BannerEnabled", &RemoteConfigSetting::BannerEnabled)
              .Add("CollapsibleBannerEnabled", &RemoteConfigSetting::CollapsibleBannerEnabled)
              .Add("MRecEnabled", &RemoteConfigSetting::MRecEnabled)
              .Add("IntersEnabled", &RemoteConfigSetting::IntersEnabled)
              .Add("RewardedEnabled", &RemoteConfigSetting::RewardedEnabled)
              .Add("ResumeAdsEnabled", &RemoteConfigSetting::ResumeAdsEnabled)
              .Add("AdsInterval", &RemoteConfigSetting::AdsInterval)
              .Add("CollapsibleBannerReloadTime", &RemoteConfigSetting::CollapsibleBannerReloadTime)
              .Add("MinFPSInters", &RemoteConfigSetting::MinFPSInters)
              .Add("RatingPopup", &RemoteConfigSetting::RatingPopup)
              .Add("ShowOpenAds", &RemoteConfigSetting::ShowOpenAds)
              .Add("ShowOpenAdsFirstOpen", &RemoteConfigSetting::ShowOpenAdsFirstOpen)
              .Add("EnableRemindNotification", &RemoteConfigSetting::EnableRemindNotification)
              .Add("LevelShowAds", &RemoteConfigSetting::LevelShowAds)
              .Add("ShowOpenAdsResume", &RemoteConfigSetting::ShowOpenAdsResume)
              .Add("InterstitialAdIds", &RemoteConfigSetting::InterstitialAdIds)
              .Add("RewardedAdIds", &RemoteConfigSetting::RewardedAdIds)
              .Add("GameConfig", &RemoteConfigSetting::GameConfig));

std::shared_ptr<const RemoteConfigSetting> RemoteConfigSetting::Load(std::string& error) {
    // Cleared first because the missing-file message below is written only while the text is
    // empty; words left from an earlier call would suppress it.
    error.clear();
    const vl::RecordInfo* info = vl::ComponentRegistry::FindRecord(typeid(RemoteConfigSetting));
    if (!info) {
        error = "the record type RemoteConfigSetting is not registered";
        return nullptr;
    }
    // The cast is unchecked and relies on `info` having been looked up for this same type. A null
    // result stays null through it.
    auto record = std::static_pointer_cast<const RemoteConfigSetting>(
        vl::Resources::LoadRecord(*info, kResourcePath, error));
    // Null without a text is taken as an absent file; a reason given by the loader is kept as it
    // is.
    if (!record && error.empty()) error = std::string("no file ") + kResourcePath + ".json in the assets";
    return record;
}

RemoteConfigSetting::Defaults RemoteConfigSetting::BuildDefaults() const {
    using C = ConfigConstants;
    Defaults defaults = {
        {C::KeyBannerEnabled, BannerEnabled},
        {C::KeyCollapsibleBannerEnabled, CollapsibleBannerEnabled},
        {C::KeyMRecEnabled, MRecEnabled},
        {C::KeyIntersEnabled, IntersEnabled},
        {C::KeyRewardedEnabled, RewardedEnabled},
        {C::KeyResumeAdsEnabled, ResumeAdsEnabled},
        {C::KeyAdsInterval, AdsInterval},
        {C::KeyCollapsibleBannerReloadTime, CollapsibleBannerReloadTime},
        {C::KeyMinFPSInters, MinFPSInters},
        {C::KeyRatingPopup, RatingPopup},
        {C::KeyShowOpenAds, ShowOpenAds},
        {C::KeyShowOpenAdsFirstOpen, ShowOpenAdsFirstOpen},
        {C::KeyEnableRemindNotification, EnableRemindNotification},
        {C::KeyLevelShowAds, LevelShowAds},
        {C::KeyShowOpenAdsResume, ShowOpenAdsResume},
        {C::KeyInterstitialAdIds, ToJsonArray(InterstitialAdIds)},
        {C::KeyRewardedAdIds, ToJsonArray(RewardedAdIds)},
    };
    // Seeded with the typed keys, so a GameConfig entry that reuses one, such as "ads_interval",
    // is refused and the typed field's value stands.
    std::set<std::string> seen;
    for (const auto& [key, value] : defaults) seen.insert(key);
    // A repeated key would make the whole map invalid for the service; drop the repeat alone so every
    // other default still reaches it.
    for (const Field& field : GameConfig) {
        // One insert both tests and records the key, so repeats inside GameConfig are caught too:
        // "a" = "1" followed by "a" = "2" pushes only "1".
        if (!seen.insert(field.key).second) {
            vl::LogError(std::string("AnalyticsService: the key \"") + field.key + "\" is given twice in " +
                         kResourcePath + "; its first value is kept");
            continue;
        }
        defaults.emplace_back(field.key, field.value);
    }
    return defaults;
}

// Works byte by byte and escapes just what JSON forbids inside a string: the two values a"b and c
// give ["a\"b","c"].
std::string ToJsonArray(const std::vector<std::string>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        for (const char ch : values[i]) {
            // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and
            // pass the control-character test below. As unsigned it is 195 and gets copied
            // unchanged.
            const auto byte = static_cast<unsigned char>(ch);
            if (ch == '"' || ch == '\\') {
                out += '\\';
                out += ch;
            } else if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
                out += escaped;
            } else {
                out += ch;
            }
        }
        out += '"';
    }
    out += ']';
    return out;
}

}  // namespace MainGame::Services::Analytics
