/*
 * Passes the game's ad calls on to one manager per format and holds back those that must wait for
 * the mediation SDK. Initial publishes the service and loads the record that decides which MREC is
 * used; InitAdService then starts the SDK, whose event sets _isFinishInitialized. Loads wait for
 * that flag in routines, while displays, hides, ShowInter and ShowReward test it once and give up
 * if it is false. The availability and MREC state queries and ShowResumeAds go to their managers
 * without testing it.
 */
#include "game/services/ads/AdService.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/services/ads/BannerAdManager.h"
#include "game/services/ads/CollapsibleBannerAdManager.h"
#include "game/services/ads/InterstitialAdManager.h"
#include "game/services/ads/MRecAdManager.h"
#include "game/services/ads/MRecSecondNetworkAdManager.h"
#include "game/services/ads/OpenAdsManager.h"
#include "game/services/ads/RewardedAdManager.h"
#include "game/services/ads/SDKConfigCheck.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService {

VL_COMPONENT(AdService);

using Manager::BannerAdManager;
using Manager::CollapsibleBannerAdManager;
using Manager::InterstitialAdManager;
using Manager::MRecAdManager;
using Manager::MRecSecondNetworkAdManager;
using Manager::OpenAdsManager;
using Manager::RewardedAdManager;

namespace {
// A pending banner tap belongs to the world it was made in.
const bool kClickDroppedOnReset = [] {
    // The flag is static, so it outlives the service object and has to be cleared by hand here.
    vl::Engine::AddResetHook([] { AdService::isBannerClick = false; });
    return true;
}();
}  // namespace

void AdService::Initial() {
    (void)kClickDroppedOnReset;
    // Published before the record is read, so the early return below still leaves a service that
    // callers can reach.
    instance = vl::Ref<IAdService>(this);
    sdkConfigSetting = SDKConfigSetting::Load();
    if (!sdkConfigSetting) {
        vl::LogErrorFormat("AdService: no record \"{}\"; the banner, MREC and app-open units are unknown",
                           SDKConfigSetting::kResourcePath);
        // With no record UseSecondNetworkMRec answers false, so the MREC calls go to the mediation
        // manager.
        return;
    }
    // Problems are logged and nothing more: the record stays in use with whatever values it has.
    for (const std::string& problem : CheckSDKConfigSetting(*sdkConfigSetting))
        vl::LogWarningFormat("AdService: \"{}\": {}", SDKConfigSetting::kResourcePath, problem);
}

