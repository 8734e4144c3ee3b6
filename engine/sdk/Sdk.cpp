/*
 * Holds the shared state of the simulated SDKs in one process-wide State object. The accessors
 * create an SDK object on first use, and the helpers in sdk_detail let those objects read the
 * script, record calls, emit events and post callbacks. Deliver stamps a callback with the current
 * epoch and Sdk::Reset raises the epoch, so work posted earlier is dropped when it comes due.
 * Scenarios and remote values are parsed into a local object first and replace the shared one on
 * success. The event file and the timeline serial live outside State and survive a reset.
 */
#include "engine/sdk/Sdk.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/async/MainThread.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AppReview.h"
#include "engine/sdk/AppUpdate.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/Connectivity.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkInternal.h"
#include "engine/sdk/SdkJson.h"
#include "engine/sdk/SdkScenario.h"
#include "engine/sdk/SecondAdNetwork.h"
#include "engine/sdk/StorePage.h"

namespace vl {
namespace {

using Json = nlohmann::ordered_json;  // the event lines' writer; reading goes through engine/json

// The scenario in force when nothing was loaded: ads fill after a short latency, consent needs no
// form, the fetch succeeds, the device is online. No ad unit is declared.
SdkScenario BuiltInScenario() {
    SdkScenario s;
    AdLoadOutcome& appOpen = s.ads.Defaults(AdFormat::AppOpen).load;
    // App-open units go to the second network by default, so their failure codes come from its own
    // enum instead of AdErrorCode.
    appOpen.errorCode = SecondNetworkError::kNoFill;
    s.ads.Defaults(AdFormat::AppOpen).show.errorCode = SecondNetworkError::kInternalError;
    s.ads.Defaults(AdFormat::Banner).load.revenue = 0.0004;
    s.ads.Defaults(AdFormat::MRec).load.revenue = 0.0008;
    s.ads.Defaults(AdFormat::Rewarded).load.revenue = 0.012;
    s.ads.Defaults(AdFormat::Interstitial).load.revenue = 0.006;
    s.ads.Defaults(AdFormat::AppOpen).load.revenue = 0.004;
    s.ads.Defaults(AdFormat::Rewarded).show.duration = 15.0;
    s.ads.Defaults(AdFormat::Interstitial).show.reward = RewardTiming::None;
    s.ads.Defaults(AdFormat::AppOpen).show.reward = RewardTiming::None;
    return s;
}

// What Sdk::Reset puts back. The SDK slots stay empty until their accessor is called. A reset
// raises epoch instead of restoring it, because going back to 1 would let old deliveries match
// again.
struct State {
    SdkScenario scenario = BuiltInScenario();
    std::uint64_t epoch = 1;
    std::vector<SdkCall> calls;
    std::vector<SdkEvent> events;
    sdk_detail::ServerValues server;

    std::unique_ptr<IAdMediation> ads;
    std::unique_ptr<ISecondAdNetwork> second;
    std::unique_ptr<IConsent> consent;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IRemoteConfig> remote;
    std::unique_ptr<IAttribution> attribution;
    std::unique_ptr<INotifications> notifications;
    std::unique_ptr<IAppUpdate> update;
    std::unique_ptr<IAppReview> review;
    std::unique_ptr<IStorePage> store;
    std::unique_ptr<IConnectivity> connectivity;
};

State& S() {
    static State* s = new State();  // never destroyed: posted work may reach it during static teardown
    return *s;
}

// The event file lives outside State so Sdk::Reset keeps it open.
std::ofstream& EventFile() {
    // Never destroyed either, so an event emitted during static teardown still finds a live
    // stream. WriteEventLine flushes each line, so nothing waits for a destructor.
    static std::ofstream* f = new std::ofstream();
    return *f;
}

// Creates the object on first access and returns the same one until Sdk::Reset empties the slot;
// the next access then makes a new one. A reference taken before a reset dangles after it, so
// fetch it again instead of storing it.
template <class T, class Make>
T& Lazy(std::unique_ptr<T>& slot, Make make) {
    if (!slot) slot = make();
    return *slot;
}

// JSON has no literal for infinity or NaN, so a non-finite double becomes null, the same as an
// empty value.
Json FieldValue(const EventValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<X, double>) {
                return std::isfinite(x) ? Json(x) : Json(nullptr);
            } else {
                return x;
            }
        },
        v);
}

