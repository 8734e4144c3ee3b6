#pragma once
// AdTrackingService: turns the ad managers' calls into analytics events (through
// IAnalyticsService::instance) and attribution events and revenue (through IMMPService::instance). No
// state; a report made while either service is missing or not ready is dropped by that side alone.
#include <memory>
#include <string>
#include <string_view>

#include "game/services/tracking/IAdTrackingService.h"

namespace MainGame::Services::Tracking {

class AdTrackingService final : public Interfaces::IAdTrackingService {
public:
    // Fills `Instance` with the single instance when it is empty (the library does so when it loads).
    static void Install();

    void BannerShow(const std::string& adNetwork) override;
    void BannerClick(const std::string& adNetwork) override;
    void BannerLoadFail(const std::string& error) override;
    void InterCallShow(const std::string& intersSource) override;
    void InterReady(const std::string& adNetwork) override;
    void InterCanShow(const std::string& intersSource) override;
    void InterNotReady(const std::string& intersSource, AdsFailReason reason) override;
    void InterLoadFailed(const std::string& errorCode, const std::string& message) override;
    void InterShowFail(const std::string& intersSource, const std::string& adNetwork,
                       const std::string& error) override;
    void InterShow(const std::string& intersSource, const std::string& adNetwork) override;
    void InterClose(const std::string& intersSource, const std::string& adNetwork) override;
    void InterClick(const std::string& intersSource, const std::string& adNetwork) override;
    void CountInterShow(int count) override;
    void RewardReady(const std::string& adsNetwork) override;
    void RewardedLoadFailed(const std::string& errorCode, const std::string& message) override;
    void RewardClickToShow(const std::string& rewardedType) override;
    void RewardNotReady(const std::string& rewardedType, AdsFailReason reason) override;
    void RewardShow(const std::string& rewardedType, const std::string& adsNetwork) override;
    void RewardShowFail(const std::string& rewardedType, const std::string& error,
                        const std::string& adsNetwork) override;
    void RewardClick(const std::string& rewardedType, const std::string& adsNetwork) override;
    void RewardComplete(const std::string& rewardedType, const std::string& adsNetwork) override;
    void RewardSkip(const std::string& rewardedType) override;
    void MRecShow(const std::string& adNetwork) override;
    void MRecClick(const std::string& adNetwork) override;
    void MRecLoadFail(const std::string& error) override;
    void MRecAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) override;
    void OpenAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) override;
    void CollapsibleBannerAdPaidEvent(const vl::AdValue& adInfo,
                                      const vl::ResponseInfo& responseInfo) override;
    void ImmersiveAdPaidEvent(const vl::AdValue& adInfo, const std::string& adSource,
                              const std::string& adUnit) override;
    void AdRevenuePaidEvent(const vl::AdInfo& adInfo) override;

    // Not part of the interface and not called by the game: "inters_click_to_show" with the source.
    void InterClickToShow(const std::string& intersSource);

private:
    // Slots 25 to 28 end here, with their format label.
    void SecondNetworkPaid(const vl::AdValue& adInfo, const std::string& adSource, const std::string& adUnit,
                           std::string_view formatLabel);
};

}  // namespace MainGame::Services::Tracking
