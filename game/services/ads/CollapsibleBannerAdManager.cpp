/*
 * Loads and shows the second network's collapsible banner in a view held by the base class, and
 * reports its events to the tracker. Loading and showing need both the remote switch and a view,
 * while hiding needs the view alone. A failed load is handed to ReloadAfterFailure, which gets
 * LoadAndShowBanner as the step to repeat.
 */
#include "game/services/ads/CollapsibleBannerAdManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SecondAdNetwork.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/ViewReload.h"
#include "game/services/analytics/ConfigConstants.h"
#include "game/services/tracking/AdNames.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;
using Tracking::AdNames;

CollapsibleBannerAdManager& CollapsibleBannerAdManager::Instance() {
    return InstanceUntilReset<CollapsibleBannerAdManager>();
}

// The base gets the record field that holds the unit id, the view size and the error text for a
// missing id.
CollapsibleBannerAdManager::CollapsibleBannerAdManager()
    : SecondNetworkViewAdManager(
          &SDKConfigSetting::CollapsibleBannerAdUnitId, vl::AdSize::AnchoredAdaptive(),
          "CollapsibleBannerAdManager: no CollapsibleBannerAdUnitId in \"SDKConfigSetting\"; no banner "
          "view") {}

std::string CollapsibleBannerAdManager::GetKeyRemoteEnable() const {
    return ConfigConstants::KeyCollapsibleBannerEnabled;
}

void CollapsibleBannerAdManager::LoadAndShowBanner() {
    // No method here builds a view, so with a null bannerView the load ends quietly.
    if (!IsEnableAds() || !bannerView) return;
    // The request is built afresh for each load, so a reload after a failure carries the
    // "collapsible" extra too.
    vl::AdRequest request;
    request.extras["collapsible"] = "bottom";
    bannerView->LoadAd(request);
}

void CollapsibleBannerAdManager::DisplayBanner() {
    if (IsEnableAds() && bannerView) bannerView->Show();
}

void CollapsibleBannerAdManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void CollapsibleBannerAdManager::DestroyAllBanner() { DestroyView(); }

void CollapsibleBannerAdManager::OnLoaded() {
    ResetReloads();
    // This event brings no ad info, so the network name is a constant, unlike the mediation
    // banner, which reports info.networkName.
    if (auto* tracking = Tracking()) tracking->BannerShow(AdNames::kSecondNetworkAdsNetwork);
}

void CollapsibleBannerAdManager::OnLoadFailed(const vl::AdError& error) {
    ReloadAfterFailure([this] { LoadAndShowBanner(); });
    if (auto* tracking = Tracking()) tracking->BannerLoadFail(std::to_string(error.code));
}

void CollapsibleBannerAdManager::OnClicked() {
    IsBannerClicked = true;
    // Shared with the other banner formats, so a tap here also makes the next interstitial resume
    // request stand down after its wait.
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->BannerClick(AdNames::kSecondNetworkAdsNetwork);
}

void CollapsibleBannerAdManager::OnPaid(const vl::AdValue& value) {
    if (auto* tracking = Tracking())
        tracking->CollapsibleBannerAdPaidEvent(value, bannerView->GetResponseInfo());
}

}  // namespace MainGame::Services::AdsService::Manager
