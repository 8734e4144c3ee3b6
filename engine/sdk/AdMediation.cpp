// The simulated ad mediation SDK.
#include "engine/sdk/AdMediation.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

constexpr const char* kSdk = "mediation";

// A load takes it from Idle to Loading, a fill to Ready, and a failure back to Idle. Showing a
// Ready ad returns it to Idle at once, so the next load can start while the ad is still on screen.
struct FullscreenUnit {
    enum class State : std::uint8_t { Idle, Loading, Ready };
    State state = State::Idle;
    AdInfo info;              // of the ready ad
    // A delivered load result is accepted only while this still equals the token that load was
    // given.
    std::uint64_t token = 0;  // the load in flight
};

// A banner or MRec, existing from its create call to its destroy call. Visible and loaded are
// independent, because a view may be shown before its ad arrives; the ad pays once both hold.
struct View {
    AdFormat format = AdFormat::Banner;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool visible = false;
    bool loaded = false;
    // Set back to false by each successful load, so a newly filled ad can pay again.
    bool impressed = false;        // the loaded ad has been seen (and paid)
    // Recreating a view under the same id changes this, so deliveries queued for the earlier view
    // no longer match.
    std::uint64_t generation = 0;  // which creation of the unit's view this is
    std::uint64_t token = 0;       // the load in flight, or the one that filled it
    AdInfo info;
    // Delay from the impression to a scripted tap; empty when the script has none.
    std::optional<double> clickAfter;
    Color background = Color::clear;
};

std::string Unit(std::string_view id) { return "unit=" + std::string(id); }

AdInfo MakeInfo(const std::string& id, AdFormat format, const AdLoadOutcome& o) {
    AdInfo info;
    info.adUnitIdentifier = id;
    // A label given by the load outcome wins over the format's usual one.
    info.adFormat = o.label.empty() ? FormatLabel(format) : o.label;
    info.networkName = o.network;
    info.networkPlacement = o.network + "_" + ToString(format);
    info.creativeIdentifier = o.creativeId;
    info.revenue = o.revenue;
    return info;
}

// Describes a show that may be refused before any ad is involved. The network name stays empty,
// which makes Report leave the network out.
AdInfo BareInfo(std::string_view id, AdFormat format) {
    AdInfo info;
    info.adUnitIdentifier = std::string(id);
    info.adFormat = FormatLabel(format);
    return info;
}

// Records a delivered callback and writes it as an ad event.
void Report(const char* name, AdFormat format, const std::string& id, const AdInfo* info,
            const AdErrorInfo* error, const AdReward* reward = nullptr) {
    // Builds the same facts twice, as text for the callback record and as typed fields for the
    // event, so a new fact belongs in both. Callers report before they invoke the handlers, which
    // puts the record ahead of whatever a handler does.
    std::string detail = std::string("format=") + ToString(format) + " unit=" + id;
    std::vector<EventField> fields{
        {"sdk", std::string(kSdk)}, {"format", std::string(ToString(format))}, {"ad_unit", id}};
    if (info && !info->networkName.empty()) {
        detail += " network=" + Quote(info->networkName);
        fields.push_back({"network", info->networkName});
    }
    if (info && !info->placement.empty()) {
        detail += " placement=" + Quote(info->placement);
        fields.push_back({"placement", info->placement});
    }
    if (error) {
        detail += std::string(" error=") + ToString(error->code) + " message=" + Quote(error->message);
        fields.push_back({"error_code", std::string(ToString(error->code))});
        fields.push_back({"error_message", error->message});
    }
    if (reward) {
        detail += " reward=" + Quote(reward->label) + " amount=" + std::to_string(reward->amount);
        fields.push_back({"reward_label", reward->label});
        fields.push_back({"reward_amount", static_cast<std::int64_t>(reward->amount)});
    }
    // Revenue is known from the moment an ad loads, but it is written just for the paid event. The
    // choice rests on this exact name, so it must match the string the callers pass.
    if (info && std::string_view(name) == "OnAdRevenuePaidEvent") {
        detail += " revenue=" + Num(info->revenue);
        fields.push_back({"revenue", info->revenue});
        fields.push_back({"label", info->adFormat});
    }
    RecordCallback(kSdk, name, std::move(detail));
    Emit("ad", name, std::move(fields), false);
}

