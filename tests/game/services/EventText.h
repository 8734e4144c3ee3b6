/*
 * Turns recorded SDK events into lines of text that a test can compare as plain strings.
 * EventTexts takes the events of one kind in the order EventsOfKind returns them and passes them
 * one by one to EventText, which appends the fields in their stored order.
 */
#pragma once
// Events as one line of text each, so a test compares what was sent, in order and with its types:
// `inters_show source="Resume" value=2.5:double count=7:int`.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/sdk/Sdk.h"
#include "engine/text/NumberFormat.h"

namespace services_test {

inline std::string EventText(const vl::SdkEvent& event) {
    std::string out = event.name;
    for (const vl::EventField& field : event.fields) {
        out += " " + field.name + "=";
        out += std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                // Types are matched exactly, without conversion: an int64 7 gives 7:int while a
                // double gets the :double suffix, so a value sent with the wrong type fails the
                // comparison. Strings are quoted but not escaped.
                if constexpr (std::is_same_v<V, std::string>)
                    return "\"" + v + "\"";
                else if constexpr (std::is_same_v<V, double>)
                    return vl::ToString(v) + ":double";
                else if constexpr (std::is_same_v<V, std::int64_t>)
                    return std::to_string(v) + ":int";
                else if constexpr (std::is_same_v<V, bool>)
                    return v ? "true:bool" : "false:bool";
                else
                    return "none";
            },
            field.value);
    }
    return out;
}

inline std::vector<std::string> EventTexts(std::string_view kind) {
    std::vector<std::string> out;
    for (const vl::SdkEvent& event : vl::Sdk::EventsOfKind(kind)) out.push_back(EventText(event));
    return out;
}

}  // namespace services_test
