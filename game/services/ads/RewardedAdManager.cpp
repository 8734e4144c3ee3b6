/*
 * Takes one rewarded-ad request at a time from the call to its answer. ShowRewarded stores the
 * callback and numbers the request, then either shows a ready unit or answers at once; after a
 * show, SDK events drive the rest. The reward event only raises a flag, and the close event starts
 * a wait that turns the flag into Completed or, when the wait runs out, into Skip. The paths that
 * end a request meet in Answer, which compares numbers and clears the state before calling back.
 */
#include "game/services/ads/RewardedAdManager.h"

#include <memory>
#include <utility>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

using Analytics::ConfigConstants;
using Utils::ToolUtils;

RewardedAdManager& RewardedAdManager::Instance() { return InstanceUntilReset<RewardedAdManager>(); }

// waterfall_ is the last member declared, so AdUnitIds and retryAttempt are already constructed
// when they are passed to it.
RewardedAdManager::RewardedAdManager()
    : FullscreenAdManager(vl::Sdk::Ads().Rewarded),
      AdUnitIds(ReadAdUnitIds(ConfigConstants::KeyRewardedAdIds)),
      waterfall_(
          AdUnitIds, retryAttempt,
          AdWaterfall::Format{[this] { return IsEnableRewardAds(); },
                              [](const std::string& unit) { return vl::Sdk::Ads().IsRewardedAdReady(unit); },
                              [](const std::string& unit) { vl::Sdk::Ads().LoadRewardedAd(unit); },
                              [this](const vl::AdErrorInfo& error) {
                                  if (auto* tracking = Tracking())
                                      tracking->RewardedLoadFailed(vl::ToString(error.code), error.message);
                              }}) {
    // The one event only this format has.
    connections_.push_back(vl::Sdk::Ads().Rewarded.OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string& unit, const vl::AdReward& reward, const vl::AdInfo& info) {
            OnReward(unit, reward, info);
        }));
}

std::string RewardedAdManager::GetKeyRemoteEnable() const { return ConfigConstants::KeyRewardedEnabled; }

void RewardedAdManager::ShowRewarded(std::function<void(RewardedState)> rewardedAction,
                                     const std::string& type) {
    if (IsShowingAds) {
        // The ad on screen keeps its request and its answer.
        if (rewardedAction) rewardedAction(RewardedState::NotAvailable);
        return;
    }
    _rewardedType = type;
    OnRewardedAction = std::move(rewardedAction);
    // Raised only past the busy check, so a refused call leaves the running ad's number valid,
    // while a close wait holding an older number stops at its next test.
    const std::uint64_t request = ++request_;

    if (IsEnableRewardAds()) {
        auto* tracking = Tracking();
        if (tracking) tracking->RewardClickToShow(type);
        const bool online = ToolUtils::IsInternetAvailable();
        // Offline, no unit is looked up: even a loaded ad is not shown, and the failure is
        // reported as NoInternet instead of NoFills.
        const std::optional<std::string> unit = online ? FindReadyAdUnit() : std::nullopt;
        if (unit) {
            vl::Sdk::Ads().ShowRewardedAd(*unit, type);
            _isRewardedAds = false;
            IsShowingAds = true;
            return;
        }
        LoadRewardedAd(0);
        if (tracking)
            tracking->RewardNotReady(type, online ? AdsFailReason::NoFills : AdsFailReason::NoInternet);
    }
    // Also reached when rewarded ads are switched off; that path tracks nothing and loads nothing.
    Answer(request, RewardedState::NotAvailable);
}

void RewardedAdManager::LoadRewardedAd(int index) { waterfall_.Load(index); }

std::optional<std::string> RewardedAdManager::FindReadyAdUnit() const { return waterfall_.FindReadyAdUnit(); }

void RewardedAdManager::RewardedAdSkipped() { Skipped(request_); }

void RewardedAdManager::RewardedAdCompleted() { Answer(request_, RewardedState::Completed); }

void RewardedAdManager::Answer(std::uint64_t request, RewardedState state) {
    if (request != request_) return;  // a newer request has taken over
    IsShowingAds = false;
    if (!OnRewardedAction) return;  // answered already, or asked without an answer callback
    // The callback is moved out before it runs because it may call ShowRewarded, which stores a
    // new callback in this same member. The emptied member also makes a second answer to the same
    // request return above.
    std::function<void(RewardedState)> action = std::move(OnRewardedAction);
    OnRewardedAction = nullptr;
    action(state);
}

void RewardedAdManager::Skipped(std::uint64_t request) {
    // Testing IsShowingAds as well as the number keeps a skip that arrives after the answer from
    // being tracked.
    if (request != request_ || !IsShowingAds) return;
    Answer(request, RewardedState::Skip);
    if (auto* tracking = Tracking()) tracking->RewardSkip(_rewardedType);
}

// The first test comes 100 ms after the close even if the reward is already in. A reward 250 ms
// after the close is found by the third test, at about 300 ms; the twentieth, at about 2 s, is the
// last.
vl::Task<void> RewardedAdManager::AwaitReward(std::uint64_t request) {
    for (int test = 0; test < kRewardTests; ++test) {
        co_await vl::Delay(kRewardTestIntervalMs);
        if (request != request_ || !IsShowingAds) co_return;  // answered some other way meanwhile
        if (_isRewardedAds) {
            Answer(request, RewardedState::Completed);
            co_return;
        }
    }
    Skipped(request);
}

void RewardedAdManager::OnLoaded(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    waterfall_.OnLoaded();
    if (auto* tracking = Tracking()) tracking->RewardReady(info.networkName);
}

void RewardedAdManager::OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) {
    waterfall_.OnLoadFailed(adUnitId, error);
}

void RewardedAdManager::OnDisplayed(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    if (auto* tracking = Tracking()) tracking->RewardShow(_rewardedType, info.networkName);
}

void RewardedAdManager::OnDisplayFailed(const std::string& /*adUnitId*/, const vl::AdErrorInfo& error,
                                        const vl::AdInfo& info) {
    if (auto* tracking = Tracking())
        tracking->RewardShowFail(_rewardedType, vl::ToString(error.code), info.networkName);
    // An ad already answered gets no second answer, but loading still restarts from index 0 below.
    if (IsShowingAds) Answer(request_, RewardedState::NotAvailable);
    LoadRewardedAd(0);
}

void RewardedAdManager::OnClicked(const std::string& /*adUnitId*/, const vl::AdInfo& info) {
    if (auto* tracking = Tracking()) tracking->RewardClick(_rewardedType, info.networkName);
}

void RewardedAdManager::OnHidden(const std::string& /*adUnitId*/, const vl::AdInfo& /*info*/) {
    LoadRewardedAd(0);
    if (IsShowingAds) AwaitReward(request_).Forget();
}

void RewardedAdManager::OnReward(const std::string& /*adUnitId*/, const vl::AdReward& /*reward*/,
                                 const vl::AdInfo& info) {
    // Only the flag is set here; AwaitReward reads it after the close and gives the answer.
    _isRewardedAds = true;
    if (auto* tracking = Tracking()) tracking->RewardComplete(_rewardedType, info.networkName);
}

}  // namespace MainGame::Services::AdsService::Manager