// Requests are recorded at once, and their results arrive later through Deliver, which runs a
// lambda after a delay. Those lambdas hold this object and references to its event sets and maps,
// so it must outlive what it has queued. They capture unit ids and look the unit up again, because
// it may have changed or gone by then. State is updated before handlers are invoked, so that a
// handler can call straight back in.
class SimAdMediation final : public IAdMediation {
public:
    void SetHasUserConsent(bool consent) override {
        RecordCall(kSdk, "SetHasUserConsent", consent ? "consent=true" : "consent=false");
        consent_ = consent;
    }
    bool HasUserConsent() const override { return consent_; }
    void SetDoNotSell(bool doNotSell) override {
        RecordCall(kSdk, "SetDoNotSell", doNotSell ? "doNotSell=true" : "doNotSell=false");
        doNotSell_ = doNotSell;
    }
    bool IsDoNotSell() const override { return doNotSell_; }

    void InitializeSdk() override {
        // Taken at the call, so a consent change before the delivery does not alter the reported
        // configuration.
        SdkConfiguration config{consent_, doNotSell_};
        RecordCall(kSdk, "InitializeSdk",
                   std::string("consent=") + (consent_ ? "true" : "false") +
                       " doNotSell=" + (doNotSell_ ? "true" : "false"));
        Deliver(Scenario().ads.initLatency, [this, config] {
            // Set before the event, so a handler can start loading ads from inside it.
            initialized_ = true;
            RecordCallback(kSdk, "OnSdkInitializedEvent");
            Emit("ad", "OnSdkInitializedEvent",
                 {{"sdk", std::string(kSdk)},
                  {"consent", config.hasUserConsent},
                  {"do_not_sell", config.doNotSell}},
                 false);
            OnSdkInitializedEvent.Invoke(config);
        });
    }
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(std::string_view id) override {
        LoadFullscreen("LoadInterstitial", Interstitial, inters_, id, AdFormat::Interstitial);
    }
    bool IsInterstitialReady(std::string_view id) const override { return IsReady(inters_, id); }
    void ShowInterstitial(std::string_view id, std::string_view placement) override {
        ShowFullscreen("ShowInterstitial", Interstitial, inters_, id, placement, AdFormat::Interstitial);
    }
    void LoadRewardedAd(std::string_view id) override {
        LoadFullscreen("LoadRewardedAd", Rewarded, rewarded_, id, AdFormat::Rewarded);
    }
    bool IsRewardedAdReady(std::string_view id) const override { return IsReady(rewarded_, id); }
    void ShowRewardedAd(std::string_view id, std::string_view placement) override {
        ShowFullscreen("ShowRewardedAd", Rewarded, rewarded_, id, placement, AdFormat::Rewarded);
    }

    void CreateBanner(std::string_view id, AdViewPosition position) override {
        CreateView("CreateBanner", id, AdFormat::Banner, position);
    }
    void SetBannerExtraParameter(std::string_view id, std::string_view key, std::string_view value) override {
        RecordCall(kSdk, "SetBannerExtraParameter",
                   Unit(id) + " key=" + Quote(key) + " value=" + Quote(value));
        // Kept by unit id apart from the view, so parameters can be set before the banner is
        // created and outlast its destruction. A repeated key overwrites the earlier value.
        bannerExtras_[std::string(id)][std::string(key)] = std::string(value);
    }
    void SetBannerBackgroundColor(std::string_view id, Color color) override {
        RecordCall(kSdk, "SetBannerBackgroundColor",
                   Unit(id) + " color=" + ColorUtility::ToHtmlStringRGBA(color));
        // Without an existing banner the colour is dropped, and one created later starts out
        // clear.
        if (View* v = FindView(id, AdFormat::Banner)) v->background = color;
    }
    void LoadBanner(std::string_view id) override { LoadView("LoadBanner", Banner, id, AdFormat::Banner); }
    void ShowBanner(std::string_view id) override {
        SetVisible("ShowBanner", Banner, id, AdFormat::Banner, true);
    }
    void HideBanner(std::string_view id) override {
        SetVisible("HideBanner", Banner, id, AdFormat::Banner, false);
    }
    void DestroyBanner(std::string_view id) override { DestroyView("DestroyBanner", id, AdFormat::Banner); }
    Rect GetBannerLayout(std::string_view id) const override { return Layout(id, AdFormat::Banner); }

