// The simulated remote-configuration service.
#include "engine/sdk/RemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/sdk/SdkInternal.h"

namespace vl {
namespace {

// Serves configuration values by key from two maps, the defaults given by the program and the
// active values taken from the server. A successful FetchAndActivate replaces the active map on
// delivery, leaving out values that cannot be read in their default's type. GetValue pairs both
// sides in a ConfigValue, whose typed readers try the remote side, then the default, then the
// empty value of the type. The RemoteValue conversions decide what is readable in both places, so
// changing them alters which server values are accepted as well as what reads return.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The case numbers follow the order of the variant's alternatives, so a change of that order must
// be carried through here and in ToText, Shown and Fits.
const char* RemoteValue::TypeName() const {
    switch (v_.index()) {
        case 1:
            return "boolean";
        case 2:
            return "integer";
        case 3:
            return "double";
        case 4:
            return "text";
        default:
            return "none";
    }
}

// Leaves out untouched on failure. A double does not convert, and neither does an integer other
// than 0 or 1.
bool RemoteValue::ToBool(bool& out) const {
    if (auto* b = std::get_if<bool>(&v_)) {
        out = *b;
        return true;
    }
    if (auto* i = std::get_if<std::int64_t>(&v_)) {
        if (*i != 0 && *i != 1) return false;
        out = *i == 1;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        const std::string t = Lower(Trim(*s));
        if (t == "true" || t == "1" || t == "yes" || t == "on") {
            out = true;
            return true;
        }
        // Blank text reads as false instead of failing, unlike in the number conversions below.
        if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off") {
            out = false;
            return true;
        }
    }
    return false;
}

bool RemoteValue::ToLong(std::int64_t& out) const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) {
        out = *i;
        return true;
    }
    if (auto* d = std::get_if<double>(&v_)) {
        // Only whole numbers pass: 3.0 gives 3 and 2.5 is refused. The limit sits just under 2^63,
        // about 9.22e18, because casting a double outside the range of int64 is undefined.
        if (!std::isfinite(*d) || std::floor(*d) != *d || std::fabs(*d) > 9.2e18) return false;
        out = static_cast<std::int64_t>(*d);
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        const std::string_view t = Trim(*s);
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be consumed: "12" reads as 12, while "12px" leaves p short of the
        // end and is refused, as is a number too large for 64 bits.
        if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return false;
        out = v;
        return true;
    }
    return false;
}

bool RemoteValue::ToDouble(double& out) const {
    if (auto* d = std::get_if<double>(&v_)) {
        out = *d;
        return true;
    }
    if (auto* i = std::get_if<std::int64_t>(&v_)) {
        out = static_cast<double>(*i);
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        const std::string_view t = Trim(*s);
        double v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars also accepts words such as inf and nan, hence the finite check.
        if (ec != std::errc() || p != t.data() + t.size() || t.empty() || !std::isfinite(v)) return false;
        out = v;
        return true;
    }
    return false;
}

std::string RemoteValue::ToText() const {
    switch (v_.index()) {
        case 1:
            return std::get<bool>(v_) ? "true" : "false";
        case 2:
            return std::to_string(std::get<std::int64_t>(v_));
        case 3:
            return sdk_detail::Num(std::get<double>(v_));
        case 4:
            return std::get<std::string>(v_);
        default:
            return {};
    }
}

namespace {

// Reads `remote`, else `fallback`, in one type; a value that does not read so is reported and skipped.
template <class T, class Conv>
T ReadAs(const std::string& key, const RemoteValue& remote, const RemoteValue& fallback, const char* typeName,
         Conv conv) {
    // The conversions write v only when they succeed, so a failed remote read leaves nothing
    // behind for the fallback. With a remote "abc" and a default of 5, an integer read reports the
    // remote side and returns 5.
    T v{};
    if (!remote.empty()) {
        if (conv(remote, v)) return v;
        sdk_detail::ReportRemoteMismatch(key, typeName, remote, false);
    }
    if (!fallback.empty()) {
        if (conv(fallback, v)) return v;
        sdk_detail::ReportRemoteMismatch(key, typeName, fallback, true);
    }
    return T{};
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    return ReadAs<bool>(key_, remote_, default_, "boolean",
                        [](const RemoteValue& r, bool& v) { return r.ToBool(v); });
}
std::int64_t ConfigValue::LongValue() const {
    return ReadAs<std::int64_t>(key_, remote_, default_, "integer",
                                [](const RemoteValue& r, std::int64_t& v) { return r.ToLong(v); });
}
double ConfigValue::DoubleValue() const {
    return ReadAs<double>(key_, remote_, default_, "double",
                          [](const RemoteValue& r, double& v) { return r.ToDouble(v); });
}
std::string ConfigValue::StringValue() const {
    // Each stored type has a text form, so unlike the typed readers this cannot mismatch and
    // reports nothing.
    if (!remote_.empty()) return remote_.ToText();
    return default_.ToText();
}
ValueSource ConfigValue::Source() const {
    // Tells which side is present, not which one a typed read ended up using.
    if (!remote_.empty()) return ValueSource::Remote;
    if (!default_.empty()) return ValueSource::Default;
    return ValueSource::Static;
}

namespace sdk_detail {
namespace {

constexpr const char* kSdk = "remote_config";

// Which reads were already reported, so a value read every frame is reported once.
std::set<std::string>& Reported() {
    static std::set<std::string> s;
    return s;
}

std::string Shown(const RemoteValue& v) { return v.storage().index() == 4 ? Quote(v.ToText()) : v.ToText(); }

// Whether a server value can stand for a default of that type.
bool Fits(const RemoteValue& server, const RemoteValue& def) {
    // The converted results are thrown away; only success counts. With the same conversions as the
    // readers, a text "20" fits an integer default and "fast" does not.
    bool b = false;
    std::int64_t i = 0;
    double d = 0;
    switch (def.storage().index()) {
        case 1:
            return server.ToBool(b);
        case 2:
            return server.ToLong(i);
        case 3:
            return server.ToDouble(d);
        default:
            return true;  // text takes anything, as its text
    }
}

class SimRemoteConfig final : public IRemoteConfig {
public:
    // The set is shared by the whole process, so a new service clears it; otherwise mismatches
    // already reported under an earlier one would stay silent.
    SimRemoteConfig() { Reported().clear(); }

