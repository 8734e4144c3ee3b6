/*
 * Common ground for the ad managers: switches and unit lists read from remote config, revenue
 * passed to tracking, and the wiring of fullscreen ad events to handler methods. AdManager gathers
 * the services it needs at construction. FullscreenAdManager subscribes to a given event source,
 * after which each ad event reaches its handler with the unit id and the ad or error details.
 */
#include "game/services/ads/AdManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/prefs/PreferenceService.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::AdsService::Manager {

AdManager::AdManager()
    : remoteConfig(vl::Sdk::RemoteConfig()),
      preferenceService(PreferenceService::Instance()),
      eventTrackingService(Interfaces::IAdTrackingService::Instance),
      sdkConfigSetting(SDKConfigSetting::Load()) {}

// The switch is looked up at every call under the key that GetKeyRemoteEnable gives; no result is
// kept here.
bool AdManager::IsEnableAds() const { return remoteConfig.GetValue(GetKeyRemoteEnable()).BooleanValue(); }

bool AdManager::IsEnableRewardAds() const { return IsEnableAds(); }

// Resume ads have a key of their own and do not depend on IsEnableAds, so one can be on while the
// other is off.
bool AdManager::IsEnableResumeAds() const {
    return remoteConfig.GetValue(Analytics::ConfigConstants::KeyResumeAdsEnabled).BooleanValue();
}

// The list is all or nothing: either every element of the JSON array is a string and all are
// returned in order, or the result is empty and an error line names the key.
std::vector<std::string> AdManager::ReadAdUnitIds(std::string_view key) const {
    const std::string text = remoteConfig.GetValue(key).StringValue();
    std::vector<std::string> units;
    try {
        const vl::json::Document doc = vl::json::Parse(text, "remote \"" + std::string(key) + "\"");
        const vl::json::Value root = doc.root();
        root.ExpectArray("a list of ad unit ids");
        for (std::size_t i = 0; i < root.size(); ++i) {
            const vl::json::Value unit = root.At(i);
            units.push_back(unit.String());
        }
    } catch (const std::exception& e) {
        vl::LogErrorFormat(
            "AdManager: the unit list {} is not a JSON array of strings; no unit of it loads ({})", key,
            e.what());
        // Units read before the failure are already in the list. For ["a", 5] the "a" was added
        // before the 5 failed, and without this it would be returned alone.
        units.clear();
    }
    return units;
}

void AdManager::ReportRevenue(const vl::AdInfo& info) const {
    // Without a tracking service the revenue event is dropped silently.
    if (auto* tracking = Tracking()) tracking->AdRevenuePaidEvent(info);
}

// The callbacks capture this, so the manager must stay at its address for as long as the
// subscriptions in connections_ are active.
FullscreenAdManager::FullscreenAdManager(vl::FullscreenAdEvents& events) {
    connections_.push_back(events.OnAdLoadedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnLoaded(unit, info); }));
    connections_.push_back(events.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdErrorInfo& error) { OnLoadFailed(unit, error); }));
    connections_.push_back(events.OnAdDisplayedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnDisplayed(unit, info); }));
    connections_.push_back(events.OnAdClickedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnClicked(unit, info); }));
    connections_.push_back(events.OnAdHiddenEvent.Subscribe(
        [this](const std::string& unit, const vl::AdInfo& info) { OnHidden(unit, info); }));
    connections_.push_back(events.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string& unit, const vl::AdErrorInfo& error, const vl::AdInfo& info) {
            OnDisplayFailed(unit, error, info);
        }));
    // Revenue goes straight to ReportRevenue, which needs only the ad info, so the unit id is
    // ignored.
    connections_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& /*unit*/, const vl::AdInfo& info) { ReportRevenue(info); }));
}

// The callback is kept by the engine until a reset, so whatever it captures must still be valid
// then.
void DropOnEngineReset(std::function<void()> drop) { vl::Engine::AddResetHook(std::move(drop)); }

}  // namespace MainGame::Services::AdsService::Manager
