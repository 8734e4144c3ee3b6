// The simulated second ad network SDK.
#include "engine/sdk/SecondAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Plays out scripted ad loads and shows for app-open ads and banner views, with no real network
// behind them. A load is checked against the scenario by CheckUnit, given its result by Decide,
// and answered through Deliver, whose closure creates the app-open ad or fills the banner view.
// Each show, tap or click then queues its own deliveries. Those closures hold weak pointers and
// test the object's state again when they run, because the game may have dropped, destroyed or
// reloaded it meanwhile. Report records a callback and emits its event just before the game's
// handler is invoked.
constexpr const char* kSdk = "second_network";

// One counter serves app-open ads and banners alike, so response ids do not repeat within a
// process. It is incremented before use, so the first id ends in 1.
std::uint64_t& ResponseCounter() {
    static std::uint64_t n = 0;
    return n;
}

// The source id is the network name in lower case, with each character that is not a letter or
// digit replaced by an underscore: "Ad Net-2" gives "sim-source-ad_net_2". The instance name keeps
// the original spelling, "Ad Net-2 (default)", and the unit serves as the instance id.
ResponseInfo MakeResponse(const std::string& unit, const AdLoadOutcome& o) {
    ResponseInfo r;
    r.responseId = "sim-response-" + std::to_string(++ResponseCounter());
    std::string id;
    for (char c : o.network)
        id += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    r.loadedAdapterResponseInfo = {o.network, "sim-source-" + id, o.network + " (default)", unit};
    return r;
}

// A load call's record: the unit and the request's extras.
std::string RequestDetail(std::string_view unit, const AdRequest& request) {
    std::string detail = "unit=" + std::string(unit);
    for (const auto& [k, v] : request.extras) detail += " extra." + k + "=" + Quote(v);
    return detail;
}

// Converts revenue in currency units to millionths, so 0.0123 becomes 12300. Rounding matters
// because the floating-point product can land just under a whole number, and a plain cast would
// then lose one micro. Currency and precision keep the defaults of AdValue.
AdValue MakeValue(double revenue) {
    AdValue v;
    v.valueMicros = static_cast<std::int64_t>(std::llround(revenue * 1'000'000.0));
    return v;
}

// Builds the log text and the event fields side by side, so a value added to one usually belongs
// in the other. A null response, error or value leaves its part out, and so does a response
// without a source name, as in a view that has not loaded yet.
void Report(const char* name, AdFormat format, const std::string& unit, const ResponseInfo* response,
            const AdError* error, const AdValue* value = nullptr) {
    std::string detail = std::string("format=") + ToString(format) + " unit=" + unit;
    std::vector<EventField> fields{
        {"sdk", std::string(kSdk)}, {"format", std::string(ToString(format))}, {"ad_unit", unit}};
    if (response && !response->loadedAdapterResponseInfo.adSourceName.empty()) {
        detail += " network=" + Quote(response->loadedAdapterResponseInfo.adSourceName);
        fields.push_back({"network", response->loadedAdapterResponseInfo.adSourceName});
    }
    if (error) {
        detail += " error=" + std::to_string(error->code) + " message=" + Quote(error->message);
        fields.push_back({"error_code", static_cast<std::int64_t>(error->code)});
        fields.push_back({"error_message", error->message});
    }
    if (value) {
        detail += " valueMicros=" + std::to_string(value->valueMicros) + " currency=" + value->currencyCode;
        fields.push_back({"value_micros", value->valueMicros});
        fields.push_back({"currency", value->currencyCode});
    }
    RecordCallback(kSdk, name, std::move(detail));
    Emit("ad", name, std::move(fields), false);
}

