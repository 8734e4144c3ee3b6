// The simulated attribution SDK. The developer key stays in this object: records and logs carry its
// fingerprint only.
#include "engine/sdk/Attribution.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/sdk/SdkInternal.h"

namespace vl {

// Picks the developer key, gives it a short printable fingerprint, and simulates the SDK that uses
// it. InitSdk must store a non-empty key before StartSdk will go ahead; StartSdk then queues the
// moment at which started_ turns true. Until that moment events and ad revenue are recorded as
// calls but dropped with a warning, and afterwards they also go out through Emit. Dropped ones are
// not kept for later, so callers wait for onStarted or IsInitialized before sending.
std::string ResolveAttributionKey(std::string_view placeholder) {
    if (const char* env = std::getenv("VAULTLINE_ATTRIBUTION_KEY"); env && *env) return env;
    return std::string(placeholder);
}

std::string KeyFingerprint(std::string_view secret) {
    // An empty secret gets a word of its own, so a log shows a missing key apart from a wrong one.
    if (secret.empty()) return "none";
    return "sha256:" + sdk_detail::Sha256Hex(secret).substr(0, 8);
}

namespace sdk_detail {
namespace {

constexpr const char* kSdk = "attribution";

bool LooksLikeKey(std::string_view key) {
    if (key.size() != 22) return false;
    for (char c : key) {
        // isalnum is undefined for negative values other than EOF, and a plain char can be
        // negative, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

class SimAttribution final : public IAttribution {
public:
    void InitSdk(std::string_view devKey, std::string_view appId) override {
        RecordCall(kSdk, "InitSdk", "key=" + KeyFingerprint(devKey) + " appId=" + Quote(appId));
        if (devKey.empty()) {
            LogError("Attribution SDK: InitSdk without a developer key; the SDK will not start");
        } else if (!LooksLikeKey(devKey)) {
            LogWarning("Attribution SDK: the developer key (" + KeyFingerprint(devKey) +
                       ") is not 22 letters and digits");
        }
        // Stored whatever the checks said: a key of odd shape only draws the warning, while an
        // empty one makes StartSdk refuse.
        key_ = std::string(devKey);
        appId_ = std::string(appId);
    }

    void StartSdk(std::function<void()> onStarted) override {
        RecordCall(kSdk, "StartSdk");
        if (key_.empty()) {
            LogError("Attribution SDK: StartSdk before InitSdk with a developer key; not started");
            return;
        }
        // starting_ covers the wait until delivery, when started_ is still false, so a second call
        // cannot queue a second start.
        if (starting_ || started_) return;
        starting_ = true;
        Deliver(Scenario().attribution.startLatency, [this, cb = std::move(onStarted)] {
            // Set before the callback runs, so events sent from inside onStarted are accepted.
            started_ = true;
            RecordCallback(kSdk, "OnStarted");
            if (cb) cb();
        });
    }

    bool IsInitialized() const override { return started_; }

    void SendEvent(std::string_view name, const AttributionValues& values) override {
        std::string detail = "name=" + Quote(name);
        std::vector<EventField> fields;
        for (const auto& [k, v] : values) {
            detail += " " + k + "=" + Quote(v);
            fields.push_back({k, v});
        }
        // Recorded before the check, so a dropped event still shows among the calls.
        RecordCall(kSdk, "SendEvent", detail);
        if (!started_) {
            LogWarning("Attribution SDK: event " + Quote(name) + " before the SDK started; dropped");
            return;
        }
        Emit("attribution", std::string(name), std::move(fields), true);
    }

    void LogAdRevenue(const AdRevenueData& data, const AttributionValues& additional) override {
        std::string detail = "network=" + Quote(data.monetizationNetwork) +
                             " mediation=" + std::to_string(data.mediationNetwork) +
                             " currency=" + data.currencyIso4217Code + " revenue=" + Num(data.eventRevenue);
        // The emitted fields keep their number types, while detail holds the same data as text for
        // the call record.
        std::vector<EventField> fields{
            {"monetization_network", data.monetizationNetwork},
            {"mediation_network", static_cast<std::int64_t>(data.mediationNetwork)},
            {"currency", data.currencyIso4217Code},
            {"revenue", data.eventRevenue}};
        for (const auto& [k, v] : additional) {
            detail += " " + k + "=" + Quote(v);
            fields.push_back({k, v});
        }
        RecordCall(kSdk, "LogAdRevenue", detail);
        if (!started_) {
            LogWarning("Attribution SDK: ad revenue before the SDK started; dropped");
            return;
        }
        Emit("attribution", "ad_revenue", std::move(fields), true);
    }

private:
    std::string key_;  // secret: never logged, recorded or written
    std::string appId_;
    bool starting_ = false;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<IAttribution> MakeAttribution() { return std::make_unique<SimAttribution>(); }

}  // namespace sdk_detail
}  // namespace vl
