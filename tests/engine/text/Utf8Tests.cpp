/*
 * Checks UTF-8 decoding and the choice of a cut position that does not split a character. Decoding
 * runs from a table: a helper decodes a whole byte string and the result is compared with the
 * expected code points, where R marks a malformed piece. The boundary test uses one short string
 * with characters of one, two and three bytes.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vl {
namespace {

constexpr char32_t R = kReplacementCharacter;

// The loop has no increment because DecodeUtf8 moves i past what it consumed. It must advance on
// malformed bytes too, or the loop would never end.
std::vector<char32_t> DecodeAll(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
    return out;
}

struct DecodeCase {
    const char* name;
    // Filled from a literal, so it stops at the first zero byte; a row with U+0000 would need an
    // explicit length.
    std::string bytes;
    std::vector<char32_t> code;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

// A maximal subpart is the longest run that could still begin a valid sequence, and it yields one
// mark. E2 82 before 'A' gives one R, but ED A0 80 gives three, since A0 can't follow ED and each
// byte then stands alone.
TEST_P(Utf8Decoding, TakesWellFormedSequencesAndReplacesEachMaximalSubpart) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().code) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(DecodeCase{"Ascii", "A\x7F", {U'A', 0x7F}},
                      DecodeCase{"TwoBytes", "\xC2\x80\xC3\xA9", {0x80, 0xE9}},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
                      DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      DecodeCase{"EdgesOfTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
                      DecodeCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
                      DecodeCase{"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                      DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      DecodeCase{"LowSurrogate", "\xED\xBF\xBF", {R, R, R}},
                      DecodeCase{"AboveTheLargest", "\xF4\x90\x80\x80", {R, R, R, R}},
                      DecodeCase{"LeadsThatNeverStartOne", "\xF5\x80\xFF", {R, R, R}},
                      DecodeCase{"LoneContinuations", "\x80\xBF", {R, R}},
                      DecodeCase{"CutShortByANewStart",
                                 "\xE2\x82"
                                 "A\xF0\x9F\x98"
                                 "B",
                                 {R, U'A', R, U'B'}},
                      DecodeCase{"CutShortByTheEnd", "a\xF0\x9F\x98", {U'a', R}},
                      DecodeCase{"CutShortByAnotherLead", "\xC3\xE2\x82\xAC", {R, 0x20AC}},
                      // The standard's own example of the maximal-subpart rule.
                      DecodeCase{"MixedExample",
                                 "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                                 {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}}),
    [](const auto& test) { return std::string(test.param.name); });

// The characters start at bytes 0, 1 and 3. A cut at 2 falls inside the second and goes back to 1,
// and a cut at 5 falls inside the third and goes back to 3.
TEST(Utf8Boundary, StepsBackOnlyOutOfASequenceTheCutWouldSplit) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC";  // a, e-acute, euro sign
    EXPECT_EQ(Utf8Boundary(s, 0), 0u);
    EXPECT_EQ(Utf8Boundary(s, 1), 1u);
    EXPECT_EQ(Utf8Boundary(s, 2), 1u);
    EXPECT_EQ(Utf8Boundary(s, 3), 3u);
    EXPECT_EQ(Utf8Boundary(s, 5), 3u);
    // A position beyond the end is clamped to the length, here 6.
    EXPECT_EQ(Utf8Boundary(s, 99), s.size());
    // Stray continuation bytes are not a sequence: a cut among them stays where it is.
    EXPECT_EQ(Utf8Boundary("\xC3\xA9\x80\x80", 3), 3u);
}

}  // namespace
}  // namespace vl
