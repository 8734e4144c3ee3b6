#pragma once
// OpenAdsManager: the second network's app-open ad, for the start-up request of the boot sequence and for
// the resume requests of the ad service. The loaded ad is kept until shown (a start-up ad that loads after
// the boot screen has gone waits for the next resume request). After every close, show failure and load
// failure a reset wait of 500 ms of scaled time loads the next ad without showing it; while loads keep
// failing that goes on about every 500 ms.
//
// A request's callback runs once: when its ad closes or fails to show, when its load fails, or at once
// when no ad is asked for. Reloads that follow find no callback left to run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "engine/async/Task.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/AdManager.h"

namespace vl {
class AppOpenAd;
struct AdError;
struct AdValue;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class OpenAdsManager final : public AdManager {
public:
    // Made on first use (the boot sequence makes it); kept until Engine::Reset.
    static OpenAdsManager& Instance();

    OpenAdsManager();

    std::string GetKeyRemoteEnable() const override;

    // The start-up request is (false, none); a resume request comes from AdService::ShowResumeAds.
    void LoadAndShowIfAvailable(bool isResumeAds, std::function<void()> callBack);
    // Shows the loaded ad when it can be shown and showing is asked for; otherwise loads a new one.
    void ReloadAOA(bool isShowIfAvaiable);
    // Shows the loaded ad, unless it is a start-up ad and the boot screen has gone.
    void ShowAOA();

    OpenAdsState openAdsState = OpenAdsState::Loading;
    bool DontShowOpenAds = false;
    // An ad was shown and less than the reset wait has passed since it closed or failed.
    bool IsShowingAds = false;

    static constexpr int kResetWaitMs = 500;

private:
    void OnLoaded(std::uint64_t load, std::shared_ptr<vl::AppOpenAd> ad, const vl::AdError* error);
    void OnAdClosed();
    void OnAdFailedToShow(const vl::AdError& error);
    void OnAdPaid(const vl::AdValue& value);
    void StartResetWait();
    vl::Task<void> ResetAfterWait(std::weak_ptr<const void> life);
    // Runs and forgets the stored callback, if any.
    void RunCallback();

    std::shared_ptr<vl::AppOpenAd> _ad;
    std::function<void()> _callBack;
    bool _isResumeAds = false;
    // A load is on its way; a request made meanwhile waits for it instead of loading a second ad.
    bool loading_ = false;
    bool showWhenLoaded_ = false;
    std::uint64_t load_ = 0;
    std::vector<vl::Connection> adConnections_;  // the shown ad's handlers
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace MainGame::Services::AdsService::Manager
