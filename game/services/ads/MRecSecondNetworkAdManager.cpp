/*
 * Drives a single view of the second network: a load requests an ad and hides the view, a display
 * shows it, and the view's events go to tracking. LoadMRec and DisplayMRecBanner do nothing when
 * ads are off or no view exists. IsShowingAds follows the display and hide calls, and a failed
 * load clears it.
 */
#include "game/services/ads/MRecSecondNetworkAdManager.h"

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

MRecSecondNetworkAdManager& MRecSecondNetworkAdManager::Instance() {
    return InstanceUntilReset<MRecSecondNetworkAdManager>();
}

MRecSecondNetworkAdManager::MRecSecondNetworkAdManager()
    : SecondNetworkViewAdManager(
          &SDKConfigSetting::MRecSecondNetworkAdUnitId, vl::AdSize::MediumRectangle(),
          "MRecSecondNetworkAdManager: no MRecSecondNetworkAdUnitId in \"SDKConfigSetting\"; no MREC view") {}

std::string MRecSecondNetworkAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyMRecEnabled; }

void MRecSecondNetworkAdManager::LoadMRec() {
    if (!IsEnableAds() || !bannerView) return;
    bannerView->LoadAd(vl::AdRequest{});
    bannerView->Hide();
}

void MRecSecondNetworkAdManager::DisplayMRecBanner() {
    if (!IsEnableAds() || !bannerView) return;
    bannerView->Show();
    IsShowingAds = true;
}

void MRecSecondNetworkAdManager::HideMRecBanner() {
    if (bannerView) bannerView->Hide();
    IsShowingAds = false;
}

void MRecSecondNetworkAdManager::DestroyAllMRecBanner() { DestroyView(); }

void MRecSecondNetworkAdManager::OnLoaded() {
    ResetReloads();
    if (auto* tracking = Tracking()) tracking->MRecShow(AdNames::kSecondNetworkAdsNetwork);
}

void MRecSecondNetworkAdManager::OnLoadFailed(const vl::AdError& error) {
    // The retry goes through LoadMRec, so the switch and the view are checked again and a reloaded
    // ad stays hidden until the next display.
    ReloadAfterFailure([this] { LoadMRec(); });
    if (auto* tracking = Tracking()) tracking->MRecLoadFail(std::to_string(error.code));
    IsShowingAds = false;
}

void MRecSecondNetworkAdManager::OnClicked() {
    // Two flags take the tap: the manager's own and the one shared through AdService.
    IsBannerClicked = true;
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->MRecClick(AdNames::kSecondNetworkAdsNetwork);
}

void MRecSecondNetworkAdManager::OnPaid(const vl::AdValue& value) {
    // The event brings only the value; the ad's response details have to be read from the view.
    if (auto* tracking = Tracking()) tracking->MRecAdPaidEvent(value, bannerView->GetResponseInfo());
}

}  // namespace MainGame::Services::AdsService::Manager
