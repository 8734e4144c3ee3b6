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

namespace {
std::unique_ptr<MRecSecondNetworkAdManager>& Slot() {
    static std::unique_ptr<MRecSecondNetworkAdManager> slot;
    return slot;
}
}  // namespace

MRecSecondNetworkAdManager& MRecSecondNetworkAdManager::Instance() {
    static const bool registered = [] {
        DropOnEngineReset([] { Slot().reset(); });
        return true;
    }();
    (void)registered;
    if (!Slot()) Slot() = std::make_unique<MRecSecondNetworkAdManager>();
    return *Slot();
}

MRecSecondNetworkAdManager::MRecSecondNetworkAdManager() : AdManager() {
    if (sdkConfigSetting) AdUnitId = sdkConfigSetting->MRecSecondNetworkAdUnitId;
    if (AdUnitId.empty()) {
        vl::LogError(
            "MRecSecondNetworkAdManager: no MRecSecondNetworkAdUnitId in \"SDKConfigSetting\"; no MREC view");
        return;
    }
    bannerView = vl::Sdk::SecondNetwork().CreateBannerView(AdUnitId, vl::AdSize::MediumRectangle(),
                                                           vl::AdPosition::Bottom);
    connections_.push_back(bannerView->OnBannerAdLoaded.Subscribe([this] { OnLoaded(); }));
    connections_.push_back(bannerView->OnBannerAdLoadFailed.Subscribe(
        [this](const vl::AdError& error) { OnLoadFailed(error); }));
    connections_.push_back(bannerView->OnAdClicked.Subscribe([this] { OnClicked(); }));
    connections_.push_back(
        bannerView->OnAdPaid.Subscribe([this](const vl::AdValue& value) { OnPaid(value); }));
}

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

void MRecSecondNetworkAdManager::DestroyAllMRecBanner() {
    if (bannerView && !bannerView->IsDestroyed()) bannerView->Destroy();
}

void MRecSecondNetworkAdManager::OnLoaded() {
    _retryLoadBanner = 0;
    if (auto* tracking = Tracking()) tracking->MRecShow(AdNames::kSecondNetworkAdsNetwork);
}

void MRecSecondNetworkAdManager::OnLoadFailed(const vl::AdError& error) {
    ScheduleViewReload(_retryLoadBanner, life_, [this] { LoadMRec(); });
    if (auto* tracking = Tracking()) tracking->MRecLoadFail(std::to_string(error.code));
    IsShowingAds = false;
}

void MRecSecondNetworkAdManager::OnClicked() {
    IsBannerClicked = true;
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->MRecClick(AdNames::kSecondNetworkAdsNetwork);
}

void MRecSecondNetworkAdManager::OnPaid(const vl::AdValue& value) {
    if (auto* tracking = Tracking()) tracking->MRecAdPaidEvent(value, bannerView->GetResponseInfo());
}

}  // namespace MainGame::Services::AdsService::Manager
