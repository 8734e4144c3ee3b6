/*
 * Tests colour conversion to and from HTML-style text, along with colour arithmetic, interpolation
 * and HSV conversion. The text tests run over tables: one direction compares the written strings,
 * the other compares parsed colours as 8-bit channels and requires a failed parse to leave its
 * output untouched.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace vl {
namespace {

struct HtmlCase {
    Color color;
    const char* rgba;
    const char* rgb;
};

TEST(ColorUtility, WritesUppercaseRRGGBBAA) {
    const HtmlCase cases[] = {
        {Color::white, "FFFFFFFF", "FFFFFF"},
        {Color::clear, "00000000", "000000"},
        {Color(1, 0.5f, 0, 1), "FF8000FF", "FF8000"},  // 127.5 rounds to even: 128
        {Color(0.2f, 0.4f, 0.6f, 0.8f), "336699CC", "336699"},
        {Color(2, -1, 0.0019f, 1), "FF0000FF", "FF0000"},  // clamped; under half a step is 0
        {Color::yellow, "FFEB04FF", "FFEB04"},
    };
    for (const HtmlCase& c : cases) {
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
    }
}

// value is read only when ok is true, so rejected rows leave it empty.
struct ParseCase {
    const char* text;
    bool ok;
    Color32 value;
};

TEST(ColorUtility, ParsesHexFormsAndNamesAndRejectsTheRest) {
    const ParseCase cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},
        {"Orange", true, {255, 165, 0, 255}},
        {"GREY", true, {128, 128, 128, 255}},
        {"lightblue", true, {173, 216, 230, 255}},
        {"FF8000", false, {}},
        {"#FF80", true, {255, 255, 136, 0}},
        {"#FF800", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#", false, {}},
        {"reddish", false, {}},
        {" #FF0000", false, {}},
    };
    // Short forms double every digit: #F80 becomes FF 88 00, or 255, 136, 0. Four digits are read
    // as RGBA, so #FF80 has alpha 0, while five digits match no form.
    for (const ParseCase& c : cases) {
        // An unusual starting colour makes a stray write by a failed parse visible.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        bool ok = ColorUtility::TryParseHtmlString(c.text, out);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok)
            EXPECT_EQ(Color32(out), c.value) << c.text;
        else
            EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << c.text << " must leave the colour alone";
    }
}

TEST(Color, ArithmeticLerpAndHsv) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
    // Scaling and adding include alpha and do not clamp, hence alpha 0.5 here and 2 in the sum
    // below.
    EXPECT_EQ(Color::red * 0.5f, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
    float h, s, v;
    // Half-bright cyan: hue is a fraction of a turn, so 180 degrees reads as 0.5.
    Color::RGBToHSV(Color(0, 0.5f, 0.5f), h, s, v);
    EXPECT_NEAR(h, 0.5f, 1e-5f);
    EXPECT_NEAR(s, 1, 1e-5f);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(0, 0.5f, 0.5f));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
}

}  // namespace
}  // namespace vl
