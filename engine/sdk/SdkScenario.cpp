#include "engine/sdk/SdkScenario.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/sdk/SdkJson.h"

namespace vl {

AdUnitScript& SdkScenario::DeclareUnit(const std::string& id, AdFormat format, AdNetworkSdk sdk) {
    AdUnitScript& u = ads.units[id];
    u = AdUnitScript{};
    u.format = format;
    u.sdk = sdk;
    return u;
}

AdUnitScript* SdkScenario::Unit(const std::string& id) {
    auto it = ads.units.find(id);
    return it == ads.units.end() ? nullptr : &it->second;
}

namespace {

using sdk_detail::Json;

// Reads fields that are present into an existing value, so a file only says what differs from its base.
// The first error wins; every reader returns false once there is one.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool Fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = source_ + ": " + (path.empty() ? "top level" : path) + ": " + message;
        return false;
    }

    // `j` must be an object whose keys are all in `allowed`.
    bool Object(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return Fail(path, std::string("expected an object, found ") + j.type_name());
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(Join(path, it.key()), "unknown field");
        }
        return true;
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    bool Number(const Json& obj, const char* key, const std::string& path, double& out, double min = 0.0,
                double max = std::numeric_limits<double>::max()) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (!it->is_number())
            return Fail(Join(path, key), std::string("expected a number, found ") + it->type_name());
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < min || v > max) {
            return Fail(Join(path, key), "must be between " + Text(min) + " and " + Text(max));
        }
        out = v;
        return true;
    }
    bool Number(const Json& obj, const char* key, const std::string& path, float& out, double min,
                double max) {
        double v = out;
        if (!Number(obj, key, path, v, min, max)) return false;
        out = static_cast<float>(v);
        return true;
    }

    bool Int(const Json& obj, const char* key, const std::string& path, int& out, int min, int max) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (!it->is_number_integer()) {
            return Fail(Join(path, key), std::string("expected an integer, found ") + it->type_name());
        }
        const auto v = it->get<long long>();
        if (v < min || v > max)
            return Fail(Join(path, key),
                        "must be between " + std::to_string(min) + " and " + std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (!it->is_boolean())
            return Fail(Join(path, key), std::string("expected true or false, found ") + it->type_name());
        out = it->get<bool>();
        return true;
    }

    bool String(const Json& obj, const char* key, const std::string& path, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (!it->is_string())
            return Fail(Join(path, key), std::string("expected a text, found ") + it->type_name());
        out = it->get<std::string>();
        return true;
    }

    // A number of seconds >= 0, or "never".
    bool Latency(const Json& obj, const char* key, const std::string& path, double& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (it->is_string() && it->get<std::string>() == "never") {
            out = kSdkNever;
            return true;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
            return Fail(Join(path, key), "expected seconds (a number >= 0) or \"never\"");
        }
        out = it->get<double>();
        return true;
    }

    // A number >= 0, or null for none.
    bool Optional(const Json& obj, const char* key, const std::string& path, std::optional<double>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (it->is_null()) {
            out.reset();
            return true;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
            return Fail(Join(path, key), "expected seconds (a number >= 0) or null");
        }
        out = it->get<double>();
        return true;
    }

    template <class E>
    bool Enum(const Json& obj, const char* key, const std::string& path, E& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        E v{};
        if (!it->is_string() || !Parse(it->get<std::string>(), v)) {
            return Fail(Join(path, key), "unknown value " + it->dump());
        }
        out = v;
        return true;
    }

    // A mediation error by member name, or the second network's number.
    bool ErrorCode(const Json& obj, const char* key, const std::string& path, int& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (it->is_string()) {
            AdErrorCode code{};
            if (!Parse(it->get<std::string>(), code))
                return Fail(Join(path, key), "unknown error code " + it->dump());
            out = static_cast<int>(code);
            return true;
        }
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1'000'000) {
            out = static_cast<int>(it->get<long long>());
            return true;
        }
        return Fail(Join(path, key), "expected an error code name or a number >= 0");
    }

    // {"code": N, "message": "..."} or null.
    bool OptionalError(const Json& obj, const char* key, const std::string& path, std::optional<int>& code,
                       std::string& message) {
        auto it = obj.find(key);
        if (it == obj.end()) return ok();
        if (it->is_null()) {
            code.reset();
            return true;
        }
        const std::string p = Join(path, key);
        if (!Object(*it, p, {"code", "message"})) return false;
        int c = code.value_or(0);
        if (!Int(*it, "code", p, c, 0, 1'000'000) || !String(*it, "message", p, message)) return false;
        code = c;
        return true;
    }

