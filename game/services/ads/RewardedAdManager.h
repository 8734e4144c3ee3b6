#pragma once
// RewardedAdManager: the mediation SDK's rewarded ads. Every request gets exactly one answer: Completed
// (the reward was granted), Skip (the ad closed without it) or NotAvailable (nothing could be shown),
// the last one within the call. The SDK may grant the reward shortly after the close, so a closed ad is
// answered after up to 20 tests 100 ms apart (scaled game time); no reward by then is a Skip.
//
// Units come from the remote list "list_rewarded_id", read once when the manager is made; loading follows
// the same waterfall as the interstitial's.
//
// While an ad is shown (until its answer) a new request is answered NotAvailable at once. Each answer
// carries the number of its request, so a late SDK report or an old close wait never answers a newer
// request, and no request is answered twice.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AdWaterfall.h"

namespace MainGame::Services::AdsService::Manager {

class RewardedAdManager final : public FullscreenAdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static RewardedAdManager& Instance();

    RewardedAdManager();

    std::string GetKeyRemoteEnable() const override;

    void ShowRewarded(std::function<void(RewardedState)> rewardedAction, const std::string& type);
    void LoadRewardedAd(int index);
    std::optional<std::string> FindReadyAdUnit() const;
    // Answer the current request Skip, then report the skip.
    void RewardedAdSkipped();
    // Answer the current request Completed. The game completes through the close wait instead.
    void RewardedAdCompleted();

    std::vector<std::string> AdUnitIds;
    int retryAttempt = 0;
    bool IsShowingAds = false;

    static constexpr int kRewardTests = 20;
    static constexpr int kRewardTestIntervalMs = 100;

private:
    // Answers request `request` once; clears IsShowingAds first, so the answer may ask for the next ad.
    void Answer(std::uint64_t request, RewardedState state);
    void Skipped(std::uint64_t request);
    vl::Task<void> AwaitReward(std::uint64_t request);

    void OnLoaded(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnDisplayFailed(const std::string& adUnitId, const vl::AdErrorInfo& error,
                         const vl::AdInfo& info) override;
    void OnClicked(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnHidden(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnReward(const std::string& adUnitId, const vl::AdReward& reward, const vl::AdInfo& info);

    // The answer of the current request, until it is given.
    std::function<void(RewardedState)> OnRewardedAction;
    std::string _rewardedType;
    bool _isRewardedAds = false;
    std::uint64_t request_ = 0;  // the number of the current request
    AdWaterfall waterfall_;
};

}  // namespace MainGame::Services::AdsService::Manager
