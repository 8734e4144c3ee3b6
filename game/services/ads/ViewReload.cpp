/*
 * Binds ad views to their manager's handlers and spaces out reloads after failed loads. The two
 * constructors copy the unit id from the configuration record and subscribe; a derived manager's
 * failure handler can then pass its load call to ScheduleViewReload, which counts the failure and
 * starts a detached wait. The count belongs to the manager and must be reset on success, or the
 * run of reloads stays used up.
 */
#include "game/services/ads/ViewReload.h"

#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SecondAdNetwork.h"

namespace MainGame::Services::AdsService::Manager {

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame through the wait,
// after the caller has returned.
vl::Task<void> ReloadLater(std::weak_ptr<const void> owner, std::function<void()> reload) {
    co_await vl::Delay(kViewReloadWaitMs);
    // The manager is dropped with its world; a wait that outlives it has nothing left to load.
    if (owner.expired()) co_return;
    reload();
}
}  // namespace

bool ScheduleViewReload(int& retries, std::weak_ptr<const void> owner, std::function<void()> reload) {
    // Counted before the test: failures 1 to 4 each start a wait, the fifth makes the count 5 and
    // returns false, as do later ones until a reset.
    ++retries;
    if (retries > kMaxViewReloads) return false;
    ReloadLater(std::move(owner), std::move(reload)).Forget();
    return true;
}

MediationViewAdManager::MediationViewAdManager(vl::AdViewEvents& events,
                                               std::string SDKConfigSetting::*unitField) {
    // unitField selects which id of the record this format uses; without a record AdUnitId stays
    // empty.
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

SecondNetworkViewAdManager::SecondNetworkViewAdManager(std::string SDKConfigSetting::*unitField,
                                                       vl::AdSize size, std::string_view noUnitError) {
    if (sdkConfigSetting) AdUnitId = (*sdkConfigSetting).*unitField;
    if (AdUnitId.empty()) {
        vl::LogError(noUnitError);
        // Leaves bannerView null and nothing subscribed, so code using the view must test it
        // first, as DestroyView does.
        return;
    }
    bannerView = vl::Sdk::SecondNetwork().CreateBannerView(AdUnitId, size, vl::AdPosition::Bottom);
    // These events belong to this one view, so no unit filter is needed here.
    connections_.push_back(bannerView->OnBannerAdLoaded.Subscribe([this] { OnLoaded(); }));
    connections_.push_back(bannerView->OnBannerAdLoadFailed.Subscribe(
        [this](const vl::AdError& error) { OnLoadFailed(error); }));
    connections_.push_back(bannerView->OnAdClicked.Subscribe([this] { OnClicked(); }));
    connections_.push_back(
        bannerView->OnAdPaid.Subscribe([this](const vl::AdValue& value) { OnPaid(value); }));
}

void SecondNetworkViewAdManager::DestroyView() {
    if (bannerView && !bannerView->IsDestroyed()) bannerView->Destroy();
}

}  // namespace MainGame::Services::AdsService::Manager