    void CreateMRec(std::string_view id, AdViewPosition position) override {
        CreateView("CreateMRec", id, AdFormat::MRec, position);
    }
    void UpdateMRecPosition(std::string_view id, AdViewPosition position) override {
        RecordCall(kSdk, "UpdateMRecPosition", Unit(id) + " position=" + ToString(position));
        if (View* v = FindView(id, AdFormat::MRec)) v->position = position;
    }
    void LoadMRec(std::string_view id) override { LoadView("LoadMRec", MRec, id, AdFormat::MRec); }
    void ShowMRec(std::string_view id) override { SetVisible("ShowMRec", MRec, id, AdFormat::MRec, true); }
    void HideMRec(std::string_view id) override { SetVisible("HideMRec", MRec, id, AdFormat::MRec, false); }
    void DestroyMRec(std::string_view id) override { DestroyView("DestroyMRec", id, AdFormat::MRec); }
    Rect GetMRecLayout(std::string_view id) const override { return Layout(id, AdFormat::MRec); }

    // Returns whether the tap hit a loaded, visible view. The click event itself comes later,
    // through Deliver.
    bool Tap(std::string_view id) {
        View* v = FindAnyView(id);
        if (!v || !v->loaded || !v->visible) return false;
        const std::string unit(id);
        const std::uint64_t gen = v->generation;
        AdViewEvents& events = v->format == AdFormat::Banner ? Banner : MRec;
        Deliver(0.0, [this, unit, gen, &events] {
            View* now = FindAnyView(unit);
            // The view may have been destroyed, recreated or emptied since the tap. The load token
            // is not compared, so if another ad has filled the same view, the click reports that
            // one.
            if (!now || now->generation != gen || !now->loaded) return;
            Report("OnAdClickedEvent", now->format, unit, &now->info, nullptr);
            events.OnAdClickedEvent.Invoke(unit, now->info);
        });
        return true;
    }

private:
    using FullscreenMap = std::map<std::string, FullscreenUnit, std::less<>>;

    // The unit's script when it is a declared `format` unit of this SDK; else logs and fills `error`.
    AdUnitScript* CheckUnit(std::string_view id, AdFormat format, AdErrorInfo& error) const {
        // Undeclared ids give null here. They are logged as well as returned as an error, since
        // the id is absent from the scenario altogether.
        AdUnitScript* unit = Scenario().Unit(std::string(id));
        if (!unit) {
            error = {AdErrorCode::InvalidAdUnit, "Unknown ad unit " + Quote(id)};
            LogError("Ad mediation SDK: unknown ad unit " + Quote(id) +
                     " (not declared in the SDK scenario)");
            return nullptr;
        }
        // Both the SDK and the format must match, so a banner id passed to an interstitial load is
        // refused like an unknown one. The two cases share an error code and differ in the
        // message.
        if (unit->sdk != AdNetworkSdk::Mediation || unit->format != format) {
            error = {AdErrorCode::InvalidAdUnit,
                     "Ad unit " + Quote(id) + " is not a " + ToString(format) + " unit"};
            LogError("Ad mediation SDK: ad unit " + Quote(id) + " is a " + ToString(unit->format) +
                     " unit of the " + ToString(unit->sdk) + " SDK, not a " + ToString(format) +
                     " unit of this one");
            return nullptr;
        }
        return unit;
    }

    // Decides what a load of `id` will do: fills `outcome` and returns true, or fills `error` and its
    // latency and returns false.
    bool Decide(std::string_view id, AdFormat format, AdLoadOutcome& outcome, AdErrorInfo& error,
                double& latency) {
        // Stays 0 for a missing initialisation or a bad unit, so those failures are delivered
        // without a simulated wait.
        latency = 0.0;
        if (!initialized_) {
            error = {AdErrorCode::NotInitialized, "The SDK is not initialised"};
            return false;
        }
        AdUnitScript* unit = CheckUnit(id, format, error);
        if (!unit) return false;
        if (!Online()) {
            error = {AdErrorCode::NoNetwork, "No network connection"};
            // An offline load still takes the unit's load time to fail. It asks for the latency
            // alone and does not reach TakeLoad.
            latency = PeekLoadLatency(*unit);
            return false;
        }
        // The scripted outcome supplies the latency whether or not it fills, so a no-fill also
        // takes its time.
        outcome = TakeLoad(*unit);
        latency = outcome.latency;
        if (!outcome.fill) {
            error = {static_cast<AdErrorCode>(outcome.errorCode), outcome.errorMessage};
            return false;
        }
        return true;
    }

