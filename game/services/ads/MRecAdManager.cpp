#include "game/services/ads/MRecAdManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Sdk.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/ViewReload.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;

namespace {
std::unique_ptr<MRecAdManager>& Slot() {
    static std::unique_ptr<MRecAdManager> slot;
    return slot;
}
}  // namespace

MRecAdManager& MRecAdManager::Instance() {
    static const bool registered = [] {
        DropOnEngineReset([] { Slot().reset(); });
        return true;
    }();
    (void)registered;
    if (!Slot()) Slot() = std::make_unique<MRecAdManager>();
    return *Slot();
}

MRecAdManager::MRecAdManager() : AdManager() {
    if (sdkConfigSetting) AdUnitId = sdkConfigSetting->MRecAdUnitId;
    vl::AdViewEvents& events = vl::Sdk::Ads().MRec;
    connections_.push_back(events.OnAdLoadedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnLoaded(unit, info); }));
    connections_.push_back(events.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdErrorInfo& error) { OnLoadFailed(unit, error); }));
    connections_.push_back(events.OnAdClickedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnClicked(unit, info); }));
    connections_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnRevenuePaid(unit, info); }));
    connections_.push_back(events.OnAdExpandedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
    connections_.push_back(events.OnAdCollapsedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
}

std::string MRecAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyMRecEnabled; }

void MRecAdManager::LoadMRec(PositionADS position) {
    if (!IsEnableAds()) return;
    if (AdUnitId.empty()) {
        vl::LogError("MRecAdManager: no MRecAdUnitId in \"SDKConfigSetting\"; no MREC is loaded");
        return;
    }
    vl::IAdMediation& ads = vl::Sdk::Ads();
    ads.CreateMRec(AdUnitId, static_cast<vl::AdViewPosition>(position));
    ads.LoadMRec(AdUnitId);
}

void MRecAdManager::DisplayMRec(PositionADS position) {
    if (!IsEnableAds() || AdUnitId.empty()) return;
    _oldPositionADS = position;
    vl::IAdMediation& ads = vl::Sdk::Ads();
    ads.UpdateMRecPosition(AdUnitId, static_cast<vl::AdViewPosition>(position));
    ads.ShowMRec(AdUnitId);
    IsShowingAds = true;
}

void MRecAdManager::HideMRec() {
    if (!AdUnitId.empty()) vl::Sdk::Ads().HideMRec(AdUnitId);
    IsShowingAds = false;
}

void MRecAdManager::DestroyMRec() {
    if (!AdUnitId.empty()) vl::Sdk::Ads().DestroyMRec(AdUnitId);
}

void MRecAdManager::OnLoaded(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    _retryLoadBanner = 0;
    if (auto* tracking = Tracking()) tracking->MRecShow(info.networkName);
}

void MRecAdManager::OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) {
    if (adUnitId != AdUnitId) return;
    // The reload makes a new, hidden view at the bottom, not at the last position: it stays hidden until
    // the game displays it again.
    ScheduleViewReload(_retryLoadBanner, life_, [this] { LoadMRec(PositionADS::BottomCenter); });
    if (auto* tracking = Tracking()) tracking->MRecLoadFail(vl::ToString(error.code));
    IsShowingAds = false;
}

void MRecAdManager::OnClicked(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->MRecClick(info.networkName);
}

void MRecAdManager::OnRevenuePaid(const std::string& adUnitId, const vl::AdInfo& info) {
    if (adUnitId != AdUnitId) return;
    if (auto* tracking = Tracking()) tracking->AdRevenuePaidEvent(info);
}

}  // namespace MainGame::Services::AdsService::Manager
