/*
 * Starts the attribution SDK and forwards events and ad revenue to it. Initial publishes this
 * object in the interface's slot, resolves the key and starts the SDK; both logging methods then
 * ask the SDK itself whether it is initialized, so this class keeps no ready flag of its own.
 */
#include "game/services/tracking/MMPService.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/ports/SDKConfigSetting.h"

namespace MainGame::Services::MMP {

VL_COMPONENT(MMPService);

void MMPService::Initial() {
    // Set before the key is checked, so callers find a service even when attribution stays off.
    instance = vl::Ref<IMMPService>(this);

    std::shared_ptr<const AdsService::SDKConfigSetting> config = AdsService::SDKConfigSetting::Load();
    if (!config) {
        vl::LogError(std::string("MMPService: no record \"") + AdsService::SDKConfigSetting::kResourcePath +
                     "\"; the attribution key can only come from its setting");
    }
    // A missing record is not fatal: an empty text goes in and the key may still come from its
    // setting.
    const std::string key = vl::ResolveAttributionKey(config ? config->AttributionKey : std::string());
    if (key.empty()) {
        vl::LogError("MMPService: no attribution key (set VAULTLINE_ATTRIBUTION_KEY); attribution is off");
        return;
    }
    vl::IAttribution& sdk = vl::Sdk::Attribution();
    sdk.InitSdk(key, config ? config->IOSAppId : std::string());
    sdk.StartSdk();
}

void MMPService::LogEvent(std::string_view eventName, const Interfaces::AnalyticsParams& eventParams) {
    vl::IAttribution& sdk = vl::Sdk::Attribution();
    if (!sdk.IsInitialized()) return;
    vl::AttributionValues values;
    // Comparing i + 1 with the size also handles an empty list, where size() - 1 would wrap around
    // to a huge number.
    for (std::size_t i = 0; i + 1 < eventParams.size(); i += 2) {
        if (eventParams[i + 1].IsNone()) continue;
        values.emplace_back(eventParams[i].ToText(), eventParams[i + 1].ToText());
    }
    sdk.SendEvent(eventName, values);
}

void MMPService::LogAdRevenue(std::string_view monetizationNetwork, AdsMediation mediationNetwork,
                              double eventRevenue, std::string_view revenueCurrency, AdsFormat /*adsFormat*/,
                              std::string_view /*adUnitName*/,
                              const std::map<std::string, std::string>& additionalParameters) {
    vl::IAttribution& sdk = vl::Sdk::Attribution();
    if (!sdk.IsInitialized()) return;
    vl::AdRevenueData data;
    data.monetizationNetwork = std::string(monetizationNetwork);
    // The SDK gets the number from MediationCode, not the enum's own value: SecondNetwork is 0 in
    // the enum but is sent as 1.
    data.mediationNetwork = MediationCode(mediationNetwork);
    data.currencyIso4217Code = std::string(revenueCurrency);
    data.eventRevenue = eventRevenue;
    sdk.LogAdRevenue(data, vl::AttributionValues(additionalParameters.begin(), additionalParameters.end()));
}

}  // namespace MainGame::Services::MMP
