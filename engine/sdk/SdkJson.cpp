#include "engine/sdk/SdkJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vl::sdk_detail {

void LineColumn(const std::string& text, std::size_t byte, int& line, int& column) {
    // nlohmann counts the offending character as read, so `byte` points at it (1-based).
    const std::size_t end = byte == 0 ? 0 : (byte - 1 < text.size() ? byte - 1 : text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(end - lineStart) + 1;
}

bool ParseJsonText(const std::string& text, const std::string& source, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        int line = 0;
        int column = 0;
        LineColumn(text, e.byte, line, column);
        // Keep the library's reason, without its own prefix and position.
        std::string what = e.what();
        std::string reason = what;
        if (auto at = what.find("parse error"); at != std::string::npos) {
            if (auto colon = what.find(": ", at); colon != std::string::npos) reason = what.substr(colon + 2);
        }
        error = source + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": malformed JSON: " + reason;
        return false;
    }
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path + ": read failed";
        return false;
    }
    text = ss.str();
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    out << text;
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace vl::sdk_detail
