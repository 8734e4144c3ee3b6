#pragma once
// The reload rule of the view formats (banner, collapsible banner, both MRECs): after a failed load, wait
// 2 s of scaled game time and load again, for at most four failures in a row. The fifth failure ends the
// run: the view stays empty until a later load succeeds (which resets the count) and something asks for
// a load again.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Event.h"
#include "game/services/ads/AdManager.h"

namespace vl {
struct AdViewEvents;
class BannerView;
struct AdSize;
struct AdError;
struct AdValue;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

inline constexpr int kMaxViewReloads = 4;
inline constexpr int kViewReloadWaitMs = 2000;

// Counts the failure in `retries` and, unless the count is now past kMaxViewReloads, runs `reload`
// kViewReloadWaitMs of scaled time later, provided `owner` is still alive then. False: no reload.
bool ScheduleViewReload(int& retries, std::weak_ptr<const void> owner, std::function<void()> reload);

// The base of the view formats: the count of failed loads and the reload under the rule above.
class ViewAdManager : public AdManager {
public:
    int _retryLoadBanner = 0;  // failed loads in a row

protected:
    // A load succeeded: the next failure starts a new run of reloads.
    void ResetReloads() { _retryLoadBanner = 0; }
    // Counts the failure and runs `reload` after the wait, unless the run is over or this manager is gone.
    void ReloadAfterFailure(std::function<void()> reload) {
        ScheduleViewReload(_retryLoadBanner, life_, std::move(reload));
    }

    std::vector<vl::Connection> connections_;

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // ends the reload waits with us
};

// A view format of the mediation SDK (banner, MREC). Its events are shared by every view of the format,
// so only those of this manager's unit reach the handlers; revenue goes to the tracker as reported, and
// expanded and collapsed carry nothing the game acts on.
class MediationViewAdManager : public ViewAdManager {
public:
    std::string AdUnitId;  // from the SDK configuration record; empty when it names none

protected:
    MediationViewAdManager(vl::AdViewEvents& events, std::string SDKConfigSetting::*unitField);

    virtual void OnLoaded(const vl::AdInfo& info) = 0;
    virtual void OnLoadFailed(const vl::AdErrorInfo& error) = 0;
    virtual void OnClicked(const vl::AdInfo& info) = 0;
};

// A view of the second ad network (collapsible banner, its MREC): one view, made with the manager at the
// bottom of the screen with the handlers bound to it; none when the record names no unit, which is logged.
class SecondNetworkViewAdManager : public ViewAdManager {
public:
    bool IsBannerClicked = false;  // set on a tap; the pending click that counts is AdService's
    std::string AdUnitId;
    std::shared_ptr<vl::BannerView> bannerView;  // null when the record names no unit

protected:
    SecondNetworkViewAdManager(std::string SDKConfigSetting::*unitField, vl::AdSize size,
                               std::string_view noUnitError);

    // A destroyed view stays destroyed; a second call does nothing.
    void DestroyView();

    virtual void OnLoaded() = 0;
    virtual void OnLoadFailed(const vl::AdError& error) = 0;
    virtual void OnClicked() = 0;
    virtual void OnPaid(const vl::AdValue& value) = 0;
};

}  // namespace MainGame::Services::AdsService::Manager
