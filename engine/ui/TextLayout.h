#pragma once
// The deterministic text measurer: glyph advances and line heights from the font size alone (no font
// files headless), so a label's preferred size is the same on every machine. The rules are in
// engine/README.md ("UI toolkit", text measurer).
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UITypes.h"

namespace vl {

struct TextSettings {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    float lineSpacing = 1;
};

struct TextMetrics {
    float width = 0;   // the widest line
    float height = 0;  // all lines
    int lineCount = 0;
};

class TextLayout {
public:
    // Parses the text (rich-text tags when settings.richText) into glyphs. Tags it cannot take
    // (unknown names, bad values, closings without an opening) stay as literal text, and each is
    // described in `errors` when given.
    void Parse(std::string_view text, const TextSettings& settings,
               std::vector<std::string>* errors = nullptr);
    // Lines broken at "\n" and, when wrapWidth > 0, wrapped at spaces to that width (a word wider than
    // the width is broken between characters).
    TextMetrics Measure(float wrapWidth = 0) const;
    // The text without its tags.
    const std::string& visibleText() const { return visible_; }

    // One code point's advance at `size` units.
    static float Advance(char32_t codePoint, float size, bool bold);

private:
    struct Glyph {
        float advance;
        float size;
        bool space;
        bool lineBreak;
    };
    std::vector<Glyph> glyphs_;
    std::string visible_;
    float fontSize_ = 14;
    float lineSpacing_ = 1;
};

}  // namespace vl
