#include "game/services/ads/AdWaterfall.h"

#include <algorithm>
#include <utility>

namespace MainGame::Services::AdsService::Manager {

namespace {
constexpr int kMaxPauseExponent = 6;  // the pause stops growing at 64 s
}

AdWaterfall::AdWaterfall(const std::vector<std::string>& units, int& retryAttempt, Format format)
    : units_(units), retryAttempt_(retryAttempt), format_(std::move(format)) {}

AdWaterfall::~AdWaterfall() { DropPause(); }

void AdWaterfall::Load(int index) {
    if (!format_.isEnabled()) return;
    if (FindReadyAdUnit()) return;  // one ready ad of the format is enough
    if (units_.empty()) return;
    DropPause();
    if (index < 0 || static_cast<std::size_t>(index) >= units_.size()) index = 0;
    format_.load(units_[static_cast<std::size_t>(index)]);
}

std::optional<std::string> AdWaterfall::FindReadyAdUnit() const {
    for (const std::string& unit : units_)
        if (format_.isReady(unit)) return unit;
    return std::nullopt;
}

void AdWaterfall::OnLoaded() { retryAttempt_ = 0; }

void AdWaterfall::OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error) {
    const auto found = std::find(units_.begin(), units_.end(), adUnitId);
    // A unit that is not in the list (-1) starts the waterfall again from the first unit.
    const int place = found == units_.end() ? -1 : static_cast<int>(found - units_.begin());
    if (static_cast<std::size_t>(place + 1) != units_.size()) {
        Load(place + 1);
        return;
    }
    format_.passFailed(error);
    ++retryAttempt_;
    DropPause();
    pause_.emplace();
    PauseThenReload(1 << std::min(kMaxPauseExponent, retryAttempt_), pause_->Token()).Forget();
}

vl::Task<void> AdWaterfall::PauseThenReload(int seconds, vl::CancellationToken token) {
    // A dropped pause ends here by its cancellation; the waterfall may be gone by then, so nothing
    // after the wait touches it unless the wait ran out.
    co_await vl::Delay(seconds * 1000, token);
    pause_.reset();
    Load(0);
}

void AdWaterfall::DropPause() {
    if (!pause_) return;
    pause_->Cancel();
    pause_.reset();
}

}  // namespace MainGame::Services::AdsService::Manager
