#pragma once
// InterstitialAdManager: the mediation SDK's full-screen interstitials at the game's pacing points. The
// requester's completion runs once: when the ad it asked for is over, or at once when none is shown.
//
// Pacing: the remote switch "inters_enabled" (resume requests: "resume_ads"), "ads_interval" seconds
// since the last close (stored "last_time_inters", also written by the rewarded completion and the resume
// app-open close), no other full-screen ad on screen, and the stored frame rate above "min_fps_inters".
// Units come from the remote list "list_interstitial_id", read once when the manager is made.
//
// One request is served at a time. A request made while an interstitial is on screen is completed at
// once and leaves the shown one its callback; a resume request waiting out its 500 ms is completed when a
// newer request takes its place.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AdWaterfall.h"

namespace MainGame::Services::AdsService::Manager {

class InterstitialAdManager final : public FullscreenAdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static InterstitialAdManager& Instance();

    InterstitialAdManager();

    std::string GetKeyRemoteEnable() const override;

    void LoadInterstitial(int index);
    bool IsAvailableToShow();
    // The first unit in list order with a ready interstitial; none for an empty list.
    std::optional<std::string> FindReadyAdUnit() const;
    bool IsEnoughTimeToShow();
    void ShowInterstitial(const std::string& intersSource, std::function<void()> callbackAfterShowInter,
                          bool isResumeAd);
    // Runs and clears the stored completion, if any.
    void ResumeToGame();

    std::vector<std::string> AdUnitIds;
    int retryAttempt = 0;
    bool IsShowingAds = false;
    bool DontShowResumeAds = false;

    // The stored count of displays stops at this; later displays send no count event.
    static constexpr std::int32_t kMaxCountedShows = 20;
    static constexpr int kResumeWaitMs = 500;

private:
    vl::Task<void> ResumeAfterWait(std::uint64_t request);
    // Steps 7 and 8 of a request: the can-show report and the show of a ready unit.
    void ShowReadyUnit();

    void OnLoaded(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnDisplayFailed(const std::string& adUnitId, const vl::AdErrorInfo& error,
                         const vl::AdInfo& info) override;
    void OnClicked(const std::string& adUnitId, const vl::AdInfo& info) override;
    void OnHidden(const std::string& adUnitId, const vl::AdInfo& info) override;

    std::string _currentIntersSource;
    std::function<void()> _callbackEndInter;
    std::uint64_t request_ = 0;  // the number of the request now stored
    AdWaterfall waterfall_;
};

}  // namespace MainGame::Services::AdsService::Manager
