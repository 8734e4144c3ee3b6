/*
 * Converts SDK scenarios between JSON text and SdkScenario and gives access to the declared ad
 * units. ParseSdkScenario copies a base scenario, lets one reader per section overwrite the fields
 * the text gives, and hands the result over only if no reader threw. SdkScenarioToJson writes the
 * same keys back with their full values, so its output does not lean on a base. Reader and writer
 * share key names, the "never" and null conventions and the error code forms; a field added to one
 * side needs its counterpart on the other.
 */
#include "engine/sdk/SdkScenario.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace vl {

// Declaring an id again starts it over: the old unit's queued loads and shows are dropped. The
// pairing of format and SDK is taken as given here, while ReadUnit checks it for files.
AdUnitScript& SdkScenario::DeclareUnit(const std::string& id, AdFormat format, AdNetworkSdk sdk) {
    AdUnitScript& u = ads.units[id];
    u = AdUnitScript{};
    u.format = format;
    u.sdk = sdk;
    return u;
}

// Looks up with find, because operator[] would declare an empty unit for an unknown id. Callers
// must handle nullptr.
AdUnitScript* SdkScenario::Unit(const std::string& id) {
    auto it = ads.units.find(id);
    return it == ads.units.end() ? nullptr : &it->second;
}

namespace {

using Json = nlohmann::ordered_json;  // the writer's; reading goes through engine/json

// The longest time a file may give, about 31 years: past any run, and well inside the float delays the
// SDKs post (1e300 would become an infinite float). A callback that never comes is "never".
constexpr double kMaxSeconds = 1e9;

// Each reader sets `out` only when the object gives the key, so a file only says what differs from its
// base. The first problem throws json::Error naming the place.
void Read(const json::Value& o, const char* key, bool& out) {
    if (auto v = o.Optional(key)) out = v->Bool();
}
void Read(const json::Value& o, const char* key, std::string& out) {
    if (auto v = o.Optional(key)) out = v->String();
}
// The default bounds suit times, so a call without bounds reads seconds from 0 to 1e9. Any other
// quantity has to pass its own range, as revenue does.
void Read(const json::Value& o, const char* key, double& out, double lo = 0.0, double hi = kMaxSeconds) {
    if (auto v = o.Optional(key)) out = v->Number(lo, hi);
}
void Read(const json::Value& o, const char* key, float& out, float lo, float hi) {
    if (auto v = o.Optional(key)) out = v->Float(lo, hi);
}
void Read(const json::Value& o, const char* key, int& out, int lo, int hi) {
    if (auto v = o.Optional(key)) out = v->Int(lo, hi);
}

// Works for an enum that has a Parse overload taking text. The name is parsed into a local, so
// `out` keeps its value when the name is unknown.
template <class E>
void ReadEnum(const json::Value& o, const char* key, E& out) {
    auto v = o.Optional(key);
    if (!v) return;
    E e{};
    if (!Parse(v->String("a name"), e)) v->Fail("unknown value " + json::Quote(v->String()));
    out = e;
}

// A number of seconds >= 0, or "never".
void ReadLatency(const json::Value& o, const char* key, double& out) {
    auto v = o.Optional(key);
    if (!v) return;
    if (v->IsString() && v->String() == "never") {
        out = kSdkNever;
        return;
    }
    // Other texts than "never" end up here as well and fail as non-numbers. A negative number is
    // refused even though negative values stand for "never" in memory; a file has to use the word.
    if (!v->IsNumber() || v->Number() < 0.0 || v->Number() > kMaxSeconds)
        v->Fail("expected seconds (a number from 0 to 1e9) or \"never\", got " + v->Describe());
    out = v->Number();
}

// A number >= 0, or null for none.
void ReadOptional(const json::Value& o, const char* key, std::optional<double>& out) {
    auto v = o.Optional(key);
    if (!v) return;
    // An explicit null differs from a missing key: null removes a value inherited from the base, a
    // missing key keeps it.
    if (v->IsNull()) {
        out.reset();
        return;
    }
    if (!v->IsNumber() || v->Number() < 0.0 || v->Number() > kMaxSeconds)
        v->Fail("expected seconds (a number from 0 to 1e9) or null, got " + v->Describe());
    out = v->Number();
}

// A mediation error by member name, or the second network's number.
void ReadErrorCode(const json::Value& o, const char* key, int& out) {
    auto v = o.Optional(key);
    if (!v) return;
    // Names are looked up among the mediation codes only. Whether a plain number suits the unit's
    // SDK is not known here; CheckUnitCodes decides that once the unit is complete.
    if (v->IsString()) {
        AdErrorCode code{};
        if (!Parse(v->String(), code)) v->Fail("unknown error code " + json::Quote(v->String()));
        out = static_cast<int>(code);
        return;
    }
    out = v->Int(0, 1'000'000, "an error code name or number");
}

// {"code": N, "message": "..."} or null.
void ReadOptionalError(const json::Value& o, const char* key, std::optional<int>& code,
                       std::string& message) {
    auto v = o.Optional(key);
    if (!v) return;
    // Null clears the code, which is what marks the error as present; the message text is left as
    // it was.
    if (v->IsNull()) {
        code.reset();
        return;
    }
    v->Keys({"code", "message"}, "an error");
    // An object that gives only a message keeps the inherited code: base code 7 with {"message":
    // "x"} stays 7. With no inherited code it becomes 0, so an object in the file always turns the
    // error on.
    int c = code.value_or(0);
    Read(*v, "code", c, 0, 1'000'000);
    Read(*v, "message", message);
    code = c;
}

// Replaces `list` with the file's elements when it gives the key.
template <class T, class F>
void ReadList(const json::Value& o, const char* key, T& list, F readOne) {
    auto v = o.Optional(key);
    if (!v) return;
    v->ExpectArray();
    // Filled separately and moved in at the end, so a failing element leaves `list` as it was. An
    // empty array in the file empties the list.
    T fresh;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json::Value e = v->At(i);
        // Each element starts from its type's own defaults, not from the element at that position
        // in the base, so lists are replaced and never merged item by item.
        typename T::value_type item{};
        readOne(e, item);
        fresh.push_back(std::move(item));
    }
    list = std::move(fresh);
}

