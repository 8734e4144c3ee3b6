#include "engine/text/Utf8.h"

#include <algorithm>

namespace vl {
namespace {

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The well-formed sequences: the lead fixes the length and the range of the second byte, which is
    // what shuts out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4); every later
    // byte is 80..BF. C0, C1 and F5..FF never start one.
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++i;
        return kReplacementCharacter;
    }
    std::size_t next = i + 1;
    for (int k = 1; k < length; ++k, ++next) {
        if (next >= s.size()) {
            i = next;
            return kReplacementCharacter;
        }
        const auto b = static_cast<unsigned char>(s[next]);
        if (b < low || b > high) {
            i = next;
            return kReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    i = next;
    return c;
}

std::size_t Utf8Boundary(std::string_view s, std::size_t at) {
    at = std::min(at, s.size());
    if (at == s.size()) return at;
    // A code point has at most three continuation bytes: find the lead, and step back to it only when
    // the sequence it starts reaches past the cut.
    std::size_t start = at;
    while (start > 0 && at - start < 3 && Continuation(static_cast<unsigned char>(s[start]))) --start;
    if (start == at) return at;
    std::size_t end = start;
    DecodeUtf8(s, end);
    return end > at ? start : at;
}

}  // namespace vl
