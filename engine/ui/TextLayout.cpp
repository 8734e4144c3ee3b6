/*
 * Measures text without font data, in two steps. Parse turns UTF-8 into a flat list of glyphs,
 * each with its advance and size already worked out from the tags open at that point, and collects
 * the visible text beside it. Measure then walks that list, breaking it into lines for a given
 * width. A changed setting therefore needs a new Parse, while different wrap widths can be
 * measured from the same one.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/text/Excerpt.h"
#include "engine/text/Utf8.h"

namespace vl {
namespace {

constexpr float kLineHeight = 1.15f;  // of the largest size on the line
constexpr float kBoldWidth = 1.1f;

// Code points in these ranges take a full em, twice the advance of an ordinary letter.
bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Marks drawn over the previous character add no width, so "e" followed by U+0301 measures the
// same as "e" alone.
bool Combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// False for an empty name too, which lets "<>" and "<3>" pass as plain text with no error.
bool Letters(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// One open tag. The size is meaningful for Size only; colour and material are tracked just so that
// closing tags can be matched.
struct Style {
    enum Kind { Bold, Italic, Size, Colour, Material } kind;
    float size;
};

}  // namespace

float TextLayout::Advance(char32_t c, float size, bool bold) {
    float em;
    if (c == U' ' || c == 0xA0)
        em = 0.25f;
    else if (c == U'\t')
        em = 1.0f;
    else if (Combining(c) || c == 0x200B || c == 0xFEFF)
        em = 0.f;
    else if (Wide(c))
        em = 1.0f;
    else
        em = 0.5f;
    // A bold "a" at size 20 advances 0.5 * 20 * 1.1 = 11.
    return em * size * (bold ? kBoldWidth : 1.f);
}

void TextLayout::Parse(std::string_view text, const TextSettings& settings,
                       std::vector<std::string>* errors) {
    glyphs_.clear();
    visible_.clear();
    fontSize_ = static_cast<float>(settings.fontSize);
    lineSpacing_ = settings.lineSpacing;
    // Italic does not change any advance, so only the bold styles matter here.
    const bool styleBold =
        settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    std::vector<Style> open;
    // The innermost open size tag wins; once it closes, the enclosing one applies again, and with
    // none open the base size does.
    auto size = [&] {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->kind == Style::Size) return it->size;
        return fontSize_;
    };
    auto bold = [&] {
        if (styleBold) return true;
        for (const Style& s : open)
            if (s.kind == Style::Bold) return true;
        return false;
    };
    auto fail = [&](std::string message) {
        if (errors) errors->push_back(std::move(message));
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (settings.richText && text[i] == '<') {
            // A tag is "<name>", "<name=value>" or "</name>", the name in ASCII letters.
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // The '>' must come before any further '<', so in "a < b <i>" the first '<' is plain
            // text and "<i>" is still found.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                const std::string_view whole = text.substr(i, close - i + 1);
                const bool closing = !body.empty() && body[0] == '/';
                if (closing) body.remove_prefix(1);
                const std::size_t eq = body.find('=');
                std::string_view name = body.substr(0, eq);
                std::string_view value =
                    eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
                // Anything that does not have the shape of a tag, such as "</b=1>", falls through
                // as text and is not reported.
                if (Letters(name) && (!closing || eq == std::string_view::npos)) {
                    Style::Kind kind{};
                    bool known = true;
                    // Names match by exact case: "<B>" is reported as unknown.
                    if (name == "b")
                        kind = Style::Bold;
                    else if (name == "i")
                        kind = Style::Italic;
                    else if (name == "size")
                        kind = Style::Size;
                    else if (name == "color")
                        kind = Style::Colour;
                    else if (name == "material")
                        kind = Style::Material;
                    else
                        known = false;
                    bool taken = false;
                    if (!known) {
                        fail("unknown rich-text tag " + Excerpt(whole) + "; shown as text");
                    } else if (closing) {
                        // Tags must close in reverse order. In "<b><i>x</b>" the last open tag is
                        // italic, so "</b>" is shown as text and both styles stay open.
                        if (!open.empty() && open.back().kind == kind) {
                            open.pop_back();
                            taken = true;
                        } else {
                            fail("closing tag " + Excerpt(whole) +
                                 " does not close the last open tag; shown as text");
                        }
                    } else {
                        Style st{kind, 0};
                        bool ok = true;
                        if (kind == Style::Bold || kind == Style::Italic) {
                            ok = eq == std::string_view::npos;
                        } else if (kind == Style::Size) {
                            float v = 0;
                            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                            // The whole value must be a positive, finite number: "20" passes,
                            // while "20px", "0" and "inf" are refused.
                            ok = ec == std::errc() && p == value.data() + value.size() && v > 0 &&
                                 std::isfinite(v);
                            st.size = v;
                        } else if (kind == Style::Colour) {
                            // Checked only for validity; the parsed colour is dropped because it
                            // has no effect on size.
                            Color c;
                            ok = ColorUtility::TryParseHtmlString(value, c);
                        } else {
                            ok = !value.empty();
                        }
                        if (ok) {
                            open.push_back(st);
                            taken = true;
                        } else {
                            fail("rich-text tag " + Excerpt(whole) + " has a bad value; shown as text");
                        }
                    }
                    // A taken tag leaves no glyph and no visible text. A refused one falls through
                    // with i still at its '<', and its characters are then added one at a time;
                    // none of the rest is a '<', so it is not reported again.
                    if (taken) {
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        const std::size_t start = i;
        // Moves i past the code point, so the bytes from start to i are copied to the visible text
        // as they were.
        const char32_t c = DecodeUtf8(text, i);
        visible_.append(text.substr(start, i - start));
        const float s = size();
        if (c == U'\n') {
            // The break carries the current size, which gives a line with nothing on it its
            // height.
            glyphs_.push_back({0, s, false, true});
            continue;
        }
        // Stays in the visible text but makes no glyph, so "\r\n" measures as a single break.
        if (c == U'\r') continue;
        // A no-break space keeps its word together, so it is not a break opportunity.
        glyphs_.push_back({Advance(c, s, bold()), s, c == U' ' || c == U'\t', false});
    }
}

// Fills each line with as many words as fit. At size 20 with wrap width 40, "aa bb" needs 20 + 5 +
// 20 = 45, so it becomes two lines, 20 wide and 2 * 23 = 46 high at spacing 1. Empty text gives
// zero lines and zero height.
TextMetrics TextLayout::Measure(float wrapWidth) const {
    TextMetrics m;
    if (glyphs_.empty()) return m;
    const bool wrap = wrapWidth > 0;
    float lineWidth = 0;     // up to the end of the last word
    float pendingSpace = 0;  // spaces after it, counted only if another word follows on the line
    float lineSize = 0;      // largest size on the line
    bool hasWord = false;
    // Closes the current line and resets its state. Pending spaces are left out of the width, and
    // the fallback size is used when nothing on the line set one.
    auto endLine = [&](float fallbackSize) {
        m.width = std::max(m.width, lineWidth);
        m.height += kLineHeight * (lineSize > 0 ? lineSize : fallbackSize) * lineSpacing_;
        ++m.lineCount;
        lineWidth = pendingSpace = lineSize = 0;
        hasWord = false;
    };
    std::size_t i = 0;
    while (i < glyphs_.size()) {
        const Glyph& g = glyphs_[i];
        if (g.lineBreak) {
            endLine(g.size);
            ++i;
            continue;
        }
        if (g.space) {
            pendingSpace += g.advance;
            // Spaces count towards the line's height even when their width is later dropped.
            lineSize = std::max(lineSize, g.size);
            ++i;
            continue;
        }
        // A word: the glyphs up to the next space or break.
        std::size_t end = i;
        float wordWidth = 0, wordSize = 0;
        while (end < glyphs_.size() && !glyphs_[end].space && !glyphs_[end].lineBreak) {
            wordWidth += glyphs_[end].advance;
            wordSize = std::max(wordSize, glyphs_[end].size);
            ++end;
        }
        // Without the hasWord test, a word too wide for any line would first leave an empty line
        // above it.
        if (wrap && hasWord && lineWidth + pendingSpace + wordWidth > wrapWidth) {
            endLine(wordSize);  // the spaces at the break are dropped
        }
        if (wrap && wordWidth > wrapWidth) {
            // Longer than a whole line: break it between characters.
            for (std::size_t k = i; k < end; ++k) {
                const Glyph& c = glyphs_[k];
                // "aaaaa" at size 20 with wrap width 25 splits into 2, 2 and 1 characters. A
                // character wider than the width still gets a line of its own, since a line ends
                // only after it holds something.
                if (hasWord && lineWidth + pendingSpace + c.advance > wrapWidth) endLine(c.size);
                lineWidth += pendingSpace + c.advance;
                pendingSpace = 0;
                lineSize = std::max(lineSize, c.size);
                hasWord = true;
            }
        } else {
            lineWidth += pendingSpace + wordWidth;
            pendingSpace = 0;
            lineSize = std::max(lineSize, wordSize);
            hasWord = true;
        }
        i = end;
    }
    // The last line has no break after it to close it. For "a\n" this adds a second, empty line,
    // as high as the break's size.
    endLine(glyphs_.back().size);
    return m;
}

}  // namespace vl
