// The runner's command line: how long a run lasts, and the usage errors that refuse a run without end.
#include "apps/vaultline/RunnerOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vl::runner {
namespace {

using ::testing::HasSubstr;

// One row of the table: the arguments, then either the frame limit they must give or the part of
// the error they must raise.
struct LengthCase {
    const char* name;
    std::vector<std::string> args;
    long long frames;     // the frame limit; -1 none
    const char* refusal;  // part of the usage error, or "" for none
};

class RunLength : public ::testing::TestWithParam<LengthCase> {};

// A row with a refusal needs just that part of the error text and returns before the options are
// read. Other rows need an empty error first, then compare the frame limit, where an absent limit
// reads as the table's -1.
TEST_P(RunLength, IsAFrameCountWithinTheCapOrAUsageError) {
    const LengthCase& c = GetParam();
    const ParseResult r = ParseOptions(c.args);
    if (*c.refusal) {
        EXPECT_THAT(r.error, HasSubstr(c.refusal)) << c.name;
        return;
    }
    ASSERT_EQ(r.error, "") << c.name;
    EXPECT_EQ(r.options.frameLimit.value_or(-1), c.frames) << c.name;
}

// With no --dt, 2 s gives 120 frames of 1/60 s; 1 s at 0.3 is 3.33 frames and gives 3. At 0.5 s a
// frame, 1000000000 s is exactly 2000000000 frames, while one second more is two frames past the
// cap. 1e-300 is above zero as a double but 0 as a float, so the error names --dt.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLength,
    ::testing::Values(
        LengthCase{"NoLimit", {}, -1, ""}, LengthCase{"Frames", {"--frames", "30"}, 30, ""},
        LengthCase{"SecondsAtTheDefaultStep", {"--seconds", "2"}, 120, ""},
        LengthCase{"SecondsRoundToTheNearestFrame", {"--seconds", "1", "--dt", "0.3"}, 3, ""},
        LengthCase{"AtTheCap", {"--frames", "2000000000"}, 2'000'000'000, ""},
        LengthCase{"SecondsAtTheCap", {"--dt", "0.5", "--seconds", "1000000000"}, 2'000'000'000, ""},
        LengthCase{"FramesPastTheCap", {"--frames", "2000000001"}, 0, "--frames: not a frame count"},
        LengthCase{"SecondsPastTheCap", {"--dt", "0.5", "--seconds", "1000000001"}, 0, "2000000000 frames"},
        LengthCase{"SecondsPastEveryInteger", {"--seconds", "1e30"}, 0, "2000000000 frames"},
        LengthCase{"TinyFramesOfOneSecond", {"--dt", "1e-30", "--seconds", "1"}, 0, "2000000000 frames"},
        LengthCase{"AFrameTimeThatIsZeroInFloat", {"--dt", "1e-300", "--seconds", "1"}, 0, "--dt"},
        LengthCase{"InfiniteSeconds", {"--seconds", "inf"}, 0, "--seconds: not a number"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RunnerOptions, ErrorsCutWhatTheyEcho) {
    const std::string huge(100000, '9');
    // None of these flags can take 100000 nines and an x, and an error that echoed them whole
    // would be far past the 200 characters allowed.
    for (const char* flag : {"--frames", "--seconds", "--dt", "--seed", "--log-level"}) {
        const ParseResult r = ParseOptions({flag, huge + "x"});
        EXPECT_THAT(r.error, HasSubstr(flag));
        EXPECT_LT(r.error.size(), 200u) << flag;
    }
    EXPECT_LT(ParseOptions({"--" + huge}).error.size(), 200u);
}

}  // namespace
}  // namespace vl::runner
