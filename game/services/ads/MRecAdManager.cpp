/*
 * Turns the game's load, display and hide calls into calls on the mediation SDK for one ad unit,
 * and the SDK's events into tracking calls. LoadMRec has to come before DisplayMRec, since only
 * the load creates the view that a display moves and shows. Loading and displaying need ads
 * enabled and a unit id; hiding and destroying need just the id.
 */
#include "game/services/ads/MRecAdManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Sdk.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/ViewReload.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;

MRecAdManager& MRecAdManager::Instance() { return InstanceUntilReset<MRecAdManager>(); }

MRecAdManager::MRecAdManager()
    : MediationViewAdManager(vl::Sdk::Ads().MRec, &SDKConfigSetting::MRecAdUnitId) {}

std::string MRecAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyMRecEnabled; }

void MRecAdManager::LoadMRec(PositionADS position) {
    if (!IsEnableAds()) return;
    if (AdUnitId.empty()) {
        vl::LogError("MRecAdManager: no MRecAdUnitId in \"SDKConfigSetting\"; no MREC is loaded");
        return;
    }
    vl::IAdMediation& ads = vl::Sdk::Ads();
    // The cast passes the bare number, so PositionADS and vl::AdViewPosition must give each
    // position the same value.
    ads.CreateMRec(AdUnitId, static_cast<vl::AdViewPosition>(position));
    ads.LoadMRec(AdUnitId);
}

void MRecAdManager::DisplayMRec(PositionADS position) {
    if (!IsEnableAds() || AdUnitId.empty()) return;
    // Stored only past the check above: a refused display leaves the earlier position for
    // GetCurrentPos.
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

void MRecAdManager::OnLoaded(const vl::AdInfo& info) {
    ResetReloads();
    if (auto* tracking = Tracking()) tracking->MRecShow(info.networkName);
}

void MRecAdManager::OnLoadFailed(const vl::AdErrorInfo& error) {
    // The reload makes a new, hidden view at the bottom, not at the last position: it stays hidden until
    // the game displays it again.
    ReloadAfterFailure([this] { LoadMRec(PositionADS::BottomCenter); });
    if (auto* tracking = Tracking()) tracking->MRecLoadFail(vl::ToString(error.code));
    IsShowingAds = false;
}

void MRecAdManager::OnClicked(const vl::AdInfo& info) {
    // The flag is shared through AdService, so a tap on the rectangle counts as a banner tap.
    AdService::isBannerClick = true;
    if (auto* tracking = Tracking()) tracking->MRecClick(info.networkName);
}

}  // namespace MainGame::Services::AdsService::Manager
