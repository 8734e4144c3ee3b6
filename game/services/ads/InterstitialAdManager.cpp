/*
 * Decides whether an interstitial may be shown, shows it and hands control back to the game
 * through one stored callback. ShowInterstitial stores the source and callback, then goes to
 * ShowReadyUnit, directly or, for a resume ad, after a wait. From there the SDK's events take
 * over: OnHidden or OnDisplayFailed clears IsShowingAds, asks for the next load and runs the
 * callback through ResumeToGame. Loading and retries are left to the waterfall, which works on
 * this manager's unit list and retry count.
 */
#include "game/services/ads/InterstitialAdManager.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/ads/RewardedAdManager.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;
using Utils::ToolUtils;

InterstitialAdManager& InterstitialAdManager::Instance() {
    return InstanceUntilReset<InterstitialAdManager>();
}

// The waterfall holds references to AdUnitIds and retryAttempt, so both must stay in place while
// it works. The unit list is read once, here, whereas the switch is read again through the lambda
// at each load.
InterstitialAdManager::InterstitialAdManager()
    : FullscreenAdManager(vl::Sdk::Ads().Interstitial),
      AdUnitIds(ReadAdUnitIds(ConfigConstants::KeyInterstitialAdIds)),
      waterfall_(AdUnitIds, retryAttempt,
                 AdWaterfall::Format{
                     [this] { return IsEnableAds(); },
                     [](const std::string& unit) { return vl::Sdk::Ads().IsInterstitialReady(unit); },
                     [](const std::string& unit) { vl::Sdk::Ads().LoadInterstitial(unit); },
                     [this](const vl::AdErrorInfo& error) {
                         // Called once for a whole failed pass: with three units that all fail,
                         // one report is sent, carrying the last unit's error.
                         if (auto* tracking = Tracking())
                             tracking->InterLoadFailed(vl::ToString(error.code), error.message);
                     }}) {}

std::string InterstitialAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyIntersEnabled; }

void InterstitialAdManager::LoadInterstitial(int index) { waterfall_.Load(index); }

bool InterstitialAdManager::IsAvailableToShow() {
    return IsEnableAds() && IsEnoughTimeToShow() && !IsShowingAds &&
           !RewardedAdManager::Instance().IsShowingAds && FindReadyAdUnit().has_value();
}

std::optional<std::string> InterstitialAdManager::FindReadyAdUnit() const {
    return waterfall_.FindReadyAdUnit();
}

bool InterstitialAdManager::IsEnoughTimeToShow() {
    const std::int64_t interval = remoteConfig.GetValue(ConfigConstants::KeyAdsInterval).LongValue();
    // The comparison is strict: with an interval of 30 and a last time of 1000, 1030 is still too
    // early and 1031 passes.
    return ToolUtils::GetCurrentUnixTimestampSeconds() - preferenceService->GetLastTimeShowInters() >
           interval;
}

void InterstitialAdManager::ShowInterstitial(const std::string& intersSource,
                                             std::function<void()> callbackAfterShowInter, bool isResumeAd) {
    // Reported ahead of all the tests, so refused requests are counted too.
    if (auto* tracking = Tracking()) tracking->InterCallShow(intersSource);

    // The ad on screen keeps its own request; this one ends here.
    if (IsShowingAds) {
        if (callbackAfterShowInter) callbackAfterShowInter();
        return;
    }
    if (isResumeAd && DontShowResumeAds) {
        // Cleared on use, so one call to DontShowResumeAds holds back one resume request.
        DontShowResumeAds = false;
        if (callbackAfterShowInter) callbackAfterShowInter();
        return;
    }

    // A resume request still in its wait is ended by the newer one, so neither callback is lost.
    ResumeToGame();
    // Stored after the older callback has run; storing first would overwrite it.
    _currentIntersSource = intersSource;
    _callbackEndInter = std::move(callbackAfterShowInter);
    // The number lets a waiting routine see that it is out of date: if request 4 is waiting when
    // request 5 gets here, 4 wakes, finds 5 and stops.
    const std::uint64_t request = ++request_;

    const bool enabled = isResumeAd ? IsEnableResumeAds() : IsEnableAds();
    // Resume ads have their own switch and skip the interval test; a rewarded ad on screen blocks
    // both kinds.
    if (!enabled || (!isResumeAd && !IsEnoughTimeToShow()) || RewardedAdManager::Instance().IsShowingAds) {
        ResumeToGame();
        return;
    }

    if (isResumeAd) {
        // The call returns while the wait runs, so the callback comes later, from the routine or
        // from a newer request.
        ResumeAfterWait(request).Forget();
        return;
    }
    ShowReadyUnit();
}

