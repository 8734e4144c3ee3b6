#pragma once
// A label. Its preferred size comes from the deterministic measurer (TextLayout); with richText the
// tags <b>, <i>, <size=N>, <color=...> and <material=...> style the text, and a tag that cannot be
// taken is logged naming the object and shown as text.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UITypes.h"

namespace vl {

class Text : public Graphic, public ILayoutElement {
public:
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;  // kept for data; the measurer does not shrink text
    std::string font;                   // a font name for data; measuring does not depend on it

    void Awake() override;

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size);  // at least 1; smaller is logged and ignored
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle style);
    bool richText() const { return richText_; }
    void set_richText(bool on);
    bool supportRichText() const { return richText_; }
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float spacing);

    // Unwrapped width of the longest line; height wrapped to the current width when
    // horizontalOverflow is Wrap.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The text without rich-text tags.
    const std::string& visibleText() const;

private:
    friend void VlDescribeFields(Text*, ::vl::FieldList<Text>&);
    const TextLayout& Layout() const;

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool richText_ = true;
    float lineSpacing_ = 1;

    // What the layout was parsed from: data writes the fields directly, so it is compared on use.
    mutable TextLayout layout_;
    mutable std::string parsedText_;
    mutable TextSettings parsedSettings_;
    mutable bool parsed_ = false;
};

}  // namespace vl
