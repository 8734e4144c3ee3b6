#pragma once
// IMMPService: the game's wrapper of the mobile attribution SDK. Nothing is sent before the SDK reports
// that it is initialised; what comes earlier is dropped here, not queued.
//
// `instance` lives on the interface so callers need this header alone; MMPService sets it when it starts
// and inherits the slot.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace MainGame::Services::MMP {

// The attribution SDK's ad format of a revenue report.
enum class AdsFormat : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
// Who served a paid impression: the second ad network, a mediation platform the game does not use, the
// ad mediation SDK.
enum class AdsMediation : std::int32_t { SecondNetwork = 0, OtherMediation = 1, Mediation = 2 };

// The attribution SDK's mediation code: 3 the ad mediation SDK, 2 the unused platform, 1 anything else.
constexpr int MediationCode(AdsMediation mediation) {
    switch (mediation) {
        case AdsMediation::Mediation:
            return 3;
        case AdsMediation::OtherMediation:
            return 2;
        default:
            return 1;
    }
}

}  // namespace MainGame::Services::MMP

namespace MainGame::Services::Interfaces {

class IMMPService {
public:
    inline static vl::Ref<IMMPService> instance;

    virtual ~IMMPService() = default;

    // An attribution event. The list is read as (name, value) pairs, each sent as text; a pair whose
    // value is none is skipped and an odd last item is ignored.
    virtual void LogEvent(std::string_view eventName, const AnalyticsParams& eventParams) = 0;
    void LogEvent(std::string_view eventName) { LogEvent(eventName, AnalyticsParams{}); }
    // A paid impression. The format and the unit do not reach the SDK's revenue record; extra values go
    // in `additionalParameters`.
    virtual void LogAdRevenue(std::string_view monetizationNetwork, MMP::AdsMediation mediationNetwork,
                              double eventRevenue, std::string_view revenueCurrency, MMP::AdsFormat adsFormat,
                              std::string_view adUnitName,
                              const std::map<std::string, std::string>& additionalParameters) = 0;
};

}  // namespace MainGame::Services::Interfaces
