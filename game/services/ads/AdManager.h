#pragma once
// AdManager: the base of every ad format manager. It holds what each format reads (remote configuration,
// the stored pacing values, the ad tracker, the SDK configuration record) and the format's remote switch,
// read at the moment of every test so a value activated after start-up counts from the next test on.
//
// The managers are plain objects, one per format, made on first use and kept for the run. Engine::Reset
// drops them (see DropOnEngineReset), so each test world starts with fresh managers and fresh SDK
// subscriptions.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/ports/SDKConfigSetting.h"
#include "game/foundation/prefs/IPreferenceService.h"
#include "game/services/tracking/IAdTrackingService.h"

namespace vl {
class IRemoteConfig;
}

namespace MainGame::Services::AdsService::Manager {

class AdManager {
public:
    AdManager();
    virtual ~AdManager() = default;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // The remote key that switches the format on.
    virtual std::string GetKeyRemoteEnable() const = 0;

    bool IsEnableAds() const;
    // The same reading as IsEnableAds; the rewarded manager asks under this name.
    bool IsEnableRewardAds() const;
    // Remote "resume_ads".
    bool IsEnableResumeAds() const;

protected:
    // The remote text `key` read as a JSON array of unit ids. Anything else (not JSON, not an array, an
    // element that is not a string) gives an empty list and one error naming the key: the format then
    // loads nothing instead of failing in its constructor.
    std::vector<std::string> ReadAdUnitIds(std::string_view key) const;

    // The tracker, or null when none is installed (reports are then dropped).
    Interfaces::IAdTrackingService* Tracking() const { return eventTrackingService.get(); }

    vl::IRemoteConfig& remoteConfig;
    std::shared_ptr<Interfaces::IPreferenceService> preferenceService;
    std::shared_ptr<Interfaces::IAdTrackingService> eventTrackingService;
    std::shared_ptr<const SDKConfigSetting> sdkConfigSetting;
};

// Calls `drop` at every Engine::Reset, once registered; the managers' Instance() slots use it to forget
// their instance with the world it belonged to.
void DropOnEngineReset(std::function<void()> drop);

}  // namespace MainGame::Services::AdsService::Manager