// Re-checks its right to go on after the wait, since other requests can run meanwhile. An empty
// _callbackEndInter stops it as well, so a resume request needs a callback to get as far as an ad.
vl::Task<void> InterstitialAdManager::ResumeAfterWait(std::uint64_t request) {
    co_await vl::Delay(kResumeWaitMs);
    if (request != request_ || !_callbackEndInter) co_return;  // ended by a newer request meanwhile
    Interfaces::IAdService* ads = Interfaces::IAdService::instance.get();
    if (ads && ads->IsBannerClicked()) {
        // The player has just tapped a banner: coming back from it is no moment for an ad.
        ads->ResetBannerClicked();
        ResumeToGame();
        co_return;
    }
    ShowReadyUnit();
}

void InterstitialAdManager::ShowReadyUnit() {
    auto* tracking = Tracking();
    if (tracking) tracking->InterCanShow(_currentIntersSource);
    const std::optional<std::string> unit = FindReadyAdUnit();
    if (!unit) {
        ResumeToGame();
        // Starts a load so that a later request may find an ad. If the waterfall is pausing
        // between passes, this ends the pause.
        LoadInterstitial(0);
        if (tracking)
            tracking->InterNotReady(_currentIntersSource, ToolUtils::IsInternetAvailable()
                                                              ? AdsFailReason::NoFills
                                                              : AdsFailReason::NoInternet);
        return;
    }
    const std::int64_t minFps = remoteConfig.GetValue(ConfigConstants::KeyMinFPSInters).LongValue();
    // The frame rate must be above the minimum, not equal to it: with a minimum of 30, a stored 30
    // is refused. The ready ad is not used up by a refusal.
    if (preferenceService->GetLastGameFPS() > minFps) {
        // Set before the SDK call rather than left to OnDisplayed, so a request arriving in
        // between is turned away and cannot replace the stored callback.
        IsShowingAds = true;
        vl::Sdk::Ads().ShowInterstitial(*unit, _currentIntersSource);
        return;
    }
    if (tracking) tracking->InterNotReady(_currentIntersSource, AdsFailReason::LowFPS);
    ResumeToGame();
}

// Each stored callback runs at most once, and a call with none stored does nothing, so the paths
// that end a request can call this freely.
void InterstitialAdManager::ResumeToGame() {
    if (!_callbackEndInter) return;
    // Cleared before the call: the callback may well ask for the next ad.
    std::function<void()> callback = std::move(_callbackEndInter);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly for
    // the test above to work.
    _callbackEndInter = nullptr;
    callback();
}

void InterstitialAdManager::OnLoaded(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    waterfall_.OnLoaded();
    if (auto* tracking = Tracking()) tracking->InterReady(info.networkName);
}

void InterstitialAdManager::OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) {
    // With three units, a failure of the second tries the third; a failure of the third ends the
    // pass and starts the pause.
    waterfall_.OnLoadFailed(adUnitId, error);
}

void InterstitialAdManager::OnDisplayed(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    IsShowingAds = true;
    auto* tracking = Tracking();
    if (tracking) tracking->InterShow(_currentIntersSource, info.networkName);
    // Counted across app starts, up to the 20th display.
    if (preferenceService->GetCountInterShow() < kMaxCountedShows) {
        preferenceService->IncreaseInterShow();
        // The count is read again after the increase, so the report includes this display.
        if (tracking) tracking->CountInterShow(preferenceService->GetCountInterShow());
    }
}

void InterstitialAdManager::OnDisplayFailed(const std::string& /*adUnitId*/, const vl::AdErrorInfo& error,
                                            const vl::AdInfo& info) {
    // Cleared before ResumeToGame; otherwise a callback that asks for another ad would be turned
    // away as if one were still on screen.
    IsShowingAds = false;
    if (auto* tracking = Tracking())
        tracking->InterShowFail(_currentIntersSource, info.networkName, vl::ToString(error.code));
    ResumeToGame();
    LoadInterstitial(0);
}

void InterstitialAdManager::OnClicked(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    if (auto* tracking = Tracking()) tracking->InterClick(_currentIntersSource, info.networkName);
}

void InterstitialAdManager::OnHidden(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    LoadInterstitial(0);
    // The interval runs from the closing of the ad, not its opening, and a closed resume ad
    // restarts it too. The time is written before the callback runs, so a request made from there
    // is measured against it.
    preferenceService->SetLastTimeShowInters(ToolUtils::GetCurrentUnixTimestampSeconds());
    IsShowingAds = false;
    if (auto* tracking = Tracking()) tracking->InterClose(_currentIntersSource, info.networkName);
    ResumeToGame();
}

}  // namespace MainGame::Services::AdsService::Manager
