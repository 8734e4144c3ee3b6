#pragma once
// MMPService: the persistent service that starts the mobile attribution SDK and sends it the game's
// attribution events and ad revenue. Its start loads the record "SDKConfigSetting", initialises the SDK
// with the attribution key and the app id and starts it; until the SDK reports that it is initialised,
// every event and revenue report is dropped (silently: an early report is expected, not a fault).
#include <map>
#include <string>
#include <string_view>

#include "game/foundation/framework/Singleton.h"
#include "game/services/tracking/IMMPService.h"

namespace MainGame::Services::MMP {

class MMPService final : public Utils::Singleton<MMPService>, public Interfaces::IMMPService {
public:
    using Interfaces::IMMPService::LogEvent;

    // Publishes `instance`, then initialises and starts the SDK. The key is the setting's when one is
    // set (vl::ResolveAttributionKey), else the record's; it is handed to the SDK and never logged.
    void Initial() override;

    void LogEvent(std::string_view eventName, const Interfaces::AnalyticsParams& eventParams) override;
    void LogAdRevenue(std::string_view monetizationNetwork, AdsMediation mediationNetwork,
                      double eventRevenue, std::string_view revenueCurrency, AdsFormat adsFormat,
                      std::string_view adUnitName,
                      const std::map<std::string, std::string>& additionalParameters) override;
};

}  // namespace MainGame::Services::MMP
