#pragma once
// AnalyticsService: the persistent service in front of the analytics and remote-configuration service.
// Its start pushes the built-in defaults of every remote key (record "RemoteConfigSetting"), has the
// service check its dependencies (analytics becomes usable), then fetches and activates the server's
// values (remote configuration becomes available). Remote values are read by each reader at the moment
// of use, through vl::Sdk::RemoteConfig(); this service only sends events.
#include <string_view>

#include "engine/sdk/SdkTypes.h"
#include "game/foundation/framework/Singleton.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace vl {
struct FetchResult;
}

namespace MainGame::Services::Analytics {

class AnalyticsService final : public Utils::Singleton<AnalyticsService>,
                               public Interfaces::IAnalyticsService {
public:
    using Interfaces::IAnalyticsService::LogEvent;

    // Publishes `instance` (and the two trackers, when nothing filled their slots yet) and begins the
    // start sequence; returns at once, the sequence goes on in later frames.
    void Initial() override;

    // Dropped until the dependencies were confirmed, and when the name is empty. The list is read as
    // (name, value) pairs; an odd last item is ignored. A value becomes a text (texts; booleans as
    // "True"/"False"), a floating (float, double) or an integer (32/64-bit) parameter; a pair whose value
    // or name is none is left out.
    void LogEvent(std::string_view nameEvent, const Interfaces::AnalyticsParams& eventParams) override;
    bool IsAvailable() override { return isAvailable; }

    bool isTrackingAvailable = false;  // the dependencies answered Available
    bool isAvailable = false;          // the fetch-and-activate completed

private:
    void OnDefaultsStored();
    void OnDependencies(vl::DependencyStatus status);
    void OnFetched(const vl::FetchResult& result);
};

}  // namespace MainGame::Services::Analytics
