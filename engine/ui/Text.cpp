/*
 * Holds a label's text and style settings and answers size queries from a cached parse. Each query
 * goes through Layout(), which compares the current fields with those last parsed and parses again
 * only when they differ. Waking and changing the text or the rich-text switch run it at once, so
 * bad tags are logged then; the other setters just store, and the next query picks up the change.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypesFields.h"

namespace vl {

// Bound to the members themselves, so loaded values skip the setters' checks; Layout() has to cope
// with any size or spacing.
VL_COMPONENT(Text, fields.Base<Graphic>()
                       .Add("text", &Text::text_)
                       .Add("fontSize", &Text::fontSize_)
                       .Add("fontStyle", &Text::fontStyle_)
                       .Add("richText", &Text::richText_)
                       .Add("lineSpacing", &Text::lineSpacing_)
                       .Add("alignment", &Text::alignment)
                       .Add("horizontalOverflow", &Text::horizontalOverflow)
                       .Add("verticalOverflow", &Text::verticalOverflow)
                       .Add("resizeTextForBestFit", &Text::resizeTextForBestFit)
                       .Add("font", &Text::font));

void Text::Awake() {
    Graphic::Awake();
    Layout();  // text set in data is checked (and its tag errors logged) as the object wakes
}

void Text::set_text(std::string text) {
    text_ = std::move(text);
    Layout();
}

void Text::set_fontSize(int size) {
    if (size < 1) {
        LogErrorFormat(gameObject(), "Text '{}': font size {} is not a size; kept {}", gameObject()->name(),
                       size, fontSize_);
        return;
    }
    fontSize_ = size;
}

void Text::set_fontStyle(FontStyle style) { fontStyle_ = style; }

void Text::set_richText(bool on) {
    richText_ = on;
    Layout();
}

void Text::set_lineSpacing(float spacing) {
    if (!std::isfinite(spacing)) {
        LogErrorFormat(gameObject(), "Text '{}': line spacing is not finite; kept {:.6f}",
                       gameObject()->name(), lineSpacing_);
        return;
    }
    lineSpacing_ = spacing;
}

const TextLayout& Text::Layout() const {
    TextSettings s;
    // Replaces an unusable loaded value for measuring only: a fontSize_ of 0 is measured as 14
    // while the field stays 0.
    s.fontSize = fontSize_ >= 1 ? fontSize_ : 14;
    s.fontStyle = fontStyle_;
    s.richText = richText_;
    s.lineSpacing = std::isfinite(lineSpacing_) ? lineSpacing_ : 1.f;
    const bool same = parsed_ && parsedText_ == text_ && parsedSettings_.fontSize == s.fontSize &&
                      parsedSettings_.fontStyle == s.fontStyle && parsedSettings_.richText == s.richText &&
                      parsedSettings_.lineSpacing == s.lineSpacing;
    if (same) return layout_;
    // Tag errors depend only on the text and the rich-text switch, so going from size 14 to 20
    // parses again without logging the same errors twice.
    const bool textChanged = !parsed_ || parsedText_ != text_ || parsedSettings_.richText != s.richText;
    std::vector<std::string> errors;
    layout_.Parse(text_, s, textChanged ? &errors : nullptr);
    for (const std::string& e : errors)
        LogErrorFormat(gameObject(), "Text '{}': {}", gameObject()->name(), e);
    parsedText_ = text_;
    // The corrected settings are kept, not the raw fields: a NaN spacing would never compare equal
    // and would force a parse on every query.
    parsedSettings_ = s;
    parsed_ = true;
    return layout_;
}

const std::string& Text::visibleText() const { return Layout().visibleText(); }

float Text::preferredWidth() const { return Layout().Measure(0).width; }

float Text::preferredHeight() const {
    // Stays 0, which means no wrapping, in Overflow mode or when the transform is not a
    // RectTransform.
    float wrap = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) wrap = rt->rect().width;
    }
    return Layout().Measure(wrap).height;
}

}  // namespace vl