    // Looking up an unknown id gives false and adds no entry. The map's transparent comparison
    // lets it search by string_view without building a string.
    static bool IsReady(const FullscreenMap& map, std::string_view id) {
        auto it = map.find(id);
        return it != map.end() && it->second.state == FullscreenUnit::State::Ready;
    }

    void LoadFullscreen(const char* call, FullscreenAdEvents& events, FullscreenMap& map, std::string_view id,
                        AdFormat format) {
        RecordCall(kSdk, call, Unit(id));
        const std::string unit(id);
        // Creates an Idle entry on first use. References into a std::map survive later insertions,
        // so u stays valid for the rest of this call.
        FullscreenUnit& u = map[unit];
        if (u.state != FullscreenUnit::State::Idle) return;  // one load at a time; a ready ad is kept
        AdLoadOutcome outcome;
        AdErrorInfo error;
        double latency = 0.0;
        // The result is settled now and merely delivered later, so losing the network during the
        // wait does not change it.
        const bool fill = Decide(id, format, outcome, error, latency);
        // Entered even when the load is already known to fail, so further loads are ignored, with
        // no event of their own, until the failure has been delivered.
        u.state = FullscreenUnit::State::Loading;
        const std::uint64_t token = ++nextToken_;
        u.token = token;
        AdInfo info = fill ? MakeInfo(unit, format, outcome) : AdInfo{};
        Deliver(latency, [this, &events, &map, unit, format, token, fill, info, error] {
            auto it = map.find(unit);
            if (it == map.end() || it->second.token != token) return;
            if (fill) {
                // Ready before the event, so a handler can show the ad immediately.
                it->second.state = FullscreenUnit::State::Ready;
                it->second.info = info;
                Report("OnAdLoadedEvent", format, unit, &info, nullptr);
                events.OnAdLoadedEvent.Invoke(unit, info);
            } else {
                // Idle before the event, so a handler can retry from inside it. The retry is
                // queued through Deliver and does not recurse.
                it->second.state = FullscreenUnit::State::Idle;
                Report("OnAdLoadFailedEvent", format, unit, nullptr, &error);
                events.OnAdLoadFailedEvent.Invoke(unit, error);
            }
        });
    }

    // endsShow is true when the failing show had already claimed the screen. A refused show passes
    // false, because the flag may then belong to another ad that is still up.
    void FailDisplay(FullscreenAdEvents& events, const std::string& unit, AdFormat format, AdErrorInfo error,
                     AdInfo info, double latency, bool endsShow) {
        Deliver(latency, [this, &events, unit, format, error, info, endsShow] {
            if (endsShow) fullscreenShowing_ = false;
            Report("OnAdDisplayFailedEvent", format, unit, &info, &error);
            events.OnAdDisplayFailedEvent.Invoke(unit, error, info);
        });
    }

