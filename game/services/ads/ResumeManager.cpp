/*
 * Decides, when the app comes back to the foreground, whether a resume ad is asked for and how.
 * OnApplicationPause lets one check through per pause, CheckShowResume rules out returns from
 * another ad or a rating visit, and a remote switch then picks ResumeByAOA or ResumeByInter. Both
 * lead to the ad service's ShowResumeAds. The second first hides the banner views, puts up a
 * loading overlay and sets the time scale; its callback takes the overlay down, asks for the
 * banner and restores the time scale.
 */
#include "game/services/ads/ResumeManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAppReviewService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/ads/InterstitialAdManager.h"
#include "game/services/ads/OpenAdsManager.h"
#include "game/services/ads/RewardedAdManager.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService {

VL_COMPONENT(ResumeManager);

using Analytics::ConfigConstants;
using Controllers::Interfaces::IGameManager;
using Controllers::Interfaces::IUIManager;
using Interfaces::IAdService;
using Interfaces::IAppReviewService;
using Manager::InterstitialAdManager;
using Manager::OpenAdsManager;
using Manager::PositionADS;
using Manager::RewardedAdManager;
using Scripts::GameService::Preference::GamePreference;
using Utils::ToolUtils;

ResumeManager::ResumeManager() : preferenceService(GamePreference::Instance()) {}

void ResumeManager::TakeServices() {
    // Each pointer is filled only while empty, so a service that appears late is found on a later
    // call. The entry points call this too because a pause can come before the first Update.
    if (!_remoteConfig) _remoteConfig = &vl::Sdk::RemoteConfig();
    if (!_gamePreference) _gamePreference = GamePreference::Instance();
    if (!_adService) _adService = IAdService::instance;
}

void ResumeManager::Update() { TakeServices(); }

bool ResumeManager::IsResumeAdsOn() const {
    return _remoteConfig->GetValue(ConfigConstants::KeyResumeAdsEnabled).BooleanValue();
}

void ResumeManager::OnApplicationPause(bool pauseStatus) {
    TakeServices();
    // A stored level of 2 gives no resume ad, 3 does. This return also comes before the flag is
    // touched.
    if (!IsResumeAdsOn() || preferenceService->GetFirstOpenLevel() <= 2) return;
    if (pauseStatus) {
        hasShownAOAThisResume = false;
        return;
    }
    if (hasShownAOAThisResume) return;
    // Set before the check, so a resume that ends without an ad is used up too, until the next
    // pause resets the flag.
    hasShownAOAThisResume = true;
    CheckShowResume();
}

void ResumeManager::CheckShowResume() {
    TakeServices();
    IAppReviewService* review = IAppReviewService::instance.get();
    const bool rating = review && review->IsRating();
    // Closing a full-screen ad can bring the app back as well; these flags keep one ad from
    // leading straight to another.
    if (RewardedAdManager::Instance().IsShowingAds || InterstitialAdManager::Instance().IsShowingAds ||
        OpenAdsManager::Instance().IsShowingAds || rating) {
        // Back from the store page the rating popup opened: this return is that visit's end, not a resume.
        if (rating) review->SetRating(false);
        return;
    }
    if (!IsResumeAdsOn()) return;
    if (!_remoteConfig->GetValue(ConfigConstants::KeyShowOpenAdsResume).BooleanValue()) {
        ResumeByInter();
        return;
    }
    vl::Log("Show Open Ads Resume TEST");
    ResumeByAOA();
}

void ResumeManager::ResumeByAOA() {
    if (!_gamePreference->IsPlayedGame()) return;
    IAdService* ads = _adService.get();
    if (!ads) {
        vl::LogWarning("ResumeManager: no ad service; no resume ad");
        return;
    }
    ads->ShowResumeAds([] {});
}

