/*
 * Brings up analytics and remote config in a chain of callbacks, and sends game events once the
 * chain has gone far enough. Initial stores the defaults, then the dependencies are checked, then
 * the remote values are fetched; each step starts only from the answer to the one before. A usable
 * dependency check opens LogEvent, while only a successful fetch sets isAvailable. LogEvent turns
 * a flat list of alternating names and values into typed SDK parameters.
 */
#include "game/services/analytics/AnalyticsService.h"

#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/text/NumberFormat.h"
#include "game/services/analytics/RemoteConfigSetting.h"
#include "game/services/tracking/AdTrackingService.h"
#include "game/services/tracking/GameTrackingService.h"

namespace MainGame::Services::Interfaces {

// An empty value gives empty text, and a bool gives "True" or "False", the same words ToParameter
// sends.
std::string AnalyticsValue::ToText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else {
                return vl::ToString(v);
            }
        },
        value_);
}

}  // namespace MainGame::Services::Interfaces

namespace MainGame::Services::Analytics {

VL_COMPONENT(AnalyticsService);

namespace {

// A float keeps the value its text shows (2.1f goes out as 2.1, not 2.0999999046325684).
double WidenFloat(float v) {
    // to_chars writes the shortest text that reads back as the same float, which fits well within
    // 32 characters. It adds no terminator, so written.ptr marks the end for from_chars. If the
    // conversion fails, the plain cast stands.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v);
    double out = static_cast<double>(v);
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, out);
    return out;
}

// The parameter a value becomes, or false when the pair is left out.
bool ToParameter(const std::string& name, const Interfaces::AnalyticsValue& value,
                 std::vector<vl::AnalyticsParameter>& out) {
    return std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                // A name whose value is empty is dropped as a pair; no blank parameter is sent in
                // its place.
                return false;
            } else if constexpr (std::is_same_v<V, std::string>) {
                out.emplace_back(name, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                out.emplace_back(name, v ? "True" : "False");
            } else if constexpr (std::is_same_v<V, float>) {
                out.emplace_back(name, WidenFloat(v));
            } else if constexpr (std::is_same_v<V, double>) {
                out.emplace_back(name, v);
            } else {
                // The remaining alternatives are sent as 64-bit integers.
                out.emplace_back(name, static_cast<std::int64_t>(v));
            }
            return true;
        },
        value.storage());
}

}  // namespace

void AnalyticsService::Initial() {
    // Published before the remote steps begin, so the service can be reached while they are
    // pending; events logged until then are dropped by LogEvent.
    instance = vl::Ref<IAnalyticsService>(this);
    Tracking::AdTrackingService::Install();
    Tracking::GameTrackingService::Install();

    std::string error;
    std::shared_ptr<const RemoteConfigSetting> setting = RemoteConfigSetting::Load(error);
    if (!setting) {
        vl::LogError("AnalyticsService: cannot use the record \"" +
                     std::string(RemoteConfigSetting::kResourcePath) + "\" (" + error +
                     "); the built-in defaults are pushed");
        // A default-constructed record takes the place of the unusable one, so the chain below
        // runs the same way in both cases.
        setting = std::make_shared<const RemoteConfigSetting>();
    }
    // Each answer comes in a later frame; the service may be gone by then (a test's reset, the end of
    // the run), so every step goes through a weak handle.
    vl::Ref<AnalyticsService> self(this);
    vl::Sdk::RemoteConfig().SetDefaults(setting->BuildDefaults(), [self] {
        if (AnalyticsService* service = self.get()) service->OnDefaultsStored();
    });
}

void AnalyticsService::OnDefaultsStored() {
    vl::Ref<AnalyticsService> self(this);
    vl::Sdk::RemoteConfig().CheckAndFixDependencies([self](vl::DependencyStatus status) {
        if (AnalyticsService* service = self.get()) service->OnDependencies(status);
    });
}

void AnalyticsService::OnDependencies(vl::DependencyStatus status) {
    if (status != vl::DependencyStatus::Available) {
        vl::LogError(std::string("AnalyticsService: the analytics dependencies are not usable: ") +
                     vl::ToString(status) + "; no analytics for this run, remote reads keep the defaults");
        // Ends the chain: nothing is fetched, and both flags keep their values.
        return;
    }
    // Set before the fetch is started, so events can go out while it runs and also after it fails.
    isTrackingAvailable = true;
    vl::Ref<AnalyticsService> self(this);
    vl::Sdk::RemoteConfig().FetchAndActivate([self](const vl::FetchResult& result) {
        if (AnalyticsService* service = self.get()) service->OnFetched(result);
    });
}

void AnalyticsService::OnFetched(const vl::FetchResult& result) {
    if (!result.success) {
        vl::LogWarning("AnalyticsService: fetching the remote values failed (" + result.error +
                       "); the values held now stay");
        // Only isAvailable is left unset; event logging stays on.
        return;
    }
    isAvailable = true;
}

void AnalyticsService::LogEvent(std::string_view nameEvent, const Interfaces::AnalyticsParams& eventParams) {
    // Events that come too early are discarded, not queued for later.
    if (!isTrackingAvailable) return;
    if (nameEvent.empty()) {
        vl::LogWarning("AnalyticsService: an event without a name is not sent");
        return;
    }
    std::vector<vl::AnalyticsParameter> parameters;
    // Entries are read in pairs, and a last name without a value is ignored: with 5 entries the
    // loop handles 0-1 and 2-3, then stops because 4 + 1 is not below 5. Adding to i, rather than
    // subtracting from the unsigned size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < eventParams.size(); i += 2) {
        if (eventParams[i].IsNone()) continue;
        // The result is not needed: a pair that is left out has added nothing to parameters, and
        // the event is still sent with the others.
        ToParameter(eventParams[i].ToText(), eventParams[i + 1], parameters);
    }
    vl::Sdk::Analytics().LogEvent(nameEvent, parameters);
}

}  // namespace MainGame::Services::Analytics
