#pragma once
// IAdTrackingService: what the ad managers report of every ad flow. Each step goes to analytics as a
// named event with parameters; a chosen few also go to attribution as a named event, and every paid
// impression goes to analytics as "ad_impression" and to attribution as ad revenue.
//
// `Instance` is the access point; it lives on the interface so the ad managers need this header alone,
// and AdTrackingService fills it with its single instance (the class inherits the slot).
#include <memory>
#include <string>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SecondAdNetwork.h"
#include "game/foundation/ports/IAdService.h"

namespace MainGame::Services::Interfaces {

class IAdTrackingService {
public:
    using AdsFailReason = AdsService::Manager::AdsFailReason;

    inline static std::shared_ptr<IAdTrackingService> Instance;

    virtual ~IAdTrackingService() = default;

    // An empty network name leaves the "ads_network" pair out; the event is still sent.
    virtual void BannerShow(const std::string& adNetwork) = 0;
    virtual void BannerClick(const std::string& adNetwork) = 0;
    virtual void BannerLoadFail(const std::string& error) = 0;
    virtual void InterCallShow(const std::string& intersSource) = 0;
    virtual void InterReady(const std::string& adNetwork) = 0;
    virtual void InterCanShow(const std::string& intersSource) = 0;
    virtual void InterNotReady(const std::string& intersSource, AdsFailReason reason) = 0;
    virtual void InterLoadFailed(const std::string& errorCode, const std::string& message) = 0;
    virtual void InterShowFail(const std::string& intersSource, const std::string& adNetwork,
                               const std::string& error) = 0;
    virtual void InterShow(const std::string& intersSource, const std::string& adNetwork) = 0;
    virtual void InterClose(const std::string& intersSource, const std::string& adNetwork) = 0;
    virtual void InterClick(const std::string& intersSource, const std::string& adNetwork) = 0;
    virtual void CountInterShow(int count) = 0;
    virtual void RewardReady(const std::string& adsNetwork) = 0;
    virtual void RewardedLoadFailed(const std::string& errorCode, const std::string& message) = 0;
    virtual void RewardClickToShow(const std::string& rewardedType) = 0;
    virtual void RewardNotReady(const std::string& rewardedType, AdsFailReason reason) = 0;
    virtual void RewardShow(const std::string& rewardedType, const std::string& adsNetwork) = 0;
    virtual void RewardShowFail(const std::string& rewardedType, const std::string& error,
                                const std::string& adsNetwork) = 0;
    virtual void RewardClick(const std::string& rewardedType, const std::string& adsNetwork) = 0;
    virtual void RewardComplete(const std::string& rewardedType, const std::string& adsNetwork) = 0;
    virtual void RewardSkip(const std::string& rewardedType) = 0;
    virtual void MRecShow(const std::string& adNetwork) = 0;
    virtual void MRecClick(const std::string& adNetwork) = 0;
    virtual void MRecLoadFail(const std::string& error) = 0;
    // Paid impressions of the second network; source and unit come from the loaded adapter.
    virtual void MRecAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) = 0;
    virtual void OpenAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) = 0;
    virtual void CollapsibleBannerAdPaidEvent(const vl::AdValue& adInfo,
                                              const vl::ResponseInfo& responseInfo) = 0;
    virtual void ImmersiveAdPaidEvent(const vl::AdValue& adInfo, const std::string& adSource,
                                      const std::string& adUnit) = 0;
    // A paid impression of the ad mediation SDK, any format.
    virtual void AdRevenuePaidEvent(const vl::AdInfo& adInfo) = 0;
};

}  // namespace MainGame::Services::Interfaces