// Serves two callers: for a unit's queue `o` is a fresh outcome, for a format's defaults it is the
// existing one, of which only the given fields change.
void ReadLoad(const json::Value& j, AdLoadOutcome& o) {
    j.Keys({"fill", "latency", "network", "revenue", "label", "creativeId", "clickAfter", "error", "message"},
           "a load");
    Read(j, "fill", o.fill);
    ReadLatency(j, "latency", o.latency);
    Read(j, "network", o.network);
    Read(j, "revenue", o.revenue, 0.0, 1000.0);
    Read(j, "label", o.label);
    Read(j, "creativeId", o.creativeId);
    ReadOptional(j, "clickAfter", o.clickAfter);
    ReadErrorCode(j, "error", o.errorCode);
    Read(j, "message", o.errorMessage);
}

void ReadShow(const json::Value& j, AdShowScript& s) {
    j.Keys({"result", "latency", "duration", "clickAt", "reward", "rewardOffset", "rewardLabel",
            "rewardAmount", "error", "message"},
           "a show");
    ReadEnum(j, "result", s.result);
    ReadLatency(j, "latency", s.latency);
    // Duration is read like a latency, so it may be "never" too. ShowJson has to write it with
    // LatencyJson for the same reason.
    ReadLatency(j, "duration", s.duration);
    ReadOptional(j, "clickAt", s.clickAt);
    ReadEnum(j, "reward", s.reward);
    Read(j, "rewardOffset", s.rewardOffset);
    Read(j, "rewardLabel", s.rewardLabel);
    Read(j, "rewardAmount", s.rewardAmount, 0, 1'000'000'000);
    ReadErrorCode(j, "error", s.errorCode);
    Read(j, "message", s.errorMessage);
}

// Fails at element `i` of the unit's `list` (at its `key` when given): the file's own list, which
// replaced the unit's, or the unit itself when the list came from the scenario below.
[[noreturn]] void FailAtElement(const json::Value& unit, const char* list, std::size_t i, const char* key,
                                const std::string& what) {
    if (auto l = unit.Optional(list); l && i < l->size()) {
        const json::Value e = l->At(i);
        if (auto k = e.Optional(key)) k->Fail(what);
        e.Fail(what);
    }
    // Reached when the offending element was inherited: this file has no text for it, so the
    // unit's own place is reported.
    unit.Fail(what);
}

// Checks the merged unit, not just the file's part of it. Units of the second network are skipped
// because the names and range of AdErrorCode do not apply to them.
void CheckUnitCodes(const json::Value& j, const AdUnitScript& u) {
    if (u.sdk != AdNetworkSdk::Mediation) return;
    // Treats NotInitialized as the highest mediation code. A code added after it needs this bound
    // and the one in ErrorCodeJson moved.
    auto valid = [](int c) { return c >= 0 && c <= static_cast<int>(AdErrorCode::NotInitialized); };
    for (std::size_t i = 0; i < u.loads.size(); ++i) {
        // The code matters only for a load that does not fill, so a filled one may carry any
        // number. Shows are treated the same way: only a Failed result is checked.
        if (!u.loads[i].fill && !valid(u.loads[i].errorCode))
            FailAtElement(j, "loads", i, "error", "not an error code of the mediation SDK");
    }
    for (std::size_t i = 0; i < u.shows.size(); ++i) {
        if (u.shows[i].result == ShowResult::Failed && !valid(u.shows[i].errorCode))
            FailAtElement(j, "shows", i, "error", "not an error code of the mediation SDK");
    }
}

void ReadUnit(const json::Value& j, const std::string& id, AdsScenario& ads) {
    j.Keys({"format", "sdk", "loads", "shows"}, "an ad unit");
    auto existing = ads.units.find(id);
    const auto format = j.Optional("format");
    AdUnitScript u;
    // A known unit is edited on a copy, so fields the file leaves out keep their values. A new one
    // starts from the type's defaults and must name its format, from which its SDK follows.
    if (existing != ads.units.end())
        u = existing->second;
    else if (!format)
        j.Fail("unknown ad unit " + json::Quote(id) + " (a new unit needs its \"format\")");
    if (format) {
        ReadEnum(j, "format", u.format);
        // The format decides the SDK unless the file says otherwise.
        u.sdk = u.format == AdFormat::AppOpen ? AdNetworkSdk::SecondNetwork : AdNetworkSdk::Mediation;
    }
    // Read after the format has set its default, so an explicit "sdk" wins. Giving only "format"
    // for a known unit also resets its SDK to that default.
    ReadEnum(j, "sdk", u.sdk);
    const auto sdk = j.Optional("sdk");
    // The place an error points at: the "sdk" key if given, else "format", else the unit itself.
    const json::Value& place = sdk ? *sdk : format ? *format : j;
    // Banner and MRec units are not restricted and may belong to either SDK.
    const bool mediationOnly = u.format == AdFormat::Interstitial || u.format == AdFormat::Rewarded;
    if (mediationOnly && u.sdk != AdNetworkSdk::Mediation)
        place.Fail(std::string(ToString(u.format)) + " units belong to the mediation SDK");
    if (u.format == AdFormat::AppOpen && u.sdk != AdNetworkSdk::SecondNetwork)
        place.Fail("app_open units belong to the second network");
    ReadList(j, "loads", u.loads, ReadLoad);
    ReadList(j, "shows", u.shows, ReadShow);
    // Has to come after the lists and the SDK are settled. A banner moved to mediation by "sdk"
    // alone keeps its inherited queues, whose codes must now fit the mediation SDK.
    CheckUnitCodes(j, u);
    ads.units[id] = std::move(u);
}

void ReadAds(const json::Value& j, AdsScenario& ads) {
    j.Keys({"initLatency", "secondInitLatency", "appOpenExpirySeconds", "defaults", "units"},
           "the ads section");
    ReadLatency(j, "initLatency", ads.initLatency);
    ReadLatency(j, "secondInitLatency", ads.secondInitLatency);
    Read(j, "appOpenExpirySeconds", ads.appOpenExpirySeconds);
    if (auto d = j.Optional("defaults")) {
        d->Keys({"interstitial", "rewarded", "banner", "mrec", "app_open"}, "the ad defaults by format");
        for (const json::Member& m : d->Members()) {
            AdFormat f{};
            // The result is not looked at, so the key list above must hold only names that Parse
            // knows as formats; otherwise f would keep its initial value and the wrong defaults
            // would be edited.
            Parse(m.key, f);
            AdFormatDefaults& fd = ads.Defaults(f);
            m.value.Keys({"load", "show"}, "a format's defaults");
            // Reads onto the current defaults: {"banner": {"load": {"fill": false}}} changes the
            // fill and keeps the banner's latency and revenue.
            if (auto l = m.value.Optional("load")) ReadLoad(*l, fd.load);
            if (auto s = m.value.Optional("show")) ReadShow(*s, fd.show);
        }
    }
    if (auto u = j.Optional("units")) {
        u->ExpectObject("the ad units by id");
        for (const json::Member& m : u->Members()) {
            if (m.key.empty()) m.value.Fail("an ad unit id is empty");
            ReadUnit(m.value, std::string(m.key), ads);
        }
    }
}

void ReadConsent(const json::Value& j, ConsentScenario& c) {
    j.Keys({"updateLatency", "updateError", "formRequired", "formLatency", "choice", "formError"},
           "the consent section");
    ReadLatency(j, "updateLatency", c.updateLatency);
    ReadOptionalError(j, "updateError", c.updateErrorCode, c.updateErrorMessage);
    Read(j, "formRequired", c.formRequired);
    ReadLatency(j, "formLatency", c.formLatency);
    ReadEnum(j, "choice", c.choice);
    ReadOptionalError(j, "formError", c.formErrorCode, c.formErrorMessage);
}

void ReadRemote(const json::Value& j, RemoteConfigScenario& c) {
    j.Keys({"defaultsLatency", "dependencies", "dependencyLatency", "fetchSucceeds", "fetchError",
            "fetchLatency"},
           "the remoteConfig section");
    ReadLatency(j, "defaultsLatency", c.defaultsLatency);
    ReadEnum(j, "dependencies", c.dependencies);
    ReadLatency(j, "dependencyLatency", c.dependencyLatency);
    Read(j, "fetchSucceeds", c.fetchSucceeds);
    Read(j, "fetchError", c.fetchError);
    ReadLatency(j, "fetchLatency", c.fetchLatency);
}

void ReadNotifications(const json::Value& j, NotificationScenario& n) {
    j.Keys({"permission", "permissionLatency"}, "the notifications section");
    ReadEnum(j, "permission", n.permission);
    ReadLatency(j, "permissionLatency", n.permissionLatency);
    // The enum has further states, but the script needs a final answer. The merged value is
    // tested, so an unsuitable one from the base is caught too and is then reported at the
    // section.
    if (n.permission != PermissionStatus::Allowed && n.permission != PermissionStatus::Denied) {
        const auto p = j.Optional("permission");
        (p ? *p : j).Fail("expected the player's answer, \"Allowed\" or \"Denied\"");
    }
}

void ReadUpdate(const json::Value& j, UpdateScenario& u) {
    j.Keys({"availability", "priority", "availableVersionCode", "infoLatency", "infoError", "outcome",
            "updateLatency"},
           "the update section");
    ReadEnum(j, "availability", u.availability);
    Read(j, "priority", u.priority, 0, 5);
    // The upper bound stays below the 32-bit limit of 2147483647.
    Read(j, "availableVersionCode", u.availableVersionCode, 0, 2'000'000'000);
    ReadLatency(j, "infoLatency", u.infoLatency);
    ReadEnum(j, "infoError", u.infoError);
    ReadEnum(j, "outcome", u.outcome);
    ReadLatency(j, "updateLatency", u.updateLatency);
}

void ReadReview(const json::Value& j, ReviewScenario& v) {
    j.Keys({"requestLatency", "requestError", "launchLatency", "launchError"}, "the review section");
    ReadLatency(j, "requestLatency", v.requestLatency);
    ReadEnum(j, "requestError", v.requestError);
    ReadLatency(j, "launchLatency", v.launchLatency);
    ReadEnum(j, "launchError", v.launchError);
}

void ReadChange(const json::Value& j, ReachabilityChange& c) {
    j.Keys({"at", "reachability"}, "a reachability change");
    Read(j, "at", c.at);
    ReadEnum(j, "reachability", c.reachability);
}

void ReadDevice(const json::Value& j, DeviceScenario& d) {
    j.Keys({"reachability", "changes", "screenWidth", "screenHeight", "dpi", "applicationIdentifier",
            "storeReturnAfter"},
           "the device section");
    ReadEnum(j, "reachability", d.reachability);
    ReadList(j, "changes", d.changes, ReadChange);
    Read(j, "screenWidth", d.screenWidth, 1, 100'000);
    Read(j, "screenHeight", d.screenHeight, 1, 100'000);
    // The lower bound of 1 keeps the density, which is dpi / 160, above zero.
    Read(j, "dpi", d.dpi, 1.f, 10'000.f);
    Read(j, "applicationIdentifier", d.applicationIdentifier);
    ReadLatency(j, "storeReturnAfter", d.storeReturnAfter);
    // Checked only when this file gives the list. ReadList has then replaced the whole list, so
    // d.changes[i] and element i of the array are the same entry.
    if (auto changes = j.Optional("changes")) {
        for (std::size_t i = 1; i < d.changes.size(); ++i) {
            // Equal times are allowed: 5, 10, 10 passes, while 5, 3 fails at the second entry. If
            // that entry has no "at", its default time was compared and the error points at the
            // entry itself.
            if (d.changes[i].at >= d.changes[i - 1].at) continue;
            const json::Value c = changes->At(i);
            const auto at = c.Optional("at");
            (at ? *at : c).Fail("changes must be in time order");
        }
    }
}

// --- writing ---

Json LatencyJson(double v) { return v < 0.0 ? Json("never") : Json(v); }
// Written as null instead of being left out, so that reading the file back clears a value its base
// may have.
Json OptionalJson(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// The flag is needed because the second network's numbers can coincide with mediation codes and
// would get a wrong name. A mediation code out of range is written as a number, which
// ReadErrorCode also accepts.
Json ErrorCodeJson(int code, bool mediation) {
    if (mediation && code >= 0 && code <= static_cast<int>(AdErrorCode::NotInitialized)) {
        return ToString(static_cast<AdErrorCode>(code));
    }
    return code;
}

// Writes each field even when it equals the default. The keys must stay within the list that
// ReadLoad accepts.
Json LoadJson(const AdLoadOutcome& o, bool mediation) {
    Json j;
    j["fill"] = o.fill;
    j["latency"] = LatencyJson(o.latency);
    j["network"] = o.network;
    j["revenue"] = o.revenue;
    j["label"] = o.label;
    j["creativeId"] = o.creativeId;
    j["clickAfter"] = OptionalJson(o.clickAfter);
    j["error"] = ErrorCodeJson(o.errorCode, mediation);
    j["message"] = o.errorMessage;
    return j;
}

Json ShowJson(const AdShowScript& s, bool mediation) {
    Json j;
    j["result"] = ToString(s.result);
    j["latency"] = LatencyJson(s.latency);
    j["duration"] = LatencyJson(s.duration);
    j["clickAt"] = OptionalJson(s.clickAt);
    j["reward"] = ToString(s.reward);
    j["rewardOffset"] = s.rewardOffset;
    j["rewardLabel"] = s.rewardLabel;
    j["rewardAmount"] = s.rewardAmount;
    j["error"] = ErrorCodeJson(s.errorCode, mediation);
    j["message"] = s.errorMessage;
    return j;
}

Json ErrorJson(const std::optional<int>& code, const std::string& message) {
    // Without a code there is no error, so a message left in the scenario is not written.
    if (!code) return nullptr;
    Json j;
    j["code"] = *code;
    j["message"] = message;
    return j;
}

}  // namespace

bool ParseSdkScenario(const std::string& text, const std::string& source, const SdkScenario& base,
                      SdkScenario& out, std::string& error) {
    // Copied before anything is parsed, so `base` and `out` may be the same object, and `out` is
    // assigned only after the last section was read.
    SdkScenario s = base;
    try {
        const json::Document doc = json::Parse(text, source);
        const json::Value j = doc.root();
        j.Keys(
            {"ads", "consent", "remoteConfig", "attribution", "notifications", "update", "review", "device"},
            "an SDK scenario");
        // Sections are independent of each other; one that is missing keeps the base's values
        // entirely.
        if (auto v = j.Optional("ads")) ReadAds(*v, s.ads);
        if (auto v = j.Optional("consent")) ReadConsent(*v, s.consent);
        if (auto v = j.Optional("remoteConfig")) ReadRemote(*v, s.remoteConfig);
        if (auto v = j.Optional("attribution")) {
            v->Keys({"startLatency"}, "the attribution section");
            ReadLatency(*v, "startLatency", s.attribution.startLatency);
        }
        if (auto v = j.Optional("notifications")) ReadNotifications(*v, s.notifications);
        if (auto v = j.Optional("update")) ReadUpdate(*v, s.update);
        if (auto v = j.Optional("review")) ReadReview(*v, s.review);
        if (auto v = j.Optional("device")) ReadDevice(*v, s.device);
    } catch (const json::Error& e) {
        error = e.what();
        return false;
    }
    out = std::move(s);
    return true;
}

std::string SdkScenarioToJson(const SdkScenario& s) {
    Json j;
    // ordered_json keeps its members in a vector, so adding a key to j can move the existing
    // sections. Finish with a section's reference before adding the next section; using `ads`
    // after j["consent"] exists could read freed memory.
    Json& ads = j["ads"];
    ads["initLatency"] = LatencyJson(s.ads.initLatency);
    ads["secondInitLatency"] = LatencyJson(s.ads.secondInitLatency);
    ads["appOpenExpirySeconds"] = s.ads.appOpenExpirySeconds;
    // Relies on AdFormat having five values numbered from 0 to 4. A new format needs this count
    // raised and its name added to the "defaults" keys in ReadAds.
    for (int f = 0; f < 5; ++f) {
        const auto format = static_cast<AdFormat>(f);
        // Format defaults name no SDK, so the one ReadUnit would pick for the format decides how
        // codes are written.
        const bool mediation = format != AdFormat::AppOpen;
        Json& d = ads["defaults"][ToString(format)];
        d["load"] = LoadJson(s.ads.Defaults(format).load, mediation);
        d["show"] = ShowJson(s.ads.Defaults(format).show, mediation);
    }
    // Set up front because an untouched Json value is null: without units the file would hold null
    // where ReadAds expects an object. The empty arrays for loads, shows and changes below serve
    // the same purpose with ReadList.
    ads["units"] = Json::object();
    for (const auto& [id, u] : s.ads.units) {
        const bool mediation = u.sdk == AdNetworkSdk::Mediation;
        Json ju;
        ju["format"] = ToString(u.format);
        ju["sdk"] = ToString(u.sdk);
        ju["loads"] = Json::array();
        // Holds what is still queued; outcomes already taken by TakeLoad are gone from the list.
        for (const auto& o : u.loads) ju["loads"].push_back(LoadJson(o, mediation));
        ju["shows"] = Json::array();
        for (const auto& o : u.shows) ju["shows"].push_back(ShowJson(o, mediation));
        ads["units"][id] = std::move(ju);
    }

    Json& c = j["consent"];
    c["updateLatency"] = LatencyJson(s.consent.updateLatency);
    // Code and message are joined into one value here, the counterpart of ReadOptionalError.
    c["updateError"] = ErrorJson(s.consent.updateErrorCode, s.consent.updateErrorMessage);
    c["formRequired"] = s.consent.formRequired;
    c["formLatency"] = LatencyJson(s.consent.formLatency);
    c["choice"] = ToString(s.consent.choice);
    c["formError"] = ErrorJson(s.consent.formErrorCode, s.consent.formErrorMessage);

    Json& rc = j["remoteConfig"];
    rc["defaultsLatency"] = LatencyJson(s.remoteConfig.defaultsLatency);
    rc["dependencies"] = ToString(s.remoteConfig.dependencies);
    rc["dependencyLatency"] = LatencyJson(s.remoteConfig.dependencyLatency);
    rc["fetchSucceeds"] = s.remoteConfig.fetchSucceeds;
    rc["fetchError"] = s.remoteConfig.fetchError;
    rc["fetchLatency"] = LatencyJson(s.remoteConfig.fetchLatency);

    j["attribution"]["startLatency"] = LatencyJson(s.attribution.startLatency);

    j["notifications"]["permission"] = ToString(s.notifications.permission);
    j["notifications"]["permissionLatency"] = LatencyJson(s.notifications.permissionLatency);

    Json& u = j["update"];
    u["availability"] = ToString(s.update.availability);
    u["priority"] = s.update.priority;
    u["availableVersionCode"] = s.update.availableVersionCode;
    u["infoLatency"] = LatencyJson(s.update.infoLatency);
    u["infoError"] = ToString(s.update.infoError);
    u["outcome"] = ToString(s.update.outcome);
    u["updateLatency"] = LatencyJson(s.update.updateLatency);

    Json& rv = j["review"];
    rv["requestLatency"] = LatencyJson(s.review.requestLatency);
    rv["requestError"] = ToString(s.review.requestError);
    rv["launchLatency"] = LatencyJson(s.review.launchLatency);
    rv["launchError"] = ToString(s.review.launchError);

    Json& d = j["device"];
    d["reachability"] = ToString(s.device.reachability);
    d["changes"] = Json::array();
    // The nested braces become an object because each inner pair starts with a string; with
    // another first element the library would build an array.
    for (const auto& ch : s.device.changes)
        d["changes"].push_back({{"at", ch.at}, {"reachability", ToString(ch.reachability)}});
    d["screenWidth"] = s.device.screenWidth;
    d["screenHeight"] = s.device.screenHeight;
    d["dpi"] = s.device.dpi;
    d["applicationIdentifier"] = s.device.applicationIdentifier;
    d["storeReturnAfter"] = LatencyJson(s.device.storeReturnAfter);
    return j.dump(2) + "\n";
}

}  // namespace vl
