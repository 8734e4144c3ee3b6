/*
 * Drives a single banner view through the mediation SDK and turns its load and tap events into
 * tracking reports. The view calls all use AdUnitId and do nothing when it is empty. A failed load
 * comes back to LoadAndShowBanner through ReloadAfterFailure, with bannerPos carrying the position
 * from the first request to the reload.
 */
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

BannerAdManager& BannerAdManager::Instance() { return InstanceUntilReset<BannerAdManager>(); }

BannerAdManager::BannerAdManager()
    : MediationViewAdManager(vl::Sdk::Ads().Banner, &SDKConfigSetting::BannerAdUnitId) {}

std::string BannerAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyBannerEnabled; }

void BannerAdManager::LoadAndShowBanner(PositionADS bannerPosition, vl::Color color) {
    if (!IsEnableAds()) return;
    if (AdUnitId.empty()) {
        vl::LogError("BannerAdManager: no BannerAdUnitId in \"SDKConfigSetting\"; no banner is loaded");
        return;
    }
    // Stored before the load starts, because the reload in OnLoadFailed reads it.
    bannerPos = bannerPosition;
    vl::IAdMediation& ads = vl::Sdk::Ads();
    // The cast needs PositionADS and vl::AdViewPosition to give the same number to the same place;
    // reordering either enum would move the banner.
    ads.CreateBanner(AdUnitId, static_cast<vl::AdViewPosition>(bannerPosition));
    ads.SetBannerExtraParameter(AdUnitId, "adaptive_banner", "true");
    ads.SetBannerBackgroundColor(AdUnitId, color);
    ads.LoadBanner(AdUnitId);
    // Asks for the view to be shown without waiting for OnLoaded; DisplayBanner tests the switch
    // again.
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

void BannerAdManager::OnLoaded(const vl::AdInfo& info) {
    ResetReloads();
    if (auto* tracking = Tracking()) tracking->BannerShow(info.networkName);
}

void BannerAdManager::OnLoadFailed(const vl::AdErrorInfo& error) {
    // The reload keeps the position but not the first load's colour: the backdrop goes transparent.
    ReloadAfterFailure([this] { LoadAndShowBanner(bannerPos, vl::Color(0.f, 0.f, 0.f, 0.f)); });
    if (auto* tracking = Tracking()) tracking->BannerLoadFail(vl::ToString(error.code));
}

void BannerAdManager::OnClicked(const vl::AdInfo& info) {
    IsBannerClicked = true;
    // The interstitial manager's resume wait reads this flag through IAdService, skips that one ad
    // and clears it. IsBannerClicked above is not cleared along with it.
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->BannerClick(info.networkName);
}

}  // namespace MainGame::Services::AdsService::Manager
