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

namespace {
std::unique_ptr<CollapsibleBannerAdManager>& Slot() {
    static std::unique_ptr<CollapsibleBannerAdManager> slot;
    return slot;
}
}  // namespace

CollapsibleBannerAdManager& CollapsibleBannerAdManager::Instance() {
    static const bool registered = [] {
        DropOnEngineReset([] { Slot().reset(); });
        return true;
    }();
    (void)registered;
    if (!Slot()) Slot() = std::make_unique<CollapsibleBannerAdManager>();
    return *Slot();
}

CollapsibleBannerAdManager::CollapsibleBannerAdManager() : AdManager() {
    if (sdkConfigSetting) AdUnitId = sdkConfigSetting->CollapsibleBannerAdUnitId;
    if (AdUnitId.empty()) {
        vl::LogError(
            "CollapsibleBannerAdManager: no CollapsibleBannerAdUnitId in \"SDKConfigSetting\"; no banner "
            "view");
        return;
    }
    bannerView = vl::Sdk::SecondNetwork().CreateBannerView(AdUnitId, vl::AdSize::AnchoredAdaptive(),
                                                           vl::AdPosition::Bottom);
    connections_.push_back(bannerView->OnBannerAdLoaded.Subscribe([this] { OnLoaded(); }));
    connections_.push_back(bannerView->OnBannerAdLoadFailed.Subscribe(
        [this](const vl::AdError& error) { OnLoadFailed(error); }));
    connections_.push_back(bannerView->OnAdClicked.Subscribe([this] { OnClicked(); }));
    connections_.push_back(
        bannerView->OnAdPaid.Subscribe([this](const vl::AdValue& value) { OnPaid(value); }));
}

std::string CollapsibleBannerAdManager::GetKeyRemoteEnable() const {
    return ConfigConstants::KeyCollapsibleBannerEnabled;
}

void CollapsibleBannerAdManager::LoadAndShowBanner() {
    if (!IsEnableAds() || !bannerView) return;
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

void CollapsibleBannerAdManager::DestroyAllBanner() {
    if (bannerView && !bannerView->IsDestroyed()) bannerView->Destroy();
}

void CollapsibleBannerAdManager::OnLoaded() {
    _retryLoadBanner = 0;
    if (auto* tracking = Tracking()) tracking->BannerShow(AdNames::kSecondNetworkAdsNetwork);
}

void CollapsibleBannerAdManager::OnLoadFailed(const vl::AdError& error) {
    ScheduleViewReload(_retryLoadBanner, life_, [this] { LoadAndShowBanner(); });
    if (auto* tracking = Tracking()) tracking->BannerLoadFail(std::to_string(error.code));
}

void CollapsibleBannerAdManager::OnClicked() {
    IsBannerClicked = true;
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->BannerClick(AdNames::kSecondNetworkAdsNetwork);
}

void CollapsibleBannerAdManager::OnPaid(const vl::AdValue& value) {
    if (auto* tracking = Tracking())
        tracking->CollapsibleBannerAdPaidEvent(value, bannerView->GetResponseInfo());
}

}  // namespace MainGame::Services::AdsService::Manager