// The log's form of a value. The branches test the exact type, and without the bool branch true
// would print as 1. Text is quoted so that a value with spaces stays one field.
std::string FieldText(const EventValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<X, bool>) {
                return x ? "true" : "false";
            } else if constexpr (std::is_same_v<X, std::string>) {
                return sdk_detail::Quote(x);
            } else if constexpr (std::is_same_v<X, double>) {
                return sdk_detail::Num(x);
            } else {
                return std::to_string(x);
            }
        },
        v);
}

void WriteEventLine(const SdkEvent& e) {
    std::ofstream& f = EventFile();
    // With no open log the event is still kept in memory by Emit; it is not written later when a
    // log is opened.
    if (!f.is_open()) return;
    Json j;
    j["frame"] = e.frame;
    j["time"] = e.time;
    j["kind"] = e.kind;
    j["name"] = e.name;
    // Created even without fields, so the line has "params":{} and readers can rely on the key. If
    // two fields share a name, the later value replaces the earlier one.
    j["params"] = Json::object();
    for (const auto& field : e.fields) j["params"][field.name] = FieldValue(field.value);
    // Invalid UTF-8 in a name or value is replaced rather than losing the line.
    f << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing per line keeps the log complete up to the last event if the process dies, and makes
    // a write error visible to the check below.
    f.flush();
    // A full disk or a failing device: say so once and stop writing, rather than drop lines unseen.
    if (!f) {
        LogError(std::string("events: the event log can no longer be written (") + std::strerror(errno) +
                 "); later events are not written to it");
        // Closing makes the is_open test above return early from now on, which is why the message
        // appears once per opened log.
        f.close();
    }
}

// Only the timeline of the scenario applied last runs.
std::uint64_t& TimelineSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

// Posts one delivery per scripted change, with `at` counted from this moment. Each captures the
// serial drawn here: if a second scenario is applied, the serial goes from 1 to 2 and deliveries
// still holding 1 return without touching the device. After a reset the epoch check in Deliver
// stops them instead.
void StartReachabilityTimeline() {
    const std::uint64_t serial = ++TimelineSerial();
    for (const auto& change : S().scenario.device.changes) {
        const Reachability r = change.reachability;
        sdk_detail::Deliver(change.at, [r, serial] {
            if (serial != TimelineSerial()) return;
            sdk_detail::Scenario().device.reachability = r;
            sdk_detail::RecordCallback("connectivity", "ReachabilityChanged",
                                       std::string("reachability=") + ToString(r));
        });
    }
}

struct Registration {
    Registration() {
        // Runs during static initialization, so AddResetHook must already be usable that early.
        Engine::AddResetHook([] { Sdk::Reset(); });
    }
};
const Registration registration;

}  // namespace