// The unit's script when it is a declared unit of this SDK in one of `formats`; else logs and fills `error`.
AdUnitScript* CheckUnit(std::string_view id, std::initializer_list<AdFormat> formats, const char* what,
                        AdError& error) {
    AdUnitScript* unit = Scenario().Unit(std::string(id));
    if (!unit) {
        error = {SecondNetworkError::kInvalidAdUnit, "Unknown ad unit " + Quote(id)};
        LogError("Second ad network SDK: unknown ad unit " + Quote(id) +
                 " (not declared in the SDK scenario)");
        return nullptr;
    }
    // Both a unit of the other SDK and one of the wrong format end with the same code as an
    // unknown unit; only the message tells them apart.
    const bool formatOk = std::find(formats.begin(), formats.end(), unit->format) != formats.end();
    if (unit->sdk != AdNetworkSdk::SecondNetwork || !formatOk) {
        error = {SecondNetworkError::kInvalidAdUnit, "Ad unit " + Quote(id) + " is not " + what};
        LogError("Second ad network SDK: ad unit " + Quote(id) + " is a " + ToString(unit->format) +
                 " unit of the " + ToString(unit->sdk) + " SDK, not " + what);
        return nullptr;
    }
    return unit;
}

// Decides what a load will do: true with `outcome`, or false with `error`; `latency` either way.
bool Decide(AdUnitScript* unit, AdLoadOutcome& outcome, AdError& error, double& latency) {
    latency = 0.0;
    // CheckUnit has already filled the error for a null unit, so it passes through unchanged with
    // zero latency.
    if (!unit) return false;
    // Being offline is tested before TakeLoad, so an offline attempt fails without asking the
    // script for an outcome; only its latency is looked up.
    if (!Online()) {
        error = {SecondNetworkError::kNetworkError, "Network error"};
        latency = PeekLoadLatency(*unit);
        return false;
    }
    outcome = TakeLoad(*unit);
    latency = outcome.latency;
    if (!outcome.fill) {
        error = {outcome.errorCode, outcome.errorMessage};
        return false;
    }
    return true;
}

// Has to be owned by a shared_ptr, as LoadAppOpenAd arranges with make_shared. Without an owner
// weak_from_this gives an empty pointer, and every queued callback would be silently dropped.
class SimAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<SimAppOpenAd> {
public:
    SimAppOpenAd(std::string unit, const AdLoadOutcome& o)
        : unit_(std::move(unit)),
          response_(MakeResponse(unit_, o)),
          value_(MakeValue(o.revenue)),
          loadedAt_(Now()) {}

    const std::string& adUnitId() const override { return unit_; }
    bool CanShowAd() const override {
        // The age must be strictly below the expiry: with an expiry of 3600, an ad loaded at 100
        // can be shown at 3699 but no longer at 3700.
        return !shown_ && !destroyed_ && Now() - loadedAt_ < Scenario().ads.appOpenExpirySeconds;
    }
    ResponseInfo GetResponseInfo() const override { return response_; }
    void Destroy() override {
        RecordCall(kSdk, "AppOpenAd.Destroy", "unit=" + unit_);
        destroyed_ = true;
    }

