#pragma once
// The remote-configuration keys, one constant per typed key the game pushes a default for. Readers read
// a key at the moment of use (vl::Sdk::RemoteConfig().GetValue); the extra keys of the record's
// GameConfig list ("level_data_list", "show_banner_MAX") are named by their readers.
namespace MainGame::Services::Analytics {

struct ConfigConstants {
    ConfigConstants() = delete;

    static constexpr const char* KeyBannerEnabled = "banner_enabled";
    static constexpr const char* KeyCollapsibleBannerEnabled = "show_collap_ad";
    static constexpr const char* KeyMRecEnabled = "show_mrec_max";
    static constexpr const char* KeyIntersEnabled = "inters_enabled";
    static constexpr const char* KeyRewardedEnabled = "rewarded_enabled";
    static constexpr const char* KeyResumeAdsEnabled = "resume_ads";
    static constexpr const char* KeyAdsInterval = "ads_interval";                             // seconds
    static constexpr const char* KeyCollapsibleBannerReloadTime = "collapsible_reload_time";  // no reader
    static constexpr const char* KeyMinFPSInters = "min_fps_inters";                          // frames/s
    static constexpr const char* KeyRatingPopup = "rating_popup";
    static constexpr const char* KeyShowOpenAds = "show_open_ads";
    static constexpr const char* KeyShowOpenAdsFirstOpen = "show_open_ads_first_open";
    static constexpr const char* KeyEnableRemindNotification = "remind_notification";
    static constexpr const char* KeyLevelShowAds = "level_show_Ads";  // pushed as an integer, read as double
    static constexpr const char* KeyShowOpenAdsResume = "show_open_ads_resume";
    static constexpr const char* KeyInterstitialAdIds = "list_interstitial_id";  // JSON array text
    static constexpr const char* KeyRewardedAdIds = "list_rewarded_id";          // JSON array text
};

}  // namespace MainGame::Services::Analytics
