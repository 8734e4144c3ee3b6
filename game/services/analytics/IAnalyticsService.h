#pragma once
// IAnalyticsService: the one door to the analytics service. The ad and game trackers send every event
// through it; nothing goes out before the service's dependencies were confirmed.
//
// `instance` lives on the interface so callers need this header alone; AnalyticsService sets it when it
// starts and inherits the slot, so `AnalyticsService::instance` is this same slot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace MainGame::Services::Interfaces {

// One item of an event's flat parameter list (names and values alternate). Items are typed as the
// callers hand them over; the analytics service decides per type what a value becomes.
class AnalyticsValue {
public:
    using Storage =
        std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;

    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}
    AnalyticsValue(const char* v) {
        if (v) value_ = std::string(v);  // a null text is no value
    }
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
    AnalyticsValue(bool v) : value_(v) {}
    AnalyticsValue(std::int32_t v) : value_(v) {}
    AnalyticsValue(std::int64_t v) : value_(v) {}
    AnalyticsValue(float v) : value_(v) {}
    AnalyticsValue(double v) : value_(v) {}

    bool IsNone() const { return value_.index() == 0; }
    const Storage& storage() const { return value_; }
    // The item as text: booleans "True"/"False", numbers in their shortest invariant text, none "".
    std::string ToText() const;

private:
    Storage value_;
};

using AnalyticsParams = std::vector<AnalyticsValue>;

class IAnalyticsService {
public:
    // The live analytics service; empty before it started and once its object is gone.
    inline static vl::Ref<IAnalyticsService> instance;

    virtual ~IAnalyticsService() = default;

    // Sends `nameEvent` with `eventParams` read as (name, value) pairs; see AnalyticsService.
    virtual void LogEvent(std::string_view nameEvent, const AnalyticsParams& eventParams) = 0;
    void LogEvent(std::string_view nameEvent) { LogEvent(nameEvent, AnalyticsParams{}); }
    // The remote values were fetched and activated.
    virtual bool IsAvailable() = 0;
};

}  // namespace MainGame::Services::Interfaces
