/*
 * Shortens text for messages, keeping the start in Excerpt and both ends in PathExcerpt, with
 * Utf8Boundary choosing where to cut.
 */
#include "engine/text/Excerpt.h"

#include "engine/text/Utf8.h"

namespace vl {

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::string out(text.substr(0, Utf8Boundary(text, maxBytes)));
    out += "...";
    return out;
}

std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes) {
    return "\"" + Excerpt(text, maxBytes) + "\"";
}

std::string PathExcerpt(std::string_view path, std::size_t maxBytes) {
    constexpr std::string_view kGap = "...";
    if (path.size() <= maxBytes) return std::string(path);
    // From 6 bytes up, the split below leaves room for at least one byte of head and two of tail.
    if (maxBytes <= kGap.size() + 2) return Excerpt(path, maxBytes);
    // With maxBytes 160, room is 157: up to 52 bytes of head and 105 of tail around the 3-byte
    // gap.
    const std::size_t room = maxBytes - kGap.size();
    const std::size_t head = Utf8Boundary(path, room / 3);
    // The tail's cut moves forward past a sequence it would split, so the whole stays within maxBytes.
    std::size_t tail = path.size() - (room - room / 3);
    if (std::size_t lead = Utf8Boundary(path, tail); lead != tail) {
        DecodeUtf8(path, lead);
        tail = lead;
    }
    std::string out(path.substr(0, head));
    out += kGap;
    out += path.substr(tail);
    return out;
}

}  // namespace vl