void AdService::InitAdService() {
    vl::IAdMediation& ads = vl::Sdk::Ads();
    // The consent step has ended by now; its answer is the player's choice (or no form needed).
    ads.SetHasUserConsent(vl::Sdk::Consent().CanRequestAds());
    ads.SetDoNotSell(false);
    // Subscribed before InitializeSdk, so an event raised during that call is not missed.
    initialized_ = ads.OnSdkInitializedEvent.Subscribe(
        this, [this](const vl::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    ads.InitializeSdk();
}

void AdService::OnSdkInitialized(const vl::SdkConfiguration& /*configuration*/) {
    // Nothing is started from here; each waiting routine sees the flag through its own condition.
    _isFinishInitialized = true;
}

// `slot` serves the error text alone. When the routine cannot start, `load` is dropped and not
// tried again, so the caller must ask once more.
void AdService::WhenInitialized(const char* slot, std::function<void()> load) {
    if (!vl::StartCoroutine(this, WaitForSdk(std::move(load))))
        vl::LogErrorFormat("AdService.{}: the service object is inactive; nothing is loaded", slot);
}

// `load` is taken by value so that the coroutine frame owns it through the wait; a reference could
// dangle once WhenInitialized returns.
vl::Routine AdService::WaitForSdk(std::function<void()> load) {
    co_await vl::WaitUntil{[this] { return _isFinishInitialized; }};
    load();
}

bool AdService::UseSecondNetworkMRec() const {
    return sdkConfigSetting && sdkConfigSetting->UseSecondNetworkMRec;
}

void AdService::LoadInters() {
    // Instance() is called inside the lambda, so this request does not create the manager before
    // the SDK is ready. That matters because the manager's constructor reads its unit list from
    // remote configuration once.
    WhenInitialized("LoadInters", [] { InterstitialAdManager::Instance().LoadInterstitial(0); });
}

void AdService::LoadReward() {
    WhenInitialized("LoadReward", [] { RewardedAdManager::Instance().LoadRewardedAd(0); });
}

void AdService::LoadBanner(PositionADS bannerAdPos, vl::Color color) {
    // Position and colour are captured by value because the wait can outlast this call. Requests
    // are not merged: two calls made before initialisation load the banner twice.
    WhenInitialized("LoadBanner", [bannerAdPos, color] {
        BannerAdManager::Instance().LoadAndShowBanner(bannerAdPos, color);
    });
}

void AdService::LoadMrec() {
    // The network is chosen after the wait, from the record as it stands then.
    WhenInitialized("LoadMrec", [this] {
        if (UseSecondNetworkMRec()) {
            MRecSecondNetworkAdManager::Instance().LoadMRec();
        } else {
            MRecAdManager::Instance().LoadMRec(PositionADS::BottomCenter);
        }
    });
}

void AdService::LoadCollapsible() {
    WhenInitialized("LoadCollapsible", [] { CollapsibleBannerAdManager::Instance().LoadAndShowBanner(); });
}

void AdService::DisplayBanner() {
    if (_isFinishInitialized) BannerAdManager::Instance().DisplayBanner();
}

// A hide made before initialisation is not remembered, so a LoadBanner still waiting shows its
// banner when it runs.
void AdService::HideBanner() {
    if (_isFinishInitialized) BannerAdManager::Instance().HideBanner();
}

void AdService::DisplayCollapsible() {
    if (_isFinishInitialized) CollapsibleBannerAdManager::Instance().DisplayBanner();
}

void AdService::HideCollapsible() {
    if (_isFinishInitialized) CollapsibleBannerAdManager::Instance().HideBanner();
}

bool AdService::IsMrecShowing() {
    if (UseSecondNetworkMRec()) return MRecSecondNetworkAdManager::Instance().IsShowingAds;
    return MRecAdManager::Instance().IsShowingAds;
}

AdService::PositionADS AdService::GetCurrentMRecPosition() {
    // The second network's MREC always sits at the bottom of the screen.
    if (UseSecondNetworkMRec()) return PositionADS::BottomCenter;
    return MRecAdManager::Instance().GetCurrentPos();
}

void AdService::DisplayMRec(PositionADS position) {
    if (!_isFinishInitialized) return;
    if (UseSecondNetworkMRec()) {
        MRecSecondNetworkAdManager::Instance().DisplayMRecBanner();  // its view has one place
    } else {
        MRecAdManager::Instance().DisplayMRec(position);
    }
}

void AdService::HideMRec() {
    if (!_isFinishInitialized) return;
    if (UseSecondNetworkMRec()) {
        MRecSecondNetworkAdManager::Instance().HideMRecBanner();
    } else {
        MRecAdManager::Instance().HideMRec();
    }
}

// Before initialisation the completion runs inside this call, so callers must be ready for it to
// fire before ShowInter returns.
void AdService::ShowInter(const std::string& intersSource, std::function<void()> completeAction) {
    if (!_isFinishInitialized) {
        if (completeAction) completeAction();
        return;
    }
    InterstitialAdManager::Instance().ShowInterstitial(intersSource, std::move(completeAction), false);
}

bool AdService::IsAvailableInter() { return InterstitialAdManager::Instance().IsAvailableToShow(); }

// Looser than IsAvailableInter: it asks whether a unit is ready and leaves out the remote switch,
// the interval and any ad already on screen. ShowInterstitial tests the resume switch itself.
bool AdService::IsAvailableInterResume() {
    return InterstitialAdManager::Instance().FindReadyAdUnit().has_value();
}

// Works once: the interstitial manager clears the flag when it turns a resume request away, so the
// following one can go through.
void AdService::DontShowResumeAds() { InterstitialAdManager::Instance().DontShowResumeAds = true; }

// The remote value is read on each call, so the route can change during a run. `callBack` is moved
// in one branch or the other, and the chosen manager becomes responsible for it.
void AdService::ShowResumeAds(std::function<void()> callBack) {
    if (vl::Sdk::RemoteConfig().GetValue(Analytics::ConfigConstants::KeyShowOpenAdsResume).BooleanValue()) {
        OpenAdsManager::Instance().LoadAndShowIfAvailable(true, std::move(callBack));
        return;
    }
    InterstitialAdManager::Instance().ShowInterstitial("Resume", std::move(callBack), true);
}

bool AdService::IsAvailableRewarded() { return RewardedAdManager::Instance().FindReadyAdUnit().has_value(); }

void AdService::ShowReward(const std::string& rewardedType,
                           std::function<void(RewardedState)> rewardedAction) {
    if (!_isFinishInitialized) {
        // The caller gets its answer before ShowReward returns, and the request is not kept for
        // later.
        if (rewardedAction) rewardedAction(RewardedState::NotAvailable);
        return;
    }
    RewardedAdManager::Instance().ShowRewarded(std::move(rewardedAction), rewardedType);
}

}  // namespace MainGame::Services::AdsService
