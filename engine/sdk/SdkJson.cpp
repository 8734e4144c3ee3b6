/*
 * Replaces a file with a given text and checks the stream both after opening and after writing.
 */
#include "engine/sdk/SdkJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vl::sdk_detail {

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    out << text;
    // Flushed before the check, since a full disk may show only when buffered bytes go out.
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace vl::sdk_detail