namespace sdk_detail {

SdkScenario& Scenario() { return S().scenario; }
std::uint64_t Epoch() { return S().epoch; }
ServerValues& Server() { return S().server; }

void RecordCall(const char* sdk, std::string_view name, std::string detail) {
    // The braces follow the member order of SdkCall. The list grows until ClearCalls or Sdk::Reset
    // empties it.
    S().calls.push_back(
        {SdkCallKind::Call, sdk, std::string(name), std::move(detail), Time::frameCount(), Now()});
}

void RecordCallback(const char* sdk, std::string_view name, std::string detail) {
    S().calls.push_back(
        {SdkCallKind::Callback, sdk, std::string(name), std::move(detail), Time::frameCount(), Now()});
}

void Emit(std::string kind, std::string name, std::vector<EventField> fields, bool toLog) {
    // Frame and time are taken once, so the file line and the kept record agree.
    SdkEvent e{std::move(kind), std::move(name), std::move(fields), Time::frameCount(), Now()};
    if (toLog) {
        std::string line = "[" + e.kind + "] " + e.name;
        for (const auto& f : e.fields) line += " " + f.name + "=" + FieldText(f.value);
        Log(line);
    }
    WriteEventLine(e);
    // Last on purpose: the move empties e, which the log line and the file line above still need.
    S().events.push_back(std::move(e));
}

void Deliver(double latency, std::function<void()> fn) {
    // kSdkNever; and a delay past float range (a scenario built in code) would never come either.
    if (!(latency >= 0.0) || latency > static_cast<double>(std::numeric_limits<float>::max()) || !fn) return;
    // The epoch is captured by value now and compared when the task runs. Posted at epoch 1 and
    // due after a reset, when the epoch is 2, fn is skipped and cannot reach an SDK object the
    // reset destroyed. The test on latency above is written as a negated >= so that NaN is dropped
    // too.
    const std::uint64_t epoch = Epoch();
    MainThread::PostDelayedRealtime(static_cast<float>(latency), [epoch, fn = std::move(fn)] {
        if (epoch == Epoch()) fn();
    });
}

AdLoadOutcome TakeLoad(AdUnitScript& unit) {
    if (!unit.loads.empty()) {
        // Moved out before pop_front destroys the element. With two queued loads A and B,
        // successive calls give A, B and then the format's default each time; the default is
        // copied, not used up.
        AdLoadOutcome o = std::move(unit.loads.front());
        unit.loads.pop_front();
        return o;
    }
    return Scenario().ads.Defaults(unit.format).load;
}

// Must choose between queue and default exactly as TakeLoad does, or the announced latency would
// belong to a different load.
double PeekLoadLatency(const AdUnitScript& unit) {
    return unit.loads.empty() ? Scenario().ads.Defaults(unit.format).load.latency
                              : unit.loads.front().latency;
}

AdShowScript TakeShow(const std::string& unitId, AdFormat format) {
    // The format comes from the caller because an undeclared unit has no script to read it from.
    if (AdUnitScript* unit = Scenario().Unit(unitId); unit && !unit->shows.empty()) {
        AdShowScript s = std::move(unit->shows.front());
        unit->shows.pop_front();
        return s;
    }
    return Scenario().ads.Defaults(format).show;
}

bool Online() { return S().scenario.device.reachability != Reachability::NotReachable; }
double Now() { return Time::unscaledTimeAsDouble(); }
// 160 dpi is the baseline of 1 pixel per unit, so 320 dpi gives 2 and 480 dpi gives 3.
float Density() { return S().scenario.device.dpi / 160.f; }

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // The backslash is escaped as well, otherwise a text ending in one would seem to escape
        // the closing quote. Line breaks pass through unchanged, so this is not JSON quoting.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string Num(double v) {
    char buf[32];
    // Ten significant digits without trailing zeros: 0.012 gives "0.012". Even a negative number
    // with a three-digit exponent fits the 32 bytes.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace sdk_detail

namespace Sdk {

IAdMediation& Ads() { return Lazy(S().ads, sdk_detail::MakeAdMediation); }
ISecondAdNetwork& SecondNetwork() { return Lazy(S().second, sdk_detail::MakeSecondAdNetwork); }
IConsent& Consent() { return Lazy(S().consent, sdk_detail::MakeConsent); }
IAnalytics& Analytics() { return Lazy(S().analytics, sdk_detail::MakeAnalytics); }
IRemoteConfig& RemoteConfig() { return Lazy(S().remote, sdk_detail::MakeRemoteConfig); }
IAttribution& Attribution() { return Lazy(S().attribution, sdk_detail::MakeAttribution); }
INotifications& Notifications() { return Lazy(S().notifications, sdk_detail::MakeNotifications); }
IAppUpdate& Update() { return Lazy(S().update, sdk_detail::MakeAppUpdate); }
IAppReview& Review() { return Lazy(S().review, sdk_detail::MakeAppReview); }
IStorePage& Store() { return Lazy(S().store, sdk_detail::MakeStorePage); }
IConnectivity& Connectivity() { return Lazy(S().connectivity, sdk_detail::MakeConnectivity); }

SdkScenario& Script() { return S().scenario; }

void ApplyScenario(const SdkScenario& scenario) {
    // The whole scenario is replaced, including partly used ad queues. Existing SDK objects and
    // the call and event records stay.
    S().scenario = scenario;
    StartReachabilityTimeline();
}

// A live view: the next recorded call may reallocate the vector, so copy entries that must outlast
// it.
const std::vector<SdkCall>& Calls() { return S().calls; }

int CountCalls(std::string_view sdk, std::string_view name) {
    int n = 0;
    // The kind is not compared, so a callback recorded under the same name counts as well.
    for (const auto& c : S().calls) n += (c.sdk == sdk && c.name == name) ? 1 : 0;
    return n;
}

void ClearCalls() { S().calls.clear(); }
const std::vector<SdkEvent>& Events() { return S().events; }

// Returns copies, which stay valid after ClearEvents or a reset.
std::vector<SdkEvent> EventsOfKind(std::string_view kind) {
    std::vector<SdkEvent> out;
    for (const auto& e : S().events) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

void ClearEvents() { S().events.clear(); }

void WriteEvent(std::string_view kind, std::string_view name, std::vector<EventField> fields) {
    sdk_detail::Emit(std::string(kind), std::string(name), std::move(fields), false);
}

void Reset() {
    State& s = S();
    // Raised before anything is torn down, so deliveries posted up to now no longer match.
    ++s.epoch;
    // The SDK objects go first: their destructors may still look at the scenario.
    s.ads.reset();
    s.second.reset();
    s.consent.reset();
    s.analytics.reset();
    s.remote.reset();
    s.attribution.reset();
    s.notifications.reset();
    s.update.reset();
    s.review.reset();
    s.store.reset();
    s.connectivity.reset();
    s.scenario = BuiltInScenario();
    s.calls.clear();
    s.events.clear();
    s.server = {};
}

bool TapAdView(std::string_view adUnitId) {
    // Recorded before the lookup, so a tap that hits nothing appears in the call list too.
    sdk_detail::RecordCall("device", "TapAdView", "unit=" + std::string(adUnitId));
    // The mediation SDK is asked first; the second network is tried only when it reports no view
    // to tap.
    if (sdk_detail::TapMediationView(Ads(), adUnitId)) return true;
    return sdk_detail::TapSecondNetworkView(SecondNetwork(), adUnitId);
}

void SetReachability(Reachability reachability) {
    sdk_detail::RecordCall("device", "SetReachability",
                           std::string("reachability=") + ToString(reachability));
    // Takes effect at once, but changes still pending on the scenario's timeline will overwrite it
    // when they come due.
    S().scenario.device.reachability = reachability;
}

}  // namespace Sdk

bool LoadSdkScenario(const std::string& path, std::string& error) {
    std::string text;
    try {
        text = json::ReadFile(path);
    } catch (const json::Error& e) {
        error = e.what();
        return false;
    }
    SdkScenario s;
    // The current scenario is the base and s the target, so a parse error leaves the running
    // scenario alone. If the file gives no "changes", those of the base are kept and their times
    // count again from this load.
    if (!ParseSdkScenario(text, path, S().scenario, s, error)) return false;
    Sdk::ApplyScenario(s);
    Log("SDK scenario loaded from " + path + " (" + std::to_string(s.ads.units.size()) + " ad units)");
    return true;
}

bool SaveSdkScenario(const std::string& path, std::string& error) {
    // Writes the scenario as it stands now: ad outcomes already taken from the queues are not in
    // the file.
    return sdk_detail::WriteWholeFile(path, SdkScenarioToJson(S().scenario), error);
}

bool LoadRemoteValues(const std::string& path, std::string& error) {
    sdk_detail::ServerValues server;
    server.source = path;
    try {
        const json::Document doc = json::Load(path);
        const json::Value root = doc.root();
        root.ExpectObject("the remote keys and their values");
        for (const json::Member& m : root.Members()) {
            const json::Value& v = m.value;
            RemoteValue value;
            if (v.IsBool()) {
                value = RemoteValue(v.Bool());
            } else if (v.IsInteger()) {
                // Tested before the general number case so that whole numbers stay 64-bit
                // integers; as doubles they would lose digits above 2^53.
                value = RemoteValue(v.Integer(std::numeric_limits<std::int64_t>::min(),
                                              std::numeric_limits<std::int64_t>::max()));
            } else if (v.IsNumber()) {
                value = RemoteValue(v.Number());
            } else if (v.IsString()) {
                value = RemoteValue(v.String());
            } else if (v.IsArray() || v.IsObject()) {
                value = RemoteValue(v.Dump());  // the service serves structured values as their JSON text
            } else {
                // An empty RemoteValue means that there is no value, so null is refused instead of
                // being stored as one.
                v.Fail("null is not a value (leave the key out instead)");
            }
            server.values.emplace_back(std::string(m.key), std::move(value));
        }
    } catch (const json::Error& e) {
        error = e.what();
        return false;
    }
    // Reached only when the whole file was read. The local object is moved from here, which is why
    // the count below comes from S().server.
    S().server = std::move(server);
    Log("Remote configuration values loaded from " + path + " (" + std::to_string(S().server.values.size()) +
        " keys)");
    return true;
}

bool OpenEventLog(const std::string& path, std::string& error) {
    std::ofstream& f = EventFile();
    if (f.is_open()) f.close();
    // Drops error flags left by an earlier failed write or close.
    f.clear();
    f.open(path, std::ios::out | std::ios::trunc);
    if (!f) {
        error = path + ": cannot be opened for writing";
        f.clear();
        return false;
    }
    return true;
}

void CloseEventLog() {
    std::ofstream& f = EventFile();
    if (f.is_open()) f.close();
}

bool LoadSdkDefaults(const std::string& assetsDir, std::string& error) {
    // The && stops at the first failure, so `error` describes that one and the remote values are
    // not read after a failed scenario.
    return LoadSdkScenario(assetsDir + "/sdk/default_scenario.json", error) &&
           LoadRemoteValues(assetsDir + "/sdk/default_remote.json", error);
}

}  // namespace vl
