#pragma once
// The reload rule of the view formats (banner, collapsible banner, both MRECs): after a failed load, wait
// 2 s of scaled game time and load again, for at most four failures in a row. The fifth failure ends the
// run: the view stays empty until a later load succeeds (which resets the count) and something asks for
// a load again.
#include <functional>
#include <memory>

namespace MainGame::Services::AdsService::Manager {

inline constexpr int kMaxViewReloads = 4;
inline constexpr int kViewReloadWaitMs = 2000;

// Counts the failure in `retries` and, unless the count is now past kMaxViewReloads, runs `reload`
// kViewReloadWaitMs of scaled time later, provided `owner` is still alive then. False: no reload.
bool ScheduleViewReload(int& retries, std::weak_ptr<const void> owner, std::function<void()> reload);

}  // namespace MainGame::Services::AdsService::Manager
