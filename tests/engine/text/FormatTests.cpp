/*
 * Pins down the text produced by composite patterns, by single-value conversion and by number
 * cultures. Two tables feed the same parameterized test, which formats one value by one pattern;
 * the remaining tests cover argument types, braces, errors and cultures directly. Format follows a
 * process-wide current culture while ToString does not, so the expected texts hold as long as the
 * invariant culture is current, and the last test has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/text/Format.h"
#include "tests/support/CaseName.h"

namespace vl {
namespace {

// Widths are minimums: 123 under D2 keeps its three digits, and 60 hours are not wrapped. The sign
// does not count towards the width, so -7 under D3 is "-007".
TEST(Format, TheGamesClockAndCounterTexts) {
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 5, 7, 0), "05:07:00");
    EXPECT_EQ(Format("Next spin in: {0:D2}:{1:D2}:{2:D2}", 23, 59, 9), "Next spin in: 23:59:09");
    EXPECT_EQ(Format("Có thể nhận sau: {0:D2}:{1:D2}:{2:D2}", 1, 2, 3), "Có thể nhận sau: 01:02:03");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1, 15, 50), "01:15:50");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 60, 0, 0), "60:00:00");
    EXPECT_EQ(Format("{0}:{1:D2}.{2:D2}", 2, 5, 98), "2:05.98");
    EXPECT_EQ(Format("{0:D2}", 123), "123");
    EXPECT_EQ(Format("{0:D3}", -7), "-007");
    EXPECT_EQ(Format("{0:000}", 7), "007");
}

struct NumberCase {
    const char* name;
    const char* pattern;
    double value;
    bool isFloat;  // pass as float rather than double
    const char* text;
};
// Lets the test framework print a failing case in words instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name << ": " << c.pattern << " of " << (c.isFloat ? "float " : "double ") << c.value << " is \""
        << c.text << "\"";
}

class NumericFormats : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericFormats, Table) {
    const NumberCase& c = GetParam();
    // The cast decides which argument type is tested. The table keeps doubles, and a float such as
    // 2.675 has a different binary value from the double.
    std::string s = c.isFloat ? Format(c.pattern, static_cast<float>(c.value)) : Format(c.pattern, c.value);
    EXPECT_EQ(s, c.text) << c.pattern << " of " << c.value;
}

// Rounding has to follow the short decimal text of a number, not its binary value. The float
// nearest 2.675 lies slightly below it and the double nearest 1.005 does too, yet "2.68" and
// "1.01" are expected. Halves go away from zero, so -2.5 gives "-3", and a negative that rounds to
// zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    HalfAwayFromZero, NumericFormats,
    ::testing::Values(NumberCase{"F0 half", "{0:F0}", 0.5, true, "1"},
                      NumberCase{"F0 one and a half", "{0:F0}", 1.5, true, "2"},
                      NumberCase{"F0 two and a half", "{0:F0}", 2.5, true, "3"},
                      NumberCase{"F0 minus two and a half", "{0:F0}", -2.5, true, "-3"},
                      NumberCase{"F0 just under two and a half", "{0:F0}", 2.4999, true, "2"},
                      NumberCase{"F0 float just under 57", "{0:F0}", 56.999996, true, "57"},
                      NumberCase{"F1 a quarter", "{0:F1}", 0.25, true, "0.3"},
                      NumberCase{"F2 float 2.675", "{0:F2}", 2.675, true, "2.68"},
                      NumberCase{"F2 double 1.005", "{0:F2}", 1.005, false, "1.01"},
                      NumberCase{"F3 pads with zeros", "{0:F3}", 1.0, true, "1.000"},
                      NumberCase{"F has two decimals", "{0:F}", 3.14159, false, "3.14"},
                      NumberCase{"F0 small negative is zero", "{0:F0}", -0.4, true, "0"},
                      NumberCase{"zero digit half", "{0:0}", 0.5, true, "1"},
                      NumberCase{"zero digit one and a half", "{0:0}", 1.5, true, "2"},
                      NumberCase{"zero digit two and a half", "{0:0}", 2.5, true, "3"},
                      NumberCase{"two zero digits pad and round", "{0:00}", 5.5, true, "06"},
                      NumberCase{"zero digit small negative is zero", "{0:0}", -0.4, true, "0"},
                      NumberCase{"three zero digits pad and round", "{0:000}", 41.5, false, "042"}),
    vl::test::CaseName{});

// Two trailing commas divide by a million, so 12345678 becomes 12.345678 and prints "12". A
// percent sign multiplies by 100: 0.256 is 25.6 and prints "26%". With sections, -1.234 takes the
// second one, which supplies its own parentheses in place of the minus, and 0.001 takes the third
// because the choice is made after rounding to 0.00.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumericFormats,
    ::testing::Values(NumberCase{"N0 groups", "{0:N0}", 1234567, false, "1,234,567"},
                      NumberCase{"N0 rounds into a new group", "{0:N0}", 999.5, false, "1,000"},
                      NumberCase{"N2 negative", "{0:N2}", -1234.5, false, "-1,234.50"},
                      NumberCase{"N0 under a thousand", "{0:N0}", 12, false, "12"},
                      NumberCase{"custom groups and decimals", "{0:#,##0.00}", 1234567.891, false,
                                 "1,234,567.89"},
                      NumberCase{"optional decimals shown", "{0:0.##}", 1.5, false, "1.5"},
                      NumberCase{"optional decimals dropped", "{0:0.##}", 2, false, "2"},
                      NumberCase{"all optional zero is empty", "{0:#.##}", 0, false, ""},
                      NumberCase{"one optional decimal rounds", "{0:0.0#}", 0.456, false, "0.46"},
                      NumberCase{"no integer digit", "{0:.00}", 1.5, false, "1.50"},
                      NumberCase{"percent sign scales", "{0:0%}", 0.256, false, "26%"},
                      NumberCase{"trailing commas scale by thousands", "{0:0,,}", 12345678, false, "12"},
                      NumberCase{"literal text", "{0:x 0 y}", 5, false, "x 5 y"},
                      NumberCase{"quoted literal", "{0:'#'0}", 5, false, "#5"},
                      NumberCase{"escaped literal", "{0:\\#0}", 5, false, "#5"},
                      NumberCase{"negative section", "{0:0.00;(0.00);zero}", -1.234, false, "(1.23)"},
                      NumberCase{"zero section after rounding", "{0:0.00;(0.00);zero}", 0.001, false, "zero"},
                      NumberCase{"two sections positive", "{0:0.00;(0.00)}", 1.234, false, "1.23"},
                      NumberCase{"E six decimals", "{0:E}", 1234.5678, false, "1.234568E+003"},
                      NumberCase{"e2 lower case", "{0:e2}", 0.000123, false, "1.23e-004"},
                      NumberCase{"G3 switches to exponent", "{0:G3}", 1234.5678, false, "1.23E+03"},
                      NumberCase{"P0 percent", "{0:P0}", 0.5, false, "50 %"},
                      NumberCase{"P1 percent", "{0:P1}", 0.1234, false, "12.3 %"}),
    vl::test::CaseName{});

struct DefaultCase {
    float value;
    const char* text;
};

// The expected text is the shortest that reads back as the same float. The switch to an exponent
// depends on the digits needed as well as on size: 1e7 needs one digit and becomes "1E+07", while
// the larger 16777216 needs all eight and stays plain.
TEST(ToString, FloatsUseTheShortestRoundTripText) {
    const DefaultCase cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1e7f, "1E+07"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {123456789.0f, "1.2345679E+08"},
        {0.3f, "0.3"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0f, "0"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
        {NAN, "NaN"},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(ToString(c.value), c.text);
        // A bare placeholder must agree with ToString, which holds here because the current
        // culture is invariant.
        EXPECT_EQ(Format("{0}", c.value), c.text);
    }
    // The sum is not the double nearest 0.3, so it takes 17 digits to tell them apart.
    EXPECT_EQ(ToString(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ToString(1e15), "1E+15");
    EXPECT_EQ(ToString(123456789012345.0), "123456789012345");
    EXPECT_EQ(ToString(-60.0), "-60");
}

TEST(Format, IntegersOfEveryWidthBooleansCharsAndStrings) {
    // An unsigned char prints as a number, unlike the plain char in the next check, which prints
    // as a character.
    EXPECT_EQ(Format("{0} {1} {2}", static_cast<unsigned char>(200), std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::uint64_t>::max()),
              "200 -9223372036854775808 18446744073709551615");
    EXPECT_EQ(Format("{0} {1} {2} {3}", true, false, 'c', std::string("str")), "True False c str");
    EXPECT_EQ(Format("{0:X2}{1:X2}{2:X2}", 255, 8, 171), "FF08AB");
    // Negative numbers print in hex at the width of their own type: -1 as an int takes eight
    // digits and -2 as a 16-bit integer takes four. The letter's case in the pattern sets the case
    // of the digits.
    EXPECT_EQ(Format("{0:X} {1:x} {2:X}", -1, 3054, static_cast<std::int16_t>(-2)), "FFFFFFFF bee FFFE");
    EXPECT_EQ(Format("{0:F2} {1:N0}", 3, 1000000), "3.00 1,000,000");
    EXPECT_EQ(ToString(42), "42");
    EXPECT_EQ(ToString(FormatArg(7), "000"), "007");
}

TEST(Format, BracesAlignmentAndReuse) {
    EXPECT_EQ(Format("{{0}} is {0}", 3), "{0} is 3");
    EXPECT_EQ(Format("}}{{"), "}{");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    // The number is formatted first and padded after: 2.25 becomes "2.3", then gets three spaces
    // to reach six characters.
    EXPECT_EQ(Format("{0,6:F1}", 2.25f), "   2.3");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, MalformedPatternsThrowNamingThePattern) {
    // Some of these are malformed just for this call. "{1}" points past the single argument, and
    // D2 and X are accepted for integers but not for the float passed here.
    const char* bad[] = {"{1}", "{0", "{}", "a}b", "{x}", "{0,}", "{0:{}}", "{0:D2}", "{0:X}", "{0:Q}"};
    for (const char* pattern : bad) {
        try {
            Format(pattern, 1.5f);
            // Reached when nothing was thrown. An exception of another type passes the handler and
            // fails the test as well.
            ADD_FAILURE() << pattern << " should throw";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(pattern), std::string::npos) << e.what();
        }
    }
}

struct CultureCase {
    const char* culture;
    double value;
    const char* format;
    const char* text;
};

// The comma and point in a pattern are placeholders, so "#,##0.0" under de-DE prints "1.234,5".
// The table also shows that an empty name and "invariant" are accepted, that "vi" works without a
// region and that case in names is ignored.
TEST(FormatNumber, CulturesGroupAndPointTheirOwnWay) {
    const CultureCase cases[] = {
        {"vi-VN", 1234567, "N0", "1.234.567"},
        {"vi-VN", 1234.5, "N1", "1.234,5"},
        {"en-US", 1234567, "N0", "1,234,567"},
        {"", 1234567, "N0", "1,234,567"},
        {"invariant", 1234.5, "F2", "1234.50"},
        {"vi", 2000000, "N0", "2.000.000"},
        {"EN-us", 1500, "N0", "1,500"},
        {"de-DE", 1234.5, "#,##0.0", "1.234,5"},
        {"vi-VN", 999, "N0", "999"},
        {"vi-VN", -800000, "N0", "-800.000"},
    };
    for (const CultureCase& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format, c.culture), c.text) << c.culture;
    EXPECT_EQ(FormatNumber(1234567, "N0", "vi-VN"), "1.234.567");
    EXPECT_EQ(FormatIn("vi-VN", "{0:N0} users online", 1500000), "1.500.000 users online");
    // An unknown name throws here, whereas SetCurrent in the next test reports it by returning
    // false.
    EXPECT_THROW(FormatNumber(1, "N0", "xx-XX"), std::invalid_argument);
}

TEST(FormatNumber, CurrentCultureDrivesFormat) {
    // Compares addresses, so it fails if an earlier test in the same process left another culture
    // set.
    ASSERT_EQ(&NumberCulture::Current(), &NumberCulture::Invariant());
    EXPECT_FALSE(NumberCulture::SetCurrent("nowhere"));
    ASSERT_TRUE(NumberCulture::SetCurrent("vi-VN"));
    EXPECT_EQ(Format("{0:N0} {1:F1}", 12345, 1.5f), "12.345 1,5");
    EXPECT_EQ(ToString(1.5f), "1.5");  // ToString stays invariant
    // Restores the invariant culture; otherwise tests that run later in this process would get
    // commas as decimal points.
    ASSERT_TRUE(NumberCulture::SetCurrent(""));
    EXPECT_EQ(Format("{0:F1}", 1.5f), "1.5");
}

}  // namespace
}  // namespace vl
