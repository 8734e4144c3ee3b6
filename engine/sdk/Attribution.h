#pragma once
// The mobile attribution SDK: initialised with the developer key and the app id, started, then sent
// named events and ad revenue. The key is a secret: the SDK never logs, records or writes it; call logs
// show its fingerprint (KeyFingerprint) at most.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

struct AdRevenueData {
    std::string monetizationNetwork;
    int mediationNetwork = 1;  // the SDK's mediation code
    std::string currencyIso4217Code = "USD";
    double eventRevenue = 0.0;
};

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void InitSdk(std::string_view devKey, std::string_view appId) = 0;
    // Starts after InitSdk with a key; `onStarted` (optional) runs once when it reports it is initialised.
    virtual void StartSdk(std::function<void()> onStarted = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SendEvent(std::string_view name, const AttributionValues& values) = 0;
    virtual void LogAdRevenue(const AdRevenueData& data, const AttributionValues& additionalParameters) = 0;
};

// The attribution developer key: the environment variable VAULTLINE_ATTRIBUTION_KEY when it is set and
// not empty, else `placeholder` (the configuration record's value).
std::string ResolveAttributionKey(std::string_view placeholder);
// "sha256:" and the first 8 hex digits of the secret's SHA-256: enough to tell keys apart in a log,
// nothing to recover the key from.
std::string KeyFingerprint(std::string_view secret);

}  // namespace vl
