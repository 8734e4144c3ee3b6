// The simulated analytics service: every event is kept, logged and written to the event file.
#include "engine/sdk/Analytics.h"

#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Turns one event into two records: a text line for RecordCall and a list of typed fields for
// Emit. Both are built in one pass over the parameters, so they hold the same entries in the same
// order. The class keeps no state between calls.
constexpr const char* kSdk = "analytics";

class SimAnalytics final : public IAnalytics {
public:
    void LogEvent(std::string_view name) override { LogEvent(name, {}); }

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        std::string detail = "name=" + Quote(name);
        std::vector<EventField> fields;
        fields.reserve(parameters.size());
        for (const auto& p : parameters) {
            // std::visit needs one return type for every alternative, hence the explicit
            // EventValue; a type added to AnalyticsParameter::Value must convert to it.
            EventValue v = std::visit([](const auto& x) -> EventValue { return x; }, p.value);
            fields.push_back({p.name, std::move(v)});
            // An int parameter "level" of 3, stored as int64, adds " level=3".
            detail += " " + p.name + "=";
            detail += std::visit(
                [](const auto& x) -> std::string {
                    using X = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<X, std::string>) {
                        return Quote(x);
                    } else if constexpr (std::is_same_v<X, double>) {
                        return Num(x);
                    } else {
                        return std::to_string(x);
                    }
                },
                p.value);
        }
        RecordCall(kSdk, "LogEvent", std::move(detail));
        Emit("analytics", std::string(name), std::move(fields), true);
    }
};

}  // namespace

std::unique_ptr<IAnalytics> MakeAnalytics() { return std::make_unique<SimAnalytics>(); }

}  // namespace vl::sdk_detail
