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

#include "engine/async/Event.h"
#include "game/foundation/ports/SDKConfigSetting.h"
#include "game/foundation/prefs/IPreferenceService.h"
#include "game/services/tracking/IAdTrackingService.h"

namespace vl {
class IRemoteConfig;
struct AdInfo;
struct AdErrorInfo;
struct FullscreenAdEvents;
}  // namespace vl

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
    // A mediation revenue report goes to the tracker as it came.
    void ReportRevenue(const vl::AdInfo& info) const;

    vl::IRemoteConfig& remoteConfig;
    std::shared_ptr<Interfaces::IPreferenceService> preferenceService;
    std::shared_ptr<Interfaces::IAdTrackingService> eventTrackingService;
    std::shared_ptr<const SDKConfigSetting> sdkConfigSetting;
};

// The base of the full-screen formats (interstitial, rewarded): the handlers each of them answers, bound
// to the format's SDK events for the manager's lifetime. Revenue needs no handler of its own.
class FullscreenAdManager : public AdManager {
protected:
    explicit FullscreenAdManager(vl::FullscreenAdEvents& events);

    virtual void OnLoaded(const std::string& adUnitId, const vl::AdInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) = 0;
    virtual void OnDisplayed(const std::string& adUnitId, const vl::AdInfo& info) = 0;
    virtual void OnDisplayFailed(const std::string& adUnitId, const vl::AdErrorInfo& error,
                                 const vl::AdInfo& info) = 0;
    virtual void OnClicked(const std::string& adUnitId, const vl::AdInfo& info) = 0;
    virtual void OnHidden(const std::string& adUnitId, const vl::AdInfo& info) = 0;

    std::vector<vl::Connection> connections_;
};

// Calls `drop` at every Engine::Reset, once registered; the managers' Instance() slots use it to forget
// their instance with the world it belonged to.
void DropOnEngineReset(std::function<void()> drop);

// The one `Manager` of the run: made on first use, dropped at every Engine::Reset.
template <class Manager>
Manager& InstanceUntilReset() {
    static std::unique_ptr<Manager> slot;
    static const bool registered = [] {
        DropOnEngineReset([] { slot.reset(); });
        return true;
    }();
    (void)registered;
    if (!slot) slot = std::make_unique<Manager>();
    return *slot;
}

}  // namespace MainGame::Services::AdsService::Manager