    void Show() override {
        RecordCall(kSdk, "AppOpenAd.Show", "unit=" + unit_);
        if (!CanShowAd()) {
            const bool used = shown_ || destroyed_;
            Fail({used ? SecondNetworkError::kAdAlreadyUsed : SecondNetworkError::kAdNotReady,
                  used ? "The ad was already shown or destroyed" : "The ad has expired"},
                 0.0);
            return;
        }
        // Set before the script is consulted, so a show that fails or never opens still uses up
        // the ad, and a second Show reports kAdAlreadyUsed. An expired ad returns earlier and is
        // not marked.
        shown_ = true;
        const AdShowScript script = TakeShow(unit_, AdFormat::AppOpen);
        if (script.result == ShowResult::Failed) {
            Fail({script.errorCode, script.errorMessage}, script.latency);
            return;
        }
        // A negative latency means the ad never opens, so no click or close may be queued either.
        if (script.latency < 0.0) return;
        const double shown = script.latency;
        Later(shown, [](SimAppOpenAd& ad) {
            Report("AppOpenAd.OnAdFullScreenContentOpened", AdFormat::AppOpen, ad.unit_, &ad.response_,
                   nullptr);
            ad.OnAdFullScreenContentOpened.Invoke();
            // A handler may call Destroy on the ad, so the flag is tested again between the
            // callbacks of this one delivery. The locked pointer in Later keeps the object alive
            // even if the handler drops the last handle.
            if (ad.destroyed_) return;
            Report("AppOpenAd.OnAdImpressionRecorded", AdFormat::AppOpen, ad.unit_, &ad.response_, nullptr);
            ad.OnAdImpressionRecorded.Invoke();
            if (ad.destroyed_) return;
            Report("AppOpenAd.OnAdPaid", AdFormat::AppOpen, ad.unit_, &ad.response_, nullptr, &ad.value_);
            ad.OnAdPaid.Invoke(ad.value_);
        });
        const bool closes = script.duration >= 0.0;
        // Click and close times count from the opening. With latency 0.5, clickAt 2 and duration
        // 5, the click comes at 2.5 and the close at 5.5; a clickAt of 6 would fall after the
        // close and is left out. A negative duration means the ad never closes, so any click time
        // is accepted.
        if (script.clickAt && (!closes || *script.clickAt <= script.duration)) {
            Later(shown + *script.clickAt, [](SimAppOpenAd& ad) {
                Report("AppOpenAd.OnAdClicked", AdFormat::AppOpen, ad.unit_, &ad.response_, nullptr);
                ad.OnAdClicked.Invoke();
            });
        }
        if (closes) {
            Later(shown + script.duration, [](SimAppOpenAd& ad) {
                Report("AppOpenAd.OnAdFullScreenContentClosed", AdFormat::AppOpen, ad.unit_, &ad.response_,
                       nullptr);
                ad.OnAdFullScreenContentClosed.Invoke();
            });
        }
    }

private:
    // Runs fn later unless the game has dropped or destroyed the ad by then.
    void Later(double latency, void (*fn)(SimAppOpenAd&)) {
        std::weak_ptr<SimAppOpenAd> weak = weak_from_this();
        Deliver(latency, [weak, fn] {
            auto ad = weak.lock();
            if (ad && !ad->destroyed_) fn(*ad);
        });
    }

    // Unlike Later, this does not test destroyed_, because Show on a destroyed ad must still
    // report its failure. Only dropping the last handle silences it.
    void Fail(AdError error, double latency) {
        std::weak_ptr<SimAppOpenAd> weak = weak_from_this();
        Deliver(latency, [weak, error] {
            auto ad = weak.lock();
            if (!ad) return;
            Report("AppOpenAd.OnAdFullScreenContentFailed", AdFormat::AppOpen, ad->unit_, &ad->response_,
                   &error);
            ad->OnAdFullScreenContentFailed.Invoke(error);
        });
    }

    std::string unit_;
    ResponseInfo response_;
    AdValue value_;
    double loadedAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// Every load gets a new token, and queued work remembers the token it was made under. Work whose
// token no longer matches belongs to an earlier load and does nothing.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::string unit, AdSize size, AdPosition position)
        : unit_(std::move(unit)), size_(size), position_(position) {}

    const std::string& adUnitId() const override { return unit_; }
    bool IsDestroyed() const override { return destroyed_; }
    bool IsVisible() const override { return visible_; }
    bool IsLoaded() const override { return loaded_; }
    ResponseInfo GetResponseInfo() const override { return response_; }
    float GetHeightInPixels() const override {
        // An anchored adaptive size carries height 0, so 50 units stand in for it; at a density of
        // 2 that gives 100 pixels.
        return static_cast<float>(size_.adaptive ? 50 : size_.height) * Density();
    }
    float GetWidthInPixels() const override {
        // The screen width is used as it is, without the density factor applied to the other
        // sizes.
        if (size_.width == AdSize::kFullWidth) return static_cast<float>(Scenario().device.screenWidth);
        return static_cast<float>(size_.width) * Density();
    }
    // Derived from the requested size and not from the unit's declared format. An adaptive size
    // has height 0 and therefore counts as a banner.
    AdFormat format() const { return size_.height >= 250 ? AdFormat::MRec : AdFormat::Banner; }

