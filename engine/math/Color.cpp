/*
 * Converts colours between float RGB, hue/saturation/value and HTML-style text. Both text
 * directions go through Color32, so writing a colour clamps its channels and rounds them to 8
 * bits, and reading one scales the bytes back to floats. The parser takes text with a leading '#'
 * as hex digits and anything else as a name from a fixed table, and assigns its result only on
 * success.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cctype>

namespace vl {

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = Mathf::Max(Mathf::Max(c.r, c.g), c.b);
    float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    // Greys have no hue, and leaving here avoids dividing by zero below.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (mx == c.r)
        hue = (c.g - c.b) / d;
    else if (mx == c.g)
        hue = 2.0f + (c.b - c.r) / d;
    else
        hue = 4.0f + (c.r - c.g) / d;
    // Hue so far counts sixths of the circle from red. Magenta (1, 0, 1) gives -1, then -1/6,
    // which wraps to 5/6.
    hue /= 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1};
    float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Should hh come out as exactly 6, the remainder folds it back to sector 0.
    int sector = static_cast<int>(std::floor(hh)) % 6;
    float f = hh - std::floor(hh);
    // Across a sector p is the lowest channel, q falls and t rises. For h = 0.25 and s = v = 1, hh
    // is 1.5, sector 1 and f 0.5, giving (0.5, 1, 0).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

namespace ColorUtility {

namespace {

void AppendHex(std::string& out, std::uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
constexpr NamedColor kNamed[] = {
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative values, which a plain char may
    // hold for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string ToHtmlStringRGB(const Color& color) {
    Color32 c(color);
    std::string out;
    out.reserve(6);
    AppendHex(out, c.r);
    AppendHex(out, c.g);
    AppendHex(out, c.b);
    return out;
}

std::string ToHtmlStringRGBA(const Color& color) {
    std::string out = ToHtmlStringRGB(color);
    AppendHex(out, Color32(color).a);
    return out;
}

bool TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& n : kNamed) {
            if (EqualsIgnoreCase(text, n.name)) {
                // Each cast keeps only the low byte: 0xFFA500 splits into FF, A5 and 00.
                color = Color32(static_cast<std::uint8_t>(n.rgb >> 16), static_cast<std::uint8_t>(n.rgb >> 8),
                                static_cast<std::uint8_t>(n.rgb), 255);
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    // This check also keeps the loop below within the eight slots of digits.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    int digits[8];
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexValue(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts opaque for the forms that carry none.
    std::uint8_t ch[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
        // Short form: each digit doubled, "#F80" = "#FF8800".
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<std::uint8_t>(digits[i] * 17);
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    color = Color32(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

}  // namespace ColorUtility

}  // namespace vl