    void ShowFullscreen(const char* call, FullscreenAdEvents& events, FullscreenMap& map, std::string_view id,
                        std::string_view placement, AdFormat format) {
        RecordCall(kSdk, call, Unit(id) + " placement=" + Quote(placement));
        const std::string unit(id);
        AdInfo info = BareInfo(id, format);
        info.placement = std::string(placement);
        // Tested before readiness and shared by interstitials and rewarded ads. The refused unit
        // is untouched, so an ad it has ready can be shown later.
        if (fullscreenShowing_) {
            FailDisplay(events, unit, format,
                        {AdErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing"}, info, 0.0, false);
            return;
        }
        auto it = map.find(id);
        // An id that was never loaded gets the same error as one still loading.
        if (it == map.end() || it->second.state != FullscreenUnit::State::Ready) {
            FailDisplay(events, unit, format, {AdErrorCode::FullscreenAdNotReady, "No ad is ready"}, info,
                        0.0, false);
            return;
        }
        // The loaded ad's details replace the bare ones, bringing network and revenue into the
        // reports. This overwrites the placement, so it has to be set again.
        info = it->second.info;
        info.placement = std::string(placement);
        it->second.state = FullscreenUnit::State::Idle;  // the ad is used up by this show
        // Claimed at the call and not at the display, so a second show during the latency is
        // refused. A failed display or the close step releases it.
        fullscreenShowing_ = true;
        const AdShowScript script = TakeShow(unit, format);
        // A failed display still uses up the ad; the unit needs a new load before its next show.
        if (script.result == ShowResult::Failed) {
            FailDisplay(events, unit, format,
                        {static_cast<AdErrorCode>(script.errorCode), script.errorMessage}, info,
                        script.latency, true);
            return;
        }
        // The claim is not released on this path, so later shows of either format fail with
        // FullscreenAdAlreadyShowing.
        if (script.latency < 0.0) return;  // never displayed: the ad stays "on screen" for good

        const double shown = script.latency;
        // Display and payment share one delivery, so they are reported back to back. It is queued
        // before the steps that follow it.
        Deliver(shown, [this, &events, unit, format, info] {
            Report("OnAdDisplayedEvent", format, unit, &info, nullptr);
            events.OnAdDisplayedEvent.Invoke(unit, info);
            Report("OnAdRevenuePaidEvent", format, unit, &info, nullptr);
            events.OnAdRevenuePaidEvent.Invoke(unit, info);
        });

        // What follows the display, in time order; equal times keep click, reward, close, late reward.
        struct Step {
            // Measured from the show call, so the display latency is already included.
            double at;
            std::function<void()> fn;
        };
        std::vector<Step> steps;
        // A negative duration means the ad does not close: a click can still come, but there is no
        // hidden event, no reward, and the screen stays claimed.
        const bool closes = script.duration >= 0.0;
        // A click after the close is dropped: with duration 5, one at 3 is kept and one at 7 is
        // not.
        if (script.clickAt && (!closes || *script.clickAt <= script.duration)) {
            steps.push_back({shown + *script.clickAt, [this, &events, unit, format, info] {
                                 Report("OnAdClickedEvent", format, unit, &info, nullptr);
                                 events.OnAdClickedEvent.Invoke(unit, info);
                             }});
        }
        const AdReward reward{script.rewardLabel, script.rewardAmount};
        auto rewardStep = [this, &events, unit, format, info, reward] {
            Report("OnAdReceivedRewardEvent", format, unit, &info, nullptr, &reward);
            events.OnAdReceivedRewardEvent.Invoke(unit, reward, info);
        };
        // Both reward timings are measured from the close, so an ad that does not close gives
        // none.
        const bool rewarded = format == AdFormat::Rewarded && closes;
        if (rewarded && script.reward == RewardTiming::BeforeClose) {
            // With latency 0.5, duration 10 and offset 2 the reward comes at 8.5. An offset longer
            // than the ad, such as 12, is held to the display time, 0.5.
            steps.push_back({shown + std::max(0.0, script.duration - script.rewardOffset), rewardStep});
        }
        if (closes) {
            steps.push_back({shown + script.duration, [this, &events, unit, format, info] {
                                 // Released before the event, so a handler for the hidden ad can
                                 // show the next one.
                                 fullscreenShowing_ = false;
                                 Report("OnAdHiddenEvent", format, unit, &info, nullptr);
                                 events.OnAdHiddenEvent.Invoke(unit, info);
                             }});
        }
        if (rewarded && script.reward == RewardTiming::AfterClose) {
            // With latency 0.5, duration 10 and offset 2 this is 12.5, two seconds after the
            // close.
            steps.push_back({shown + script.duration + script.rewardOffset, rewardStep});
        }
        // A click is added first but may be due after the reward, so sorting is needed. It must be
        // stable: with offset 0 the reward and the close fall together, and the order they were
        // added in decides which comes first.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.at < b.at; });
        for (auto& s : steps) Deliver(s.at, std::move(s.fn));
    }

    // Gives null when the id's view has the other format, so MRec calls cannot act on a banner.
    View* FindView(std::string_view id, AdFormat format) {
        auto it = views_.find(id);
        return it != views_.end() && it->second.format == format ? &it->second : nullptr;
    }
    // For a tap, which comes with an id but no format.
    View* FindAnyView(std::string_view id) {
        auto it = views_.find(id);
        return it != views_.end() ? &it->second : nullptr;
    }

    void CreateView(const char* call, std::string_view id, AdFormat format, AdViewPosition position) {
        RecordCall(kSdk, call, Unit(id) + " position=" + ToString(position));
        // Starts hidden and unloaded, and replaces an existing view of this id, whichever its
        // format. The id is not checked against the scenario here; a wrong one comes to light when
        // it is loaded.
        View v;
        v.format = format;
        v.position = position;
        v.generation = ++nextToken_;
        views_[std::string(id)] = v;
    }

    void LoadView(const char* call, AdViewEvents& events, std::string_view id, AdFormat format) {
        RecordCall(kSdk, call, Unit(id));
        View* v = FindView(id, format);
        // Without a view there is a log entry but no load-failed event.
        if (!v) {
            LogError(std::string("Ad mediation SDK: ") + call + " for ad unit " + Quote(id) + " before its " +
                     ToString(format) + " was created");
            return;
        }
        const std::string unit(id);
        AdLoadOutcome outcome;
        AdErrorInfo error;
        double latency = 0.0;
        const bool fill = Decide(id, format, outcome, error, latency);
        const std::uint64_t gen = v->generation;
        const std::uint64_t token = ++nextToken_;
        // Unlike a fullscreen load, a new load takes over from one in flight, whose result is then
        // dropped. It also cancels the scripted tap still pending for the ad on display, since
        // that tap compares this token.
        v->token = token;
        AdInfo info = fill ? MakeInfo(unit, format, outcome) : AdInfo{};
        std::optional<double> clickAfter = outcome.clickAfter;
        Deliver(latency, [this, &events, unit, format, gen, token, fill, info, error, clickAfter] {
            View* now = FindView(unit, format);
            if (!now || now->generation != gen || now->token != token) return;
            if (!fill) {
                // A failed reload also takes away the ad the view had, so its layout becomes empty
                // and taps miss. Visibility is left as it was.
                now->loaded = false;
                Report("OnAdLoadFailedEvent", format, unit, nullptr, &error);
                events.OnAdLoadFailedEvent.Invoke(unit, error);
                return;
            }
            now->loaded = true;
            now->impressed = false;
            now->info = info;
            now->clickAfter = clickAfter;
            Report("OnAdLoadedEvent", format, unit, &info, nullptr);
            events.OnAdLoadedEvent.Invoke(unit, info);
            // The loaded handler may have hidden, reloaded, destroyed or recreated the view, so
            // the earlier pointer cannot be used. If the handler showed the view, SetVisible has
            // already marked the ad and queued its impression, and the last test keeps it from
            // paying twice.
            if (View* still = FindView(unit, format); still && still->generation == gen &&
                                                      still->token == token && still->visible &&
                                                      !still->impressed) {
                Impress(events, unit, *still);
            }
        });
    }

    // The loaded ad is seen: it pays, and a scripted tap follows.
    void Impress(AdViewEvents& events, const std::string& unit, View& v) {
        // Marked before the events, so showing the view again from a paid handler does not pay
        // again.
        v.impressed = true;
        // Copied because the handler may destroy the view that v refers to.
        const AdInfo info = v.info;
        const AdFormat format = v.format;
        Report("OnAdRevenuePaidEvent", format, unit, &info, nullptr);
        events.OnAdRevenuePaidEvent.Invoke(unit, info);
        // Looked up again for the same reason. A view the handler recreated has no scripted tap
        // yet, so it stops here.
        View* now = FindView(unit, format);
        if (!now || !now->clickAfter) return;
        const std::uint64_t gen = now->generation;
        const std::uint64_t token = now->token;
        Deliver(*now->clickAfter, [this, &events, unit, format, gen, token] {
            View* later = FindView(unit, format);
            // The tap lands when the same ad is still in the view and visible at that moment;
            // hiding and showing it in between does not cancel it.
            if (!later || later->generation != gen || later->token != token || !later->visible) return;
            Report("OnAdClickedEvent", format, unit, &later->info, nullptr);
            events.OnAdClickedEvent.Invoke(unit, later->info);
        });
    }

    void SetVisible(const char* call, AdViewEvents& events, std::string_view id, AdFormat format,
                    bool visible) {
        RecordCall(kSdk, call, Unit(id));
        View* v = FindView(id, format);
        // Showing or hiding a view that does not exist is recorded and otherwise ignored, with no
        // error logged.
        if (!v) return;
        v->visible = visible;
        // Showing before the ad has arrived just sets the flag, and the load's delivery then makes
        // the impression.
        if (!visible || !v->loaded || v->impressed) return;
        v->impressed = true;  // paid once, in the next frame
        const std::string unit(id);
        const std::uint64_t gen = v->generation;
        const std::uint64_t token = v->token;
        Deliver(0.0, [this, &events, unit, format, gen, token] {
            View* now = FindView(unit, format);
            // A view destroyed, recreated or reloaded before the delivery no longer matches, and
            // nothing is paid here.
            if (!now || now->generation != gen || now->token != token || !now->loaded) return;
            Impress(events, unit, *now);
        });
    }

    void DestroyView(const char* call, std::string_view id, AdFormat format) {
        RecordCall(kSdk, call, Unit(id));
        auto it = views_.find(id);
        // Erasing is also what silences pending deliveries, since their lookup by id then finds
        // nothing.
        if (it != views_.end() && it->second.format == format) views_.erase(it);
    }

    Rect Layout(std::string_view id, AdFormat format) const {
        auto it = views_.find(id);
        // Gives an empty rectangle until an ad has loaded. Visibility plays no part, so a hidden
        // but loaded view still has a layout.
        if (it == views_.end() || it->second.format != format || !it->second.loaded) return {};
        const DeviceScenario& d = Scenario().device;
        const float density = Density();
        // A banner spans the screen, so its left, centre and right positions all give x = 0. On a
        // 1080 x 2400 screen at density 3 it is 1080 x 150, and an MRec is 900 x 750.
        const float w = format == AdFormat::Banner ? static_cast<float>(d.screenWidth) : 300.f * density;
        const float h = (format == AdFormat::Banner ? 50.f : 250.f) * density;
        const float W = static_cast<float>(d.screenWidth);
        const float H = static_cast<float>(d.screenHeight);
        float x = 0.f;
        float y = 0.f;
        // The origin is the bottom-left corner with y pointing up, so top positions subtract the
        // height. The MRec of that example lies at (90, 825) when centred.
        switch (it->second.position) {
            case AdViewPosition::TopLeft:
                x = 0;
                y = H - h;
                break;
            case AdViewPosition::TopCenter:
                x = (W - w) / 2;
                y = H - h;
                break;
            case AdViewPosition::TopRight:
                x = W - w;
                y = H - h;
                break;
            case AdViewPosition::Centered:
                x = (W - w) / 2;
                y = (H - h) / 2;
                break;
            case AdViewPosition::CenterLeft:
                x = 0;
                y = (H - h) / 2;
                break;
            case AdViewPosition::CenterRight:
                x = W - w;
                y = (H - h) / 2;
                break;
            case AdViewPosition::BottomLeft:
                x = 0;
                y = 0;
                break;
            case AdViewPosition::BottomCenter:
                x = (W - w) / 2;
                y = 0;
                break;
            case AdViewPosition::BottomRight:
                x = W - w;
                y = 0;
                break;
        }
        return {x, y, w, h};
    }

    bool consent_ = false;
    bool doNotSell_ = false;
    bool initialized_ = false;
    // One flag for interstitials and rewarded ads, as a single fullscreen ad can be up at a time.
    bool fullscreenShowing_ = false;
    // Source of both load tokens and view generations. It is incremented before use, so 0 is not
    // given out and stays the mark of a view or unit with no load yet.
    std::uint64_t nextToken_ = 0;
    FullscreenMap inters_;
    FullscreenMap rewarded_;
    // Banners and MRecs share this map, so a unit id has at most one view.
    std::map<std::string, View, std::less<>> views_;
    std::map<std::string, std::map<std::string, std::string>> bannerExtras_;
};

}  // namespace

std::unique_ptr<IAdMediation> MakeAdMediation() { return std::make_unique<SimAdMediation>(); }

bool TapMediationView(IAdMediation& ads, std::string_view adUnitId) {
    // The cast is unchecked, so ads must be an object that came from MakeAdMediation.
    return static_cast<SimAdMediation&>(ads).Tap(adUnitId);
}

}  // namespace vl::sdk_detail