    void SetDefaults(const std::vector<std::pair<std::string, RemoteValue>>& defaults,
                     std::function<void()> onStored) override {
        RecordCall(kSdk, "SetDefaults", "keys=" + std::to_string(defaults.size()));
        // Lives for one call: duplicates within a list keep the first value, but a later call
        // replaces the keys it names and leaves the others.
        std::set<std::string> seen;
        for (const auto& [key, value] : defaults) {
            if (!seen.insert(key).second) {
                LogError("Remote config: the defaults give " + Quote(key) +
                         " twice; the first value is kept");
                continue;
            }
            defaults_[key] = value;
        }
        // The defaults are already readable here; the latency delays only the notice.
        Deliver(Scenario().remoteConfig.defaultsLatency, [cb = std::move(onStored)] {
            RecordCallback(kSdk, "OnDefaultsStored");
            if (cb) cb();
        });
    }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onStatus) override {
        RecordCall(kSdk, "CheckAndFixDependencies");
        const DependencyStatus status = Scenario().remoteConfig.dependencies;
        Deliver(Scenario().remoteConfig.dependencyLatency, [status, cb = std::move(onStatus)] {
            RecordCallback(kSdk, "OnDependencyStatus", std::string("status=") + ToString(status));
            if (cb) cb(status);
        });
    }

    void FetchAndActivate(std::function<void(const FetchResult&)> onDone) override {
        RecordCall(kSdk, "FetchAndActivate");
        const RemoteConfigScenario& rc = Scenario().remoteConfig;
        FetchResult result;
        // Success or failure is settled at the call, so losing the network during the latency does
        // not fail this fetch. The values themselves are read at delivery, in Activate.
        if (!Online()) {
            result.error = "The network is not reachable";
        } else if (!rc.fetchSucceeds) {
            result.error = rc.fetchError;
        } else {
            result.success = true;
        }
        // mutable lets the callback set activated in its own copy of result. A failed fetch skips
        // Activate, so the earlier active values stay.
        Deliver(rc.fetchLatency, [this, result, cb = std::move(onDone)]() mutable {
            if (result.success) result.activated = Activate();
            RecordCallback(kSdk, "OnFetchAndActivate",
                           std::string("success=") + (result.success ? "true" : "false") +
                               " activated=" + (result.activated ? "true" : "false") +
                               (result.error.empty() ? "" : " error=" + Quote(result.error)));
            if (cb) cb(result);
        });
    }

    ConfigValue GetValue(std::string_view key) const override {
        const std::string k(key);
        auto r = active_.find(k);
        auto d = defaults_.find(k);
        // A side with no entry is passed as a default-constructed RemoteValue, so the readers can
        // pass over it.
        return ConfigValue(k, r == active_.end() ? RemoteValue() : r->second,
                           d == defaults_.end() ? RemoteValue() : d->second);
    }

    std::vector<std::string> Keys() const override {
        std::set<std::string> keys;
        for (const auto& [k, v] : defaults_) keys.insert(k);
        for (const auto& [k, v] : active_) keys.insert(k);
        return {keys.begin(), keys.end()};
    }

private:
    // Makes the server's values active; one that does not fit its default's type is reported and left
    // out, so reads keep the default. True when anything changed.
    bool Activate() {
        const ServerValues& server = Server();
        // Built afresh, not merged, so a key the server has dropped falls back to its default.
        std::map<std::string, RemoteValue> next;
        for (const auto& [key, value] : server.values) {
            auto d = defaults_.find(key);
            // A key without a default has no type to check against and is accepted as it is.
            if (d != defaults_.end() && !Fits(value, d->second)) {
                LogError("Remote config: " + Quote(key) + " in " +
                         (server.source.empty() ? "the server values" : server.source) + " is " +
                         value.TypeName() + " " + Shown(value) + ", not " + d->second.TypeName() +
                         " like its default; the default " + Shown(d->second) + " is used");
                continue;
            }
            next[key] = value;
        }
        // Compared before the move gives next away. Fetching the same values again therefore ends
        // with success true and activated false.
        const bool changed = next != active_;
        active_ = std::move(next);
        return changed;
    }

    std::map<std::string, RemoteValue> defaults_;
    std::map<std::string, RemoteValue> active_;
};

}  // namespace

void ReportRemoteMismatch(const std::string& key, const char* typeName, const RemoteValue& value,
                          bool isDefault) {
    // Key, type and side together identify a report, so a bad server value and a bad default of
    // one key are each logged once per type read.
    if (!Reported().insert(key + "\n" + typeName + (isDefault ? "\nd" : "\nr")).second) return;
    if (isDefault) {
        LogError("Remote config: the default of " + Quote(key) + " (" + Shown(value) + ") does not read as " +
                 typeName + "; the empty value is used");
    } else {
        LogError("Remote config: the value of " + Quote(key) + " (" + Shown(value) + ") does not read as " +
                 typeName + "; the default is used");
    }
}

std::unique_ptr<IRemoteConfig> MakeRemoteConfig() { return std::make_unique<SimRemoteConfig>(); }

}  // namespace sdk_detail
}  // namespace vl