    void LoadAd(const AdRequest& request) override {
        RecordCall(kSdk, "BannerView.LoadAd", RequestDetail(unit_, request));
        // A destroyed view only logs the call; no load-failed callback follows.
        if (destroyed_) {
            LogError("Second ad network SDK: LoadAd on a destroyed banner view of ad unit " + Quote(unit_));
            return;
        }
        AdError error;
        AdLoadOutcome outcome;
        double latency = 0.0;
        AdUnitScript* unit =
            CheckUnit(unit_, {AdFormat::Banner, AdFormat::MRec}, "a banner or MREC unit", error);
        const bool fill = Decide(unit, outcome, error, latency);
        // Bumped at the call and not at the answer, so a second LoadAd at once cancels the pending
        // answer of the first. An ad already loaded stays marked as loaded until the new answer
        // arrives.
        const std::uint64_t token = ++token_;
        std::weak_ptr<SimBannerView> weak = weak_from_this();
        Deliver(latency, [weak, token, fill, outcome, error] {
            auto v = weak.lock();
            if (!v || v->destroyed_ || v->token_ != token) return;
            if (!fill) {
                v->loaded_ = false;
                Report("BannerView.OnBannerAdLoadFailed", v->format(), v->unit_, nullptr, &error);
                v->OnBannerAdLoadFailed.Invoke(error);
                return;
            }
            v->loaded_ = true;
            // Each loaded ad earns its own impression, so a refresh of a visible view counts
            // again.
            v->impressed_ = false;
            v->response_ = MakeResponse(v->unit_, outcome);
            v->value_ = MakeValue(outcome.revenue);
            v->clickAfter_ = outcome.clickAfter;
            Report("BannerView.OnBannerAdLoaded", v->format(), v->unit_, &v->response_, nullptr);
            v->OnBannerAdLoaded.Invoke();
            // The loaded handler may have destroyed, hidden or reloaded the view. If it called
            // Show, that call has already set impressed_ and queued the impression, so testing the
            // flag here prevents a second one.
            if (!v->destroyed_ && v->token_ == token && v->visible_ && !v->impressed_) v->Impress();
        });
    }

    void Show() override {
        RecordCall(kSdk, "BannerView.Show", "unit=" + unit_);
        if (destroyed_) return;
        visible_ = true;
        // Without an ad, Show only marks the view visible and the load's delivery records the
        // impression. An ad that loaded while hidden gets its impression here, on the first Show.
        if (!loaded_ || impressed_) return;
        impressed_ = true;  // seen in the next frame
        const std::uint64_t token = token_;
        std::weak_ptr<SimBannerView> weak = weak_from_this();
        Deliver(0.0, [weak, token] {
            auto v = weak.lock();
            if (v && !v->destroyed_ && v->token_ == token && v->loaded_) v->Impress();
        });
    }
    void Hide() override {
        RecordCall(kSdk, "BannerView.Hide", "unit=" + unit_);
        visible_ = false;
    }
    void Destroy() override {
        RecordCall(kSdk, "BannerView.Destroy", "unit=" + unit_);
        destroyed_ = true;
        visible_ = false;
        loaded_ = false;
    }

    // A player's tap: false when there is nothing on screen to tap.
    bool Tap() {
        // True means the click was queued, not that it was delivered: destroying or reloading the
        // view before the delivery still drops it.
        if (destroyed_ || !loaded_ || !visible_) return false;
        const std::uint64_t token = token_;
        std::weak_ptr<SimBannerView> weak = weak_from_this();
        Deliver(0.0, [weak, token] {
            auto v = weak.lock();
            if (!v || v->destroyed_ || v->token_ != token || !v->loaded_) return;
            Report("BannerView.OnAdClicked", v->format(), v->unit_, &v->response_, nullptr);
            v->OnAdClicked.Invoke();
        });
        return true;
    }

private:
    // Records the impression, then the revenue, then queues the scripted click if there is one.
    // The flags are read again after each handler because it may destroy the view. The click is
    // dropped if the view is hidden when its time comes.
    void Impress() {
        impressed_ = true;
        Report("BannerView.OnAdImpressionRecorded", format(), unit_, &response_, nullptr);
        OnAdImpressionRecorded.Invoke();
        if (destroyed_) return;
        Report("BannerView.OnAdPaid", format(), unit_, &response_, nullptr, &value_);
        OnAdPaid.Invoke(value_);
        if (destroyed_ || !clickAfter_) return;
        const std::uint64_t token = token_;
        std::weak_ptr<SimBannerView> weak = weak_from_this();
        Deliver(*clickAfter_, [weak, token] {
            auto v = weak.lock();
            if (!v || v->destroyed_ || v->token_ != token || !v->visible_) return;
            Report("BannerView.OnAdClicked", v->format(), v->unit_, &v->response_, nullptr);
            v->OnAdClicked.Invoke();
        });
    }

    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;  // a new view shows itself once it has an ad, until hidden
    bool loaded_ = false;
    bool impressed_ = false;
    bool destroyed_ = false;
    std::uint64_t token_ = 0;
    // Describes the last ad that loaded. It is empty before the first one, and a failed load
    // leaves it unchanged.
    ResponseInfo response_;
    AdValue value_;
    std::optional<double> clickAfter_;
};

