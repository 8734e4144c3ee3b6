#pragma once
// The remote-configuration service: built-in defaults, a dependency check, fetch-and-activate of the
// server's values (a JSON file, see Sdk::LoadRemoteValues) and typed reads at the moment of use.
// A read gives the activated server value, else the default, else the static value (false, 0, "").
// A server value that does not fit the key's default type is reported once and the default is used.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/sdk/SdkTypes.h"

namespace vl {

// A typed value: a default the game pushes, or a server value.
class RemoteValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
    RemoteValue() = default;
    RemoteValue(bool v) : v_(v) {}
    RemoteValue(int v) : v_(static_cast<std::int64_t>(v)) {}
    RemoteValue(std::int64_t v) : v_(v) {}
    RemoteValue(double v) : v_(v) {}
    RemoteValue(const char* v) : v_(std::string(v)) {}
    RemoteValue(std::string v) : v_(std::move(v)) {}

    bool empty() const { return v_.index() == 0; }
    const Storage& storage() const { return v_; }
    const char* TypeName() const;  // "none", "boolean", "integer", "double", "text"

    // Conversions as the service does them; false when the value does not read as that type.
    // Text reads as a boolean when it is "true"/"false"/"1"/"0"/"yes"/"no"/"on"/"off" (any case) or empty.
    bool ToBool(bool& out) const;
    bool ToLong(std::int64_t& out) const;
    bool ToDouble(double& out) const;
    std::string ToText() const;  // booleans as "true"/"false"
    bool operator==(const RemoteValue&) const = default;

private:
    Storage v_;
};

enum class ValueSource : std::uint8_t { Static, Default, Remote };

// One key's value at the moment of the read.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string key, RemoteValue remote, RemoteValue fallback)
        : key_(std::move(key)), remote_(std::move(remote)), default_(std::move(fallback)) {}

    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    std::string StringValue() const;
    ValueSource Source() const;
    const std::string& key() const { return key_; }

private:
    std::string key_;
    RemoteValue remote_;   // the activated server value, if any
    RemoteValue default_;  // the pushed default, if any
};

struct FetchResult {
    bool success = false;
    bool activated = false;  // new server values became active
    std::string error;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Stores the defaults at once (a key given twice is reported and its later value ignored);
    // `onStored` runs in a later frame.
    virtual void SetDefaults(const std::vector<std::pair<std::string, RemoteValue>>& defaults,
                             std::function<void()> onStored) = 0;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onStatus) = 0;
    virtual void FetchAndActivate(std::function<void(const FetchResult&)> onDone) = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    // Every key with a default or an active server value, sorted.
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace vl
