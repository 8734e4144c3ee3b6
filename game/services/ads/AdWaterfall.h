#pragma once
// AdWaterfall: the loading rule the interstitial and rewarded managers share. Units load one at a time
// in list order; a failure moves on to the next unit; when the last one has failed the pass is reported,
// the manager's retry count rises and, after a pause of 2^min(6, retry) seconds of scaled game time
// (2, 4, ... 64 s, frozen at time scale 0), a new pass starts from the first unit. A loaded unit sets the
// count back to 0.
//
// A load asked for during the pause drops the pause and starts the pass at once, so there is only ever
// one pass on its way: without that the pause's own reload would start a second chain beside it (every
// unit loaded twice and the retry count climbing twice as fast).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/sdk/AdMediation.h"

namespace MainGame::Services::AdsService::Manager {

class AdWaterfall {
public:
    struct Format {
        std::function<bool()> isEnabled;                         // the format's remote switch
        std::function<bool(const std::string&)> isReady;         // the SDK holds a ready ad of the unit
        std::function<void(const std::string&)> load;            // ask the SDK for an ad of the unit
        std::function<void(const vl::AdErrorInfo&)> passFailed;  // every unit of a pass failed
    };

    // `units` and `retryAttempt` are the manager's own fields; the waterfall works on them in place.
    AdWaterfall(const std::vector<std::string>& units, int& retryAttempt, Format format);
    ~AdWaterfall();
    AdWaterfall(const AdWaterfall&) = delete;
    AdWaterfall& operator=(const AdWaterfall&) = delete;

    // Nothing when the format is off or a unit is ready; an index past the end is 0; an empty list loads
    // nothing.
    void Load(int index);
    // The first unit in list order with a ready ad.
    std::optional<std::string> FindReadyAdUnit() const;

    void OnLoaded();
    void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error);

    // A pause between passes is running.
    bool IsPausing() const { return pause_.has_value(); }

private:
    vl::Task<void> PauseThenReload(int seconds, vl::CancellationToken token);
    void DropPause();

    const std::vector<std::string>& units_;
    int& retryAttempt_;
    Format format_;
    std::optional<vl::CancellationTokenSource> pause_;
};

}  // namespace MainGame::Services::AdsService::Manager