void ResumeManager::ResumeByInter() {
    IAdService* ads = _adService.get();
    if (!ads || !_gamePreference->IsPlayedGame() || !ads->IsAvailableInterResume() ||
        !ToolUtils::IsInternetAvailable())
        return;
    // A newer resume replaces a wait still under way, so two waits do not each ask for an ad.
    vl::StopCoroutine(_threadCheckDelayShowResumeInter.get());
    _threadCheckDelayShowResumeInter = vl::StartCoroutine(this, CheckDelayShowResumeInter());
}

vl::Routine ResumeManager::CheckDelayShowResumeInter() {
    // Real time, because the game may be paused with a time scale of 0, where a scaled wait would
    // not end.
    co_await vl::WaitForSecondsRealtime{kDelayBeforeOverlay};
    IAdService* ads = _adService.get();
    if (!ads) co_return;
    if (ads->IsBannerClicked()) {
        ads->ResetBannerClicked();
        co_return;
    }
    HideBannerAndMrec();
    if (IUIManager* ui = IUIManager::Instance.get()) {
        ui->OpenLoadingIngameScreen();
    } else {
        vl::LogWarning("ResumeManager: no UI manager; the resume ad shows without its loading overlay");
    }
    co_await vl::WaitForSecondsRealtime{kDelayBeforeAd};
    ads = _adService.get();
    if (!ads) co_return;
    _oldTimeScale = vl::Time::timeScale();
    // OpenAdsManager's reset wait runs on scaled time and would stall at 0. A game paused at 0
    // runs at 1 during the ad and goes back to 0 in the callback.
    vl::Time::set_timeScale(1.f);
    // The ad may end after this scene (and this component) is gone: the time scale is the game's, so
    // it is put back whatever happened to us.
    const float oldTimeScale = _oldTimeScale;
    vl::Ref<ResumeManager> self(this);
    ads->ShowResumeAds([self, oldTimeScale] {
        if (IUIManager* ui = IUIManager::Instance.get()) ui->HideLoadingIngameScreen();
        // A delay of 0 waits one frame, so the banner can return even when the next line sets the
        // time scale back to 0.
        if (ResumeManager* manager = self.get()) manager->ShowAdsBannerAndMrec(0.f);
        vl::Time::set_timeScale(oldTimeScale);
    });
}

void ResumeManager::HideBannerAndMrec() {
    if (IAdService* ads = _adService.get()) ads->HideBanner();
    CheckMrecShowing();
}

void ResumeManager::CheckMrecShowing() {
    IAdService* ads = _adService.get();
    _isMrecShowing = ads && ads->IsMrecShowing();
    if (!_isMrecShowing) return;
    if (IGameManager* game = IGameManager::Instance.get()) {
        game->ShowMrec(false, PositionADS::BottomCenter);
    } else {
        ads->HideMRec();  // no game manager in this scene; the service hides it all the same
    }
}

void ResumeManager::ShowAdsBannerAndMrec(float timeDelay) {
    // An earlier delay is cut off, so only the newest call goes on to show the banner.
    vl::StopCoroutine(_threadDelayShowBannerAndMrec.get());
    _threadDelayShowBannerAndMrec = vl::StartCoroutine(this, DelayShowBannerAndMrec(timeDelay));
}

vl::Routine ResumeManager::DelayShowBannerAndMrec(float timeDelay) {
    // A scaled wait of 0 would never end while the time scale is 0; "0" means the next frame.
    if (timeDelay > 0.f) {
        co_await vl::WaitForSeconds{timeDelay};
    } else {
        co_await vl::NextFrame{};
    }
    if (IGameManager* game = IGameManager::Instance.get()) {
        game->ShowBanner(true);
    } else {
        vl::LogWarning("ResumeManager: no game manager; the banner stays hidden");
    }
}

void ResumeManager::CheckMrecShowAgain() {
    IAdService* ads = _adService.get();
    IGameManager* game = IGameManager::Instance.get();
    // Uses the position the ad service reports, so the rectangle returns there rather than at a
    // fixed BottomCenter.
    if (ads && game) game->ShowMrec(true, ads->GetCurrentMRecPosition());
}

}  // namespace MainGame::Services::AdsService
