/*
 * Runs app-open requests through one path: LoadAndShowIfAvailable decides whether an ad is wanted,
 * ReloadAOA shows the held ad or loads one, OnLoaded keeps the result and ShowAOA puts it on
 * screen. The boot screen polls openAdsState and holds the lobby while it reads Loading, so
 * start-up refusals set ShowFailed. _isResumeAds describes the latest request and decides how a
 * later show and close are treated.
 */
#include "game/services/ads/OpenAdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SecondAdNetwork.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;
using Utils::ToolUtils;

OpenAdsManager& OpenAdsManager::Instance() { return InstanceUntilReset<OpenAdsManager>(); }

OpenAdsManager::OpenAdsManager() : AdManager() {}

std::string OpenAdsManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyShowOpenAds; }

void OpenAdsManager::LoadAndShowIfAvailable(bool isResumeAds, std::function<void()> callBack) {
    // The ad on screen keeps its own request; this one ends here.
    if (IsShowingAds && isResumeAds) {
        if (callBack) callBack();
        return;
    }
    // An older request still waiting for its load is ended by the newer one, so neither callback is lost.
    RunCallback();
    _isResumeAds = isResumeAds;
    _callBack = std::move(callBack);

    if (isResumeAds) {
        Interfaces::IAdService* ads = Interfaces::IAdService::instance.get();
        const bool clickPending = ads && ads->IsBannerClicked();
        if (IsEnableResumeAds() && !clickPending) {
            ReloadAOA(true);
            return;
        }
        // Back from a tapped banner's page: no ad this time, and the tap is used up.
        if (clickPending) ads->ResetBannerClicked();
        RunCallback();
        return;
    }

    if (!IsEnableAds()) {
        openAdsState = OpenAdsState::ShowFailed;
        return;
    }
    // On a first open the remote switch has to allow the ad. Both ways out call UpdateFirstOpen,
    // and only after IsFirstOpen has been read.
    if (preferenceService->IsFirstOpen() &&
        !remoteConfig.GetValue(ConfigConstants::KeyShowOpenAdsFirstOpen).BooleanValue()) {
        openAdsState = OpenAdsState::ShowFailed;
        preferenceService->UpdateFirstOpen();
        return;
    }
    preferenceService->UpdateFirstOpen();
    ReloadAOA(true);
}

void OpenAdsManager::ReloadAOA(bool isShowIfAvaiable) {
    // A held ad that can no longer be shown does not end the call here; it goes on to the load
    // below.
    if (_ad && _ad->CanShowAd()) {
        if (isShowIfAvaiable) ShowAOA();
        return;
    }
    if (loading_) {
        // A wish to show is only added, never dropped: a silent reload with false that is joined
        // by a resume request with true shows its ad, and a later false leaves that unchanged.
        showWhenLoaded_ = showWhenLoaded_ || isShowIfAvaiable;
        return;
    }
    const std::string unit = sdkConfigSetting ? sdkConfigSetting->AppOpenAdUnitId : std::string();
    if (unit.empty()) {
        vl::LogError("OpenAdsManager: no AppOpenAdUnitId in \"SDKConfigSetting\"; no app-open ad is loaded");
        openAdsState = OpenAdsState::ShowFailed;
        RunCallback();
        return;
    }
    loading_ = true;
    showWhenLoaded_ = isShowIfAvaiable;
    // OnLoaded compares this number with load_ and drops an answer that does not belong to the
    // latest load.
    const std::uint64_t load = ++load_;
    // Expires with the manager, so a late answer returns before it touches this.
    std::weak_ptr<const void> life = life_;
    vl::Sdk::SecondNetwork().LoadAppOpenAd(
        unit, vl::AdRequest{},
        [this, life, load](std::shared_ptr<vl::AppOpenAd> ad, const vl::AdError* error) {
            if (life.expired()) return;
            OnLoaded(load, std::move(ad), error);
        });
}

void OpenAdsManager::OnLoaded(std::uint64_t load, std::shared_ptr<vl::AppOpenAd> ad,
                              const vl::AdError* error) {
    if (load != load_) return;
    // Cleared before the callback can run: a request made from it may start its own load, and the
    // reload after the wait then joins that one.
    loading_ = false;
    if (error || !ad) {
        openAdsState = OpenAdsState::ShowFailed;
        StartResetWait();
        RunCallback();
        return;
    }
    _ad = std::move(ad);
    if (showWhenLoaded_) ShowAOA();
}

void OpenAdsManager::ShowAOA() {
    if (!_ad) return;
    if (!_isResumeAds && DontShowOpenAds) return;  // kept for the next resume request
    IsShowingAds = true;
    adConnections_.clear();
    adConnections_.push_back(_ad->OnAdPaid.Subscribe([this](const vl::AdValue& value) { OnAdPaid(value); }));
    adConnections_.push_back(_ad->OnAdFullScreenContentClosed.Subscribe([this] { OnAdClosed(); }));
    adConnections_.push_back(_ad->OnAdFullScreenContentFailed.Subscribe(
        [this](const vl::AdError& error) { OnAdFailedToShow(error); }));
    _ad->Show();
    openAdsState = OpenAdsState::ShowSuccess;
}

void OpenAdsManager::OnAdClosed() {
    // IsShowingAds is still true here, so a resume request made from the callback ends at once
    // instead of using the ad that is being closed.
    RunCallback();
    if (_ad) {
        _ad->Destroy();
        _ad.reset();
    }
    adConnections_.clear();
    // A resume ad counts as an interstitial for the pacing: the interval starts again from here.
    if (_isResumeAds) preferenceService->SetLastTimeShowInters(ToolUtils::GetCurrentUnixTimestampSeconds());
    StartResetWait();
}

void OpenAdsManager::OnAdFailedToShow(const vl::AdError& error) {
    vl::LogWarningFormat("OpenAdsManager: the app-open ad failed to show ({} {})", error.code, error.message);
    // The boot sequence must not read a failed show as a success.
    openAdsState = OpenAdsState::ShowFailed;
    RunCallback();
    if (_ad) {
        _ad->Destroy();
        _ad.reset();
    }
    adConnections_.clear();
    StartResetWait();
}

void OpenAdsManager::OnAdPaid(const vl::AdValue& value) {
    if (auto* tracking = Tracking())
        tracking->OpenAdPaidEvent(value, _ad ? _ad->GetResponseInfo() : vl::ResponseInfo{});
}

void OpenAdsManager::StartResetWait() { ResetAfterWait(life_).Forget(); }

vl::Task<void> OpenAdsManager::ResetAfterWait(std::weak_ptr<const void> life) {
    co_await vl::Delay(kResetWaitMs);
    if (life.expired()) co_return;
    // Until this line the closed ad still counts as showing, so ResumeManager does not take the
    // return from it for a new resume.
    IsShowingAds = false;
    ReloadAOA(false);
}

void OpenAdsManager::RunCallback() {
    if (!_callBack) return;
    // Cleared before the call: the callback may well make the next request.
    std::function<void()> callback = std::move(_callBack);
    // A moved-from std::function holds an unspecified value; without this line the test above
    // could find a callback again.
    _callBack = nullptr;
    callback();
}

}  // namespace MainGame::Services::AdsService::Manager