class SimSecondAdNetwork final : public ISecondAdNetwork {
public:
    void Initialize(std::function<void()> onInitialized) override {
        RecordCall(kSdk, "Initialize");
        // The closure holds a plain this, so the network object must outlive the pending delivery.
        // The flag is set before the callback runs, so the callback already sees IsInitialized
        // return true.
        Deliver(Scenario().ads.secondInitLatency, [this, cb = std::move(onInitialized)] {
            initialized_ = true;
            RecordCallback(kSdk, "OnInitialized");
            if (cb) cb();
        });
    }
    bool IsInitialized() const override { return initialized_; }

    void LoadAppOpenAd(std::string_view id, const AdRequest& request, LoadCallback callback) override {
        RecordCall(kSdk, "LoadAppOpenAd", RequestDetail(id, request));
        AdError error;
        AdLoadOutcome outcome;
        double latency = 0.0;
        AdUnitScript* unit = CheckUnit(id, {AdFormat::AppOpen}, "an app_open unit", error);
        const bool fill = Decide(unit, outcome, error, latency);
        // The id is copied into a string because the caller's view may not outlive the call.
        Deliver(latency, [unit = std::string(id), fill, outcome, error, cb = std::move(callback)] {
            if (fill) {
                // The ad is created on delivery, so its expiry runs from the moment the game
                // receives it and not from the request. Nothing here keeps it afterwards: if the
                // callback does not store the pointer, the ad is gone.
                auto ad = std::make_shared<SimAppOpenAd>(unit, outcome);
                const ResponseInfo response = ad->GetResponseInfo();
                Report("AppOpenAd.Loaded", AdFormat::AppOpen, unit, &response, nullptr);
                if (cb) cb(ad, nullptr);
            } else {
                Report("AppOpenAd.LoadFailed", AdFormat::AppOpen, unit, nullptr, &error);
                // The error lives in this closure, so the pointer is valid only during the
                // callback and the game must copy what it wants to keep.
                if (cb) cb(nullptr, &error);
            }
        });
    }

    std::shared_ptr<BannerView> CreateBannerView(std::string_view id, AdSize size,
                                                 AdPosition position) override {
        RecordCall(kSdk, "CreateBannerView",
                   "unit=" + std::string(id) + " size=" +
                       (size.adaptive ? "adaptive"
                                      : std::to_string(size.width) + "x" + std::to_string(size.height)));
        // The unit id is not checked here; an unknown or unsuitable one shows up as a load failure
        // after LoadAd.
        auto view = std::make_shared<SimBannerView>(std::string(id), size, position);
        // The list holds weak pointers so that it never keeps a view alive. Entries of dropped
        // views are cleared at each creation, which stops the list from growing without end.
        views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& w) { return w.expired(); }),
                     views_.end());
        views_.push_back(view);
        return view;
    }

    // Several views may share a unit. They are tried in order of creation, and the first with a
    // visible, loaded ad takes the tap.
    bool Tap(std::string_view id) {
        for (const auto& weak : views_) {
            auto v = weak.lock();
            if (v && v->adUnitId() == id && v->Tap()) return true;
        }
        return false;
    }

private:
    bool initialized_ = false;
    std::vector<std::weak_ptr<SimBannerView>> views_;
};

}  // namespace

std::unique_ptr<ISecondAdNetwork> MakeSecondAdNetwork() { return std::make_unique<SimSecondAdNetwork>(); }

bool TapSecondNetworkView(ISecondAdNetwork& net, std::string_view adUnitId) {
    // The cast is unchecked, so net must be an object made by MakeSecondAdNetwork.
    return static_cast<SimSecondAdNetwork&>(net).Tap(adUnitId);
}

}  // namespace vl::sdk_detail
