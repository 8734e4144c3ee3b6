#pragma once
// Internal to engine/sdk: writing the scenario file (reading goes through engine/json).
#include <string>

namespace vl::sdk_detail {

// Replaces the file with `text`; false with "<path>: cannot be written: <reason>" in `error`.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace vl::sdk_detail
