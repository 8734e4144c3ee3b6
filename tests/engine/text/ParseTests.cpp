/*
 * Checks the text-to-number functions against tables whose rows give a text, whether it should
 * parse and the value it should yield. The output variable is preset to a sentinel, so a refused
 * text must also leave the caller's variable unchanged. Blanks around a number and a leading sign
 * are accepted, while inner spaces, commas and trailing letters are refused. A closing loop ties
 * the float parser to ToString by a round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"

namespace vl {
namespace {

struct IntParseCase {
    const char* text;
    bool ok;
    // Not looked at when ok is false, because the test then expects the sentinel.
    std::int64_t value;
};

TEST(TryParse, IntegersReportFailureInsteadOfThrowing) {
    const IntParseCase cases[] = {
        {"42", true, 42},
        {"  -17 \t", true, -17},
        {"+5", true, 5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"4 2", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"1,000", false, 0},
        {"12abc", false, 0},
        {"--1", false, 0},
        {"99999999999", false, 0},
    };
    for (const IntParseCase& c : cases) {
        int value = -99;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(TryParseInt64(" 638000000000000000 ", big));
    EXPECT_EQ(big, 638000000000000000LL);
    // One past the largest 64-bit value, so it must be refused rather than wrapped.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
}

struct FloatParseCase {
    const char* text;
    bool ok;
    float value;
};

TEST(TryParse, FloatsAreInvariantAndStrict) {
    // The two ends of the range differ: 1e40 is too large for a float and fails, while 1e-50 is
    // too small and parses as zero.
    const FloatParseCase cases[] = {
        {"1.5", true, 1.5f},
        {" -0.25 ", true, -0.25f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1e3", true, 1000.f},
        {"+2.5E-1", true, 0.25f},
        {"1e-50", true, 0.0f},
        {"Infinity", true, INFINITY},
        {"-Infinity", true, -INFINITY},
        {"1,5", false, 0},
        {"1e40", false, 0},
        {"", false, 0},
        {".", false, 0},
        {"1e", false, 0},
        {"inf", false, 0},
        {"0x1p3", false, 0},
        {"1.5f", false, 0},
        {"1 5", false, 0},
    };
    for (const FloatParseCase& c : cases) {
        float value = -99;
        EXPECT_EQ(TryParseFloat(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -99.0f) << '"' << c.text << '"';
    }
    float nan = 0;
    EXPECT_TRUE(TryParseFloat("NaN", nan));
    // NaN is unequal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(nan));
    double d = 0;
    EXPECT_TRUE(TryParseDouble("0.30000000000000004", d));
    // In doubles this sum is not 0.3, so the exact match needs the last digits of the text to
    // count.
    EXPECT_EQ(d, 0.1 + 0.2);
    // What ToString writes reads back to the same float.
    for (float f : {0.1f, 1e-5f, 123456789.0f, 3.4028235e38f, -7.25f}) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToString(f), back)) << ToString(f);
        EXPECT_EQ(back, f);
    }
}

}  // namespace
}  // namespace vl