private:
    static std::string Text(double v) {
        if (v >= std::numeric_limits<double>::max()) return "any";
        Json j = v;
        return j.dump();
    }
    std::string source_;
    std::string error_;
};

bool ReadLoad(Reader& r, const Json& j, const std::string& path, AdLoadOutcome& o) {
    return r.Object(j, path,
                    {"fill", "latency", "network", "revenue", "label", "creativeId", "clickAfter", "error",
                     "message"}) &&
           r.Bool(j, "fill", path, o.fill) && r.Latency(j, "latency", path, o.latency) &&
           r.String(j, "network", path, o.network) && r.Number(j, "revenue", path, o.revenue, 0.0, 1000.0) &&
           r.String(j, "label", path, o.label) && r.String(j, "creativeId", path, o.creativeId) &&
           r.Optional(j, "clickAfter", path, o.clickAfter) && r.ErrorCode(j, "error", path, o.errorCode) &&
           r.String(j, "message", path, o.errorMessage);
}

bool ReadShow(Reader& r, const Json& j, const std::string& path, AdShowScript& s) {
    return r.Object(j, path,
                    {"result", "latency", "duration", "clickAt", "reward", "rewardOffset", "rewardLabel",
                     "rewardAmount", "error", "message"}) &&
           r.Enum(j, "result", path, s.result) && r.Latency(j, "latency", path, s.latency) &&
           r.Latency(j, "duration", path, s.duration) && r.Optional(j, "clickAt", path, s.clickAt) &&
           r.Enum(j, "reward", path, s.reward) && r.Number(j, "rewardOffset", path, s.rewardOffset) &&
           r.String(j, "rewardLabel", path, s.rewardLabel) &&
           r.Int(j, "rewardAmount", path, s.rewardAmount, 0, 1'000'000'000) &&
           r.ErrorCode(j, "error", path, s.errorCode) && r.String(j, "message", path, s.errorMessage);
}

template <class T, class F>
bool ReadList(Reader& r, const Json& obj, const char* key, const std::string& path, T& list, F readOne) {
    auto it = obj.find(key);
    if (it == obj.end()) return r.ok();
    const std::string p = Reader::Join(path, key);
    if (!it->is_array()) return r.Fail(p, std::string("expected an array, found ") + it->type_name());
    T fresh;
    for (std::size_t i = 0; i < it->size(); ++i) {
        typename T::value_type v{};
        if (!readOne(r, (*it)[i], p + "[" + std::to_string(i) + "]", v)) return false;
        fresh.push_back(std::move(v));
    }
    list = std::move(fresh);
    return true;
}

bool CheckUnitCodes(Reader& r, const AdUnitScript& u, const std::string& path) {
    if (u.sdk != AdNetworkSdk::Mediation) return true;
    auto valid = [](int c) { return c >= 0 && c <= static_cast<int>(AdErrorCode::NotInitialized); };
    for (std::size_t i = 0; i < u.loads.size(); ++i) {
        if (!u.loads[i].fill && !valid(u.loads[i].errorCode)) {
            return r.Fail(path + ".loads[" + std::to_string(i) + "].error",
                          "not an error code of the mediation SDK");
        }
    }
    for (std::size_t i = 0; i < u.shows.size(); ++i) {
        if (u.shows[i].result == ShowResult::Failed && !valid(u.shows[i].errorCode)) {
            return r.Fail(path + ".shows[" + std::to_string(i) + "].error",
                          "not an error code of the mediation SDK");
        }
    }
    return true;
}

bool ReadUnit(Reader& r, const Json& j, const std::string& path, const std::string& id, AdsScenario& ads) {
    if (!r.Object(j, path, {"format", "sdk", "loads", "shows"})) return false;
    auto existing = ads.units.find(id);
    AdUnitScript u;
    if (existing != ads.units.end()) {
        u = existing->second;
    } else if (!j.contains("format")) {
        return r.Fail(path, "unknown ad unit \"" + id + "\" (a new unit needs its \"format\")");
    }
    if (j.contains("format")) {
        if (!r.Enum(j, "format", path, u.format)) return false;
        // The format decides the SDK unless the file says otherwise.
        u.sdk = u.format == AdFormat::AppOpen ? AdNetworkSdk::SecondNetwork : AdNetworkSdk::Mediation;
    }
    if (!r.Enum(j, "sdk", path, u.sdk)) return false;
    const bool mediationOnly = u.format == AdFormat::Interstitial || u.format == AdFormat::Rewarded;
    if (mediationOnly && u.sdk != AdNetworkSdk::Mediation) {
        return r.Fail(Reader::Join(path, "sdk"),
                      std::string(ToString(u.format)) + " units belong to the mediation SDK");
    }
    if (u.format == AdFormat::AppOpen && u.sdk != AdNetworkSdk::SecondNetwork) {
        return r.Fail(Reader::Join(path, "sdk"), "app_open units belong to the second network");
    }
    if (!ReadList(r, j, "loads", path, u.loads, ReadLoad) ||
        !ReadList(r, j, "shows", path, u.shows, ReadShow)) {
        return false;
    }
    if (!CheckUnitCodes(r, u, path)) return false;
    ads.units[id] = std::move(u);
    return true;
}

bool ReadAds(Reader& r, const Json& j, AdsScenario& ads) {
    const std::string path = "ads";
    if (!r.Object(j, path,
                  {"initLatency", "secondInitLatency", "appOpenExpirySeconds", "defaults", "units"}) ||
        !r.Latency(j, "initLatency", path, ads.initLatency) ||
        !r.Latency(j, "secondInitLatency", path, ads.secondInitLatency) ||
        !r.Number(j, "appOpenExpirySeconds", path, ads.appOpenExpirySeconds)) {
        return false;
    }
    if (auto d = j.find("defaults"); d != j.end()) {
        const std::string dp = "ads.defaults";
        if (!r.Object(*d, dp, {"interstitial", "rewarded", "banner", "mrec", "app_open"})) return false;
        for (auto it = d->begin(); it != d->end(); ++it) {
            AdFormat f{};
            Parse(it.key(), f);
            const std::string fp = dp + "." + it.key();
            AdFormatDefaults& fd = ads.Defaults(f);
            if (!r.Object(it.value(), fp, {"load", "show"})) return false;
            if (auto l = it->find("load"); l != it->end() && !ReadLoad(r, *l, fp + ".load", fd.load))
                return false;
            if (auto s = it->find("show"); s != it->end() && !ReadShow(r, *s, fp + ".show", fd.show))
                return false;
        }
    }
    if (auto u = j.find("units"); u != j.end()) {
        if (!u->is_object())
            return r.Fail("ads.units", std::string("expected an object, found ") + u->type_name());
        for (auto it = u->begin(); it != u->end(); ++it) {
            if (it.key().empty()) return r.Fail("ads.units", "an ad unit id is empty");
            if (!ReadUnit(r, it.value(), "ads.units[\"" + it.key() + "\"]", it.key(), ads)) return false;
        }
    }
    return true;
}

bool ReadConsent(Reader& r, const Json& j, ConsentScenario& c) {
    const std::string p = "consent";
    return r.Object(j, p,
                    {"updateLatency", "updateError", "formRequired", "formLatency", "choice", "formError"}) &&
           r.Latency(j, "updateLatency", p, c.updateLatency) &&
           r.OptionalError(j, "updateError", p, c.updateErrorCode, c.updateErrorMessage) &&
           r.Bool(j, "formRequired", p, c.formRequired) && r.Latency(j, "formLatency", p, c.formLatency) &&
           r.Enum(j, "choice", p, c.choice) &&
           r.OptionalError(j, "formError", p, c.formErrorCode, c.formErrorMessage);
}

bool ReadRemote(Reader& r, const Json& j, RemoteConfigScenario& c) {
    const std::string p = "remoteConfig";
    return r.Object(j, p,
                    {"defaultsLatency", "dependencies", "dependencyLatency", "fetchSucceeds", "fetchError",
                     "fetchLatency"}) &&
           r.Latency(j, "defaultsLatency", p, c.defaultsLatency) &&
           r.Enum(j, "dependencies", p, c.dependencies) &&
           r.Latency(j, "dependencyLatency", p, c.dependencyLatency) &&
           r.Bool(j, "fetchSucceeds", p, c.fetchSucceeds) && r.String(j, "fetchError", p, c.fetchError) &&
           r.Latency(j, "fetchLatency", p, c.fetchLatency);
}

bool ReadNotifications(Reader& r, const Json& j, NotificationScenario& n) {
    const std::string p = "notifications";
    if (!r.Object(j, p, {"permission", "permissionLatency"}) || !r.Enum(j, "permission", p, n.permission) ||
        !r.Latency(j, "permissionLatency", p, n.permissionLatency)) {
        return false;
    }
    if (n.permission != PermissionStatus::Allowed && n.permission != PermissionStatus::Denied) {
        return r.Fail(p + ".permission", "the player's answer is \"Allowed\" or \"Denied\"");
    }
    return true;
}

bool ReadUpdate(Reader& r, const Json& j, UpdateScenario& u) {
    const std::string p = "update";
    return r.Object(j, p,
                    {"availability", "priority", "availableVersionCode", "infoLatency", "infoError",
                     "outcome", "updateLatency"}) &&
           r.Enum(j, "availability", p, u.availability) && r.Int(j, "priority", p, u.priority, 0, 5) &&
           r.Int(j, "availableVersionCode", p, u.availableVersionCode, 0, 2'000'000'000) &&
           r.Latency(j, "infoLatency", p, u.infoLatency) && r.Enum(j, "infoError", p, u.infoError) &&
           r.Enum(j, "outcome", p, u.outcome) && r.Latency(j, "updateLatency", p, u.updateLatency);
}

bool ReadReview(Reader& r, const Json& j, ReviewScenario& v) {
    const std::string p = "review";
    return r.Object(j, p, {"requestLatency", "requestError", "launchLatency", "launchError"}) &&
           r.Latency(j, "requestLatency", p, v.requestLatency) &&
           r.Enum(j, "requestError", p, v.requestError) &&
           r.Latency(j, "launchLatency", p, v.launchLatency) && r.Enum(j, "launchError", p, v.launchError);
}

bool ReadChange(Reader& r, const Json& j, const std::string& p, ReachabilityChange& c) {
    return r.Object(j, p, {"at", "reachability"}) && r.Number(j, "at", p, c.at) &&
           r.Enum(j, "reachability", p, c.reachability);
}

bool ReadDevice(Reader& r, const Json& j, DeviceScenario& d) {
    const std::string p = "device";
    if (!r.Object(j, p,
                  {"reachability", "changes", "screenWidth", "screenHeight", "dpi", "applicationIdentifier",
                   "storeReturnAfter"}) ||
        !r.Enum(j, "reachability", p, d.reachability) ||
        !ReadList(r, j, "changes", p, d.changes, ReadChange) ||
        !r.Int(j, "screenWidth", p, d.screenWidth, 1, 100'000) ||
        !r.Int(j, "screenHeight", p, d.screenHeight, 1, 100'000) ||
        !r.Number(j, "dpi", p, d.dpi, 1.0, 10'000.0) ||
        !r.String(j, "applicationIdentifier", p, d.applicationIdentifier) ||
        !r.Latency(j, "storeReturnAfter", p, d.storeReturnAfter)) {
        return false;
    }
    for (std::size_t i = 1; i < d.changes.size(); ++i) {
        if (d.changes[i].at < d.changes[i - 1].at) {
            return r.Fail(p + ".changes[" + std::to_string(i) + "].at", "changes must be in time order");
        }
    }
    return true;
}

// --- writing ---

Json LatencyJson(double v) { return v < 0.0 ? Json("never") : Json(v); }
Json OptionalJson(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

Json ErrorCodeJson(int code, bool mediation) {
    if (mediation && code >= 0 && code <= static_cast<int>(AdErrorCode::NotInitialized)) {
        return ToString(static_cast<AdErrorCode>(code));
    }
    return code;
}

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
    if (!code) return nullptr;
    Json j;
    j["code"] = *code;
    j["message"] = message;
    return j;
}

}  // namespace

bool ParseSdkScenario(const std::string& text, const std::string& source, const SdkScenario& base,
                      SdkScenario& out, std::string& error) {
    Json j;
    if (!sdk_detail::ParseJsonText(text, source, j, error)) return false;
    Reader r(source);
    SdkScenario s = base;
    bool ok = r.Object(
        j, "",
        {"ads", "consent", "remoteConfig", "attribution", "notifications", "update", "review", "device"});
    if (ok && j.contains("ads")) ok = ReadAds(r, j["ads"], s.ads);
    if (ok && j.contains("consent")) ok = ReadConsent(r, j["consent"], s.consent);
    if (ok && j.contains("remoteConfig")) ok = ReadRemote(r, j["remoteConfig"], s.remoteConfig);
    if (ok && j.contains("attribution")) {
        ok = r.Object(j["attribution"], "attribution", {"startLatency"}) &&
             r.Latency(j["attribution"], "startLatency", "attribution", s.attribution.startLatency);
    }
    if (ok && j.contains("notifications")) ok = ReadNotifications(r, j["notifications"], s.notifications);
    if (ok && j.contains("update")) ok = ReadUpdate(r, j["update"], s.update);
    if (ok && j.contains("review")) ok = ReadReview(r, j["review"], s.review);
    if (ok && j.contains("device")) ok = ReadDevice(r, j["device"], s.device);
    if (!ok) {
        error = r.error();
        return false;
    }
    out = std::move(s);
    return true;
}

std::string SdkScenarioToJson(const SdkScenario& s) {
    Json j;
    Json& ads = j["ads"];
    ads["initLatency"] = LatencyJson(s.ads.initLatency);
    ads["secondInitLatency"] = LatencyJson(s.ads.secondInitLatency);
    ads["appOpenExpirySeconds"] = s.ads.appOpenExpirySeconds;
    for (int f = 0; f < 5; ++f) {
        const auto format = static_cast<AdFormat>(f);
        const bool mediation = format != AdFormat::AppOpen;
        Json& d = ads["defaults"][ToString(format)];
        d["load"] = LoadJson(s.ads.Defaults(format).load, mediation);
        d["show"] = ShowJson(s.ads.Defaults(format).show, mediation);
    }
    ads["units"] = Json::object();
    for (const auto& [id, u] : s.ads.units) {
        const bool mediation = u.sdk == AdNetworkSdk::Mediation;
        Json ju;
        ju["format"] = ToString(u.format);
        ju["sdk"] = ToString(u.sdk);
        ju["loads"] = Json::array();
        for (const auto& o : u.loads) ju["loads"].push_back(LoadJson(o, mediation));
        ju["shows"] = Json::array();
        for (const auto& o : u.shows) ju["shows"].push_back(ShowJson(o, mediation));
        ads["units"][id] = std::move(ju);
    }

    Json& c = j["consent"];
    c["updateLatency"] = LatencyJson(s.consent.updateLatency);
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
