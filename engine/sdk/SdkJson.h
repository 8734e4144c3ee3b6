#pragma once
// Internal to engine/sdk: JSON helpers shared by the scenario, remote-values and event-log code.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace vl::sdk_detail {

using Json = nlohmann::ordered_json;

// Parses `text`; on malformed JSON returns false with "SOURCE:LINE:COLUMN: malformed JSON: ...".
bool ParseJsonText(const std::string& text, const std::string& source, Json& out, std::string& error);
// 1-based line and column of the byte at 1-based position `byte` (nlohmann's error position).
void LineColumn(const std::string& text, std::size_t byte, int& line, int& column);
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace vl::sdk_detail
