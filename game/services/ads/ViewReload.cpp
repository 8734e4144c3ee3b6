#include "game/services/ads/ViewReload.h"

#include <utility>

#include "engine/async/Task.h"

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

}  // namespace MainGame::Services::AdsService::Manager
