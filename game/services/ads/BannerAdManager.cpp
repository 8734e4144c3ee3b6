#include "game/services/ads/BannerAdManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/ViewReload.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;

namespace {
std::unique_ptr<BannerAdManager>& Slot() {
    static std::unique_ptr<BannerAdManager> slot;
    return slot;
}
}  // namespace

BannerAdManager& BannerAdManager::Instance() {
    static const bool registered = [] {
        DropOnEngineReset([] { Slot().reset(); });
        return true;
    }();
    (void)registered;
    if (!Slot()) Slot() = std::make_unique<BannerAdManager>();
    return *Slot();
}

BannerAdManager::BannerAdManager() : AdManager() {
    if (sdkConfigSetting) AdUnitId = sdkConfigSetting->BannerAdUnitId;
    vl::AdViewEvents& events = vl::Sdk::Ads().Banner;
    connections_.push_back(events.OnAdLoadedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnLoaded(unit, info); }));
    connections_.push_back(events.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdErrorInfo& error) { OnLoadFailed(unit, error); }));
    connections_.push_back(events.OnAdClickedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnClicked(unit, info); }));
    connections_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnRevenuePaid(unit, info); }));
    // Expanded and collapsed carry nothing the game acts on.
    connections_.push_back(events.OnAdExpandedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
    connections_.push_back(events.OnAdCollapsedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
}

std::string BannerAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyBannerEnabled; }

void BannerAdManager::LoadAndShowBanner(PositionADS bannerPosition, vl::Color color) {
    if (!IsEnableAds()) return;
    if (AdUnitId.empty()) {
        vl::LogError("BannerAdManager: no BannerAdUnitId in \"SDKConfigSetting\"; no banner is loaded");
        return;
    }
    bannerPos = bannerPosition;
    vl::IAdMediation& ads = vl::Sdk::Ads();
    ads.CreateBanner(AdUnitId, static_cast<vl::AdViewPosition>(bannerPosition));
    ads.SetBannerExtraParameter(AdUnitId, "adaptive_banner", "true");
    ads.SetBannerBackgroundColor(AdUnitId, color);
    ads.LoadBanner(AdUnitId);
    DisplayBanner();
}

void BannerAdManager::DisplayBanner() {
    if (IsEnableAds() && !AdUnitId.empty()) vl::Sdk::Ads().ShowBanner(AdUnitId);
}

void BannerAdManager::HideBanner() {
    if (!AdUnitId.empty()) vl::Sdk::Ads().HideBanner(AdUnitId);
}

void BannerAdManager::DestroyAllBanner() {
    if (!AdUnitId.empty()) vl::Sdk::Ads().DestroyBanner(AdUnitId);
}

bool BannerAdManager::IsEnableMRecBanner() const {
    return remoteConfig.GetValue(ConfigConstants::KeyMRecEnabled).BooleanValue();
}

void BannerAdManager::OnLoaded(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    _retryLoadBanner = 0;
    if (auto* tracking = Tracking()) tracking->BannerShow(info.networkName);
}

void BannerAdManager::OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) {
    if (adUnitId != AdUnitId) return;
    // The reload keeps the position but not the first load's colour: the backdrop goes transparent.
    ScheduleViewReload(_retryLoadBanner, life_,
                       [this] { LoadAndShowBanner(bannerPos, vl::Color(0.f, 0.f, 0.f, 0.f)); });
    if (auto* tracking = Tracking()) tracking->BannerLoadFail(vl::ToString(error.code));
}

void BannerAdManager::OnClicked(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    IsBannerClicked = true;
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->BannerClick(info.networkName);
}

void BannerAdManager::OnRevenuePaid(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    if (auto* tracking = Tracking()) tracking->AdRevenuePaidEvent(info);
}

}  // namespace MainGame::Services::AdsService::Manager
