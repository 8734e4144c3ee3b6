#pragma once
// IAdService: the one entry through which the game asks for advertising. The ad service publishes itself
// in `instance` when it starts; every caller goes through that slot and treats an empty slot as "no ads".
//
// The slot lives on the interface so that callers reach it from this header alone; the service class
// (AdService) inherits it, so `AdService::instance` is this same slot. Do not redeclare it there.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace MainGame::Services::AdsService::Manager {

// Banner and MREC positions; the number is the mediation SDK's ad-view position of the same number.
enum class PositionADS : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// What the caller of a rewarded show is told.
enum class RewardedState : std::int32_t { Completed = 0, Skip = 1, NotAvailable = 2 };

// Why an interstitial or rewarded ad was not shown; the member name is the "reason" of the not-ready events.
enum class AdsFailReason : std::int32_t { NoFills = 0, NoInternet = 1, LowFPS = 2 };

// Progress of the start-up app-open ad, read by the boot loading sequence.
enum class OpenAdsState : std::uint8_t { Loading = 0, ShowFailed = 1, ShowSuccess = 2 };

}  // namespace MainGame::Services::AdsService::Manager

namespace MainGame::Services::Interfaces {

class IAdService {
public:
    using PositionADS = AdsService::Manager::PositionADS;
    using RewardedState = AdsService::Manager::RewardedState;

    // The live ad service; empty before it started and once its object is gone.
    inline static vl::Ref<IAdService> instance;

    virtual ~IAdService() = default;

    // Starts the mediation SDK with the player's consent. Loads asked for before it has finished wait for
    // it; displays and hides before it do nothing; the two shows answer at once.
    virtual void InitAdService() = 0;
    virtual void LoadInters() = 0;
    virtual void LoadReward() = 0;
    virtual void LoadBanner(PositionADS bannerAdPos, vl::Color color) = 0;
    virtual void LoadMrec() = 0;
    virtual void LoadCollapsible() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DisplayCollapsible() = 0;
    virtual void HideCollapsible() = 0;
    virtual bool IsMrecShowing() = 0;
    virtual PositionADS GetCurrentMRecPosition() = 0;
    virtual void DisplayMRec(PositionADS position) = 0;
    virtual void HideMRec() = 0;
    // A tap on any banner or MREC is pending until reset.
    virtual bool IsBannerClicked() = 0;
    virtual void ResetBannerClicked() = 0;
    // `completeAction` runs once, when the interstitial step ends, whether an ad was shown or not.
    virtual void ShowInter(const std::string& intersSource, std::function<void()> completeAction) = 0;
    virtual bool IsAvailableInter() = 0;
    virtual bool IsAvailableInterResume() = 0;
    virtual void DontShowResumeAds() = 0;
    virtual void ShowResumeAds(std::function<void()> callBack) = 0;
    virtual bool IsAvailableRewarded() = 0;
    // `rewardedAction` runs once with the outcome; at once with NotAvailable when nothing can be shown.
    virtual void ShowReward(const std::string& rewardedType,
                            std::function<void(RewardedState)> rewardedAction) = 0;
};

}  // namespace MainGame::Services::Interfaces
