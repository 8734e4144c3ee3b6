#include "game/services/ads/ViewReload.h"

#include <utility>

#include "engine/async/Task.h"
#include "engine/sdk/AdMediation.h"

namespace MainGame::Services::AdsService::Manager {

namespace {
vl::Task<void> ReloadLater(std::weak_ptr<const void> owner, std::function<void()> reload) {
    co_await vl::Delay(kViewReloadWaitMs);
    // The manager is dropped with its world; a wait that outlives it has nothing left to load.
    if (owner.expired()) co_return;
    reload();
}
}  // namespace

bool ScheduleViewReload(int& retries, std::weak_ptr<const void> owner, std::function<void()> reload) {
    ++retries;
    if (retries > kMaxViewReloads) return false;
    ReloadLater(std::move(owner), std::move(reload)).Forget();
    return true;
}

MediationViewAdManager::MediationViewAdManager(vl::AdViewEvents& events,
                                               std::string SDKConfigSetting::*unitField) {
    if (sdkConfigSetting) AdUnitId = (*sdkConfigSetting).*unitField;
    connections_.push_back(
        events.OnAdLoadedEvent.Subscribe([this](const std::string& unit, const vl::AdInfo& info) {
            if (unit == AdUnitId) OnLoaded(info);
        }));
    connections_.push_back(
        events.OnAdLoadFailedEvent.Subscribe([this](const std::string& unit, const vl::AdErrorInfo& error) {
            if (unit == AdUnitId) OnLoadFailed(error);
        }));
    connections_.push_back(
        events.OnAdClickedEvent.Subscribe([this](const std::string& unit, const vl::AdInfo& info) {
            if (unit == AdUnitId) OnClicked(info);
        }));
    connections_.push_back(
        events.OnAdRevenuePaidEvent.Subscribe([this](const std::string& unit, const vl::AdInfo& info) {
            if (unit == AdUnitId) ReportRevenue(info);
        }));
    connections_.push_back(events.OnAdExpandedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
    connections_.push_back(events.OnAdCollapsedEvent.Subscribe([](const std::string&, const vl::AdInfo&) {}));
}

}  // namespace MainGame::Services::AdsService::Manager
