/*
 * Checks how rich text is parsed, measured and wrapped, first on TextLayout alone and then through
 * the Text component. TextLayout is used in two steps: Parse takes the string with its settings
 * and collects tag errors, then Measure can be asked again and again with different widths. The
 * component tests add what Text builds on top: errors logged with the object's name, preferred
 * sizes that depend on the rect, and a fitter that applies them. Widths are sums of fixed glyph
 * advances, so each expected number can be added up by hand.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

// At size 20: most glyphs advance 10, a space 5, a wide glyph 20, bold 10% more; a line is 23 high.
struct MeasureCase {
    const char* name;
    const char* text;
    bool richText;
    float width, height;
    // Counts messages, not bad tags in a pair: an unknown opening tag and its closing tag give
    // two.
    int errors;
    // The text after valid tags are taken out; rejected tags remain in it and are measured like
    // other glyphs.
    const char* visible;
};
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.text << "\"" << (c.richText ? "" : " (rich text off)") << " is " << c.width
        << " x " << c.height << ", " << c.errors << " errors, shows \"" << c.visible << "\"";
}
class Measurer : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(Measurer, MeasuresWhatIsShown) {
    const MeasureCase& c = GetParam();
    TextLayout layout;
    TextSettings s;
    s.fontSize = 20;
    s.richText = c.richText;
    std::vector<std::string> errors;
    layout.Parse(c.text, s, &errors);
    TextMetrics m = layout.Measure();
    EXPECT_NEAR(m.width, c.width, 1e-3f) << c.name;
    EXPECT_NEAR(m.height, c.height, 1e-3f) << c.name;
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.name;
    EXPECT_EQ(layout.visibleText(), c.visible) << c.name;
}

// Rejected tags count glyph by glyph: "<foo>x</foo>" is 12 x 10 = 120. In "<b>a</i>" the bold
// stays open, so the five glyphs of "a</i>" take 11 each, 55 in all. A trailing newline still
// opens a line, hence 2 x 23 = 46, while an empty string has no height. Broken UTF-8 is measured
// by its replacement glyphs, yet visibleText returns the original bytes. The cut-short literal is
// split because a hex escape would otherwise swallow the "a" that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Measurer,
    ::testing::Values(
        MeasureCase{"plain", "Hello", true, 50, 23, 0, "Hello"},
        MeasureCase{"spaces between words", "a b", true, 25, 23, 0, "a b"},
        MeasureCase{"trailing spaces do not count", "ab  ", true, 20, 23, 0, "ab  "},
        MeasureCase{"bold", "<b>Hi</b>", true, 22, 23, 0, "Hi"},
        MeasureCase{"size tag grows the line", "<size=40>A</size>b", true, 30, 46, 0, "Ab"},
        MeasureCase{"colour by hex and by name", "<color=#FF0000AA>red</color><color=lime>!</color>", true,
                    40, 23, 0, "red!"},
        MeasureCase{"nested tags", "<b><i>ab</i></b>c", true, 32, 23, 0, "abc"},
        MeasureCase{"two lines", "a\nbcd", true, 30, 46, 0, "a\nbcd"},
        MeasureCase{"empty last line", "ab\n", true, 20, 46, 0, "ab\n"},
        MeasureCase{"unknown tag shown as text", "<foo>x</foo>", true, 120, 23, 2, "<foo>x</foo>"},
        MeasureCase{"bad size value", "<size=big>x</size>", true, 180, 23, 2, "<size=big>x</size>"},
        MeasureCase{"closing the wrong tag", "<b>a</i>", true, 55, 23, 1, "a</i>"},
        MeasureCase{"unclosed tag runs to the end", "<b>abc", true, 33, 23, 0, "abc"},
        MeasureCase{"a lone angle bracket is text", "1 < 2", true, 40, 23, 0, "1 < 2"},
        MeasureCase{"rich text off", "<b>x</b>", false, 80, 23, 0, "<b>x</b>"},
        MeasureCase{"vietnamese counts code points", "Đang dùng", true, 85, 23, 0, "Đang dùng"},
        MeasureCase{"combining marks take no room", "u\u0300", true, 10, 23, 0, "u\u0300"},
        MeasureCase{"wide glyphs", "\u4E2D\u6587", true, 40, 23, 0, "\u4E2D\u6587"},
        // Ill-formed UTF-8: one replacement glyph (10 wide) per maximal subpart.
        MeasureCase{"an overlong slash is two broken bytes", "\xC0\xAF", true, 20, 23, 0, "\xC0\xAF"},
        MeasureCase{"a surrogate is three", "\xED\xA0\x80", true, 30, 23, 0, "\xED\xA0\x80"},
        MeasureCase{"past U+10FFFF is four", "\xF4\x90\x80\x80", true, 40, 23, 0, "\xF4\x90\x80\x80"},
        MeasureCase{"a cut-short sequence is one",
                    "\xE4\xB8"
                    "a",
                    true, 20, 23, 0,
                    "\xE4\xB8"
                    "a"},
        MeasureCase{"empty", "", true, 0, 0, 0, ""}),
    vl::test::CaseName{});

// The tag has no closing partner, so one error is expected. The message must keep the start of the
// tag, to be recognisable, without copying all 100000 characters into the log.
TEST(MeasurerErrors, ALongTagIsCutInItsMessage) {
    TextLayout layout;
    std::vector<std::string> errors;
    layout.Parse("<" + std::string(100000, 'a') + ">x", TextSettings{}, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 200u);
    EXPECT_NE(errors[0].find("unknown rich-text tag <aaaa"), std::string::npos) << errors[0];
}

TEST(MeasurerWrap, WrapsAtSpacesAndBreaksLongWords) {
    TextLayout layout;
    TextSettings s;
    s.fontSize = 20;
    layout.Parse("aaa bbb ccc", s);
    // "aaa bbb" is 30 + 5 + 30 = 65 and fits in 70; with " ccc" it would be 100, so that word
    // moves to a second line.
    TextMetrics m = layout.Measure(70);
    EXPECT_EQ(m.lineCount, 2);
    EXPECT_NEAR(m.width, 65, 1e-3f);  // "aaa bbb"
    EXPECT_NEAR(m.height, 46, 1e-3f);
    // A width of 0 means no limit, not a line break after each glyph. The same parse is measured
    // again.
    EXPECT_EQ(layout.Measure(0).lineCount, 1);

    // Without a space to break at, the word is cut where the next glyph would pass 35.
    layout.Parse("aaaaaaaaaa", s);
    m = layout.Measure(35);
    EXPECT_EQ(m.lineCount, 4);  // 3 + 3 + 3 + 1 glyphs
    EXPECT_NEAR(m.width, 30, 1e-3f);

    // Settings are handed over in Parse, so the text is parsed again. Spacing scales both lines,
    // the last included: 2 x 23 x 2 = 92.
    s.lineSpacing = 2;
    layout.Parse("a\nb", s);
    EXPECT_NEAR(layout.Measure().height, 92, 1e-3f);
}

TEST_F(UITest, TextLogsItsBadTagsNamingTheObjectOnce) {
    LogCapture log;
    RectTransform* rt = MakeRect("Toast Label", nullptr, {0, 0}, {200, 50});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("<colour=red>Reward</colour> <b>ready</b>");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Text 'Toast Label': unknown rich-text tag <colour=red>; shown as text"));
    EXPECT_EQ(text->visibleText(), "<colour=red>Reward</colour> ready");
    // Taken as a baseline instead of a fixed number, since the closing tag may add a message of
    // its own.
    const int errors = log.Count("Text 'Toast Label'");
    // The two rejected tags are 12 and 9 glyphs, "Reward" is 60, the space 5 and the bold "ready"
    // 5 x 11 = 55, which makes 330.
    EXPECT_NEAR(text->preferredWidth(), 12 * 10 + 60 + 9 * 10 + 5 + 55, 1e-3f);
    text->set_fontSize(10);
    EXPECT_EQ(log.Count("Text 'Toast Label'"), errors) << "a new size measures again without logging again";

    // A refused size leaves the previous one in force, which is the 10 set above and not the first
    // 20.
    text->set_fontSize(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text 'Toast Label': font size 0 is not a size; kept 10"));
}

// The preferred height depends on the current rect width, here 70, which wraps the text to two
// lines of 23.
TEST_F(UITest, PreferredHeightWrapsToTheRectWidth) {
    RectTransform* rt = MakeRect("Label", nullptr, {0, 0}, {70, 20});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("aaa bbb ccc");
    EXPECT_NEAR(text->preferredWidth(), 100, 1e-3f) << "the width never wraps";
    EXPECT_NEAR(text->preferredHeight(), 46, 1e-3f);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_NEAR(text->preferredHeight(), 23, 1e-3f);

    // A label sized by a fitter, as a toast's glow is sized from its text.
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    // Overflow is still set from above, so the fitter gets one line: 100 wide and 23 high.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Applies the fitted size at once, so no frame is needed before the rect is read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 23, 1e-3f);
}

}  // namespace
