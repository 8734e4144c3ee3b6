/*
 * Checks how remote config values travel from a served JSON file to the game's reads. A file is
 * loaded as the server's content, defaults are pushed, and a fetch then activates the served
 * values over the defaults; until it completes, reads keep giving the defaults. The type of a
 * default decides which served values are accepted for its key. The tests also cover failed and
 * unanswered fetches, malformed files and the conversions between value types. Results arrive
 * through callbacks, so the frames have to run between a request and its checks.
 */
#include "engine/sdk/RemoteConfig.h"

#include <gmock/gmock.h>

#include <ostream>

#include "SdkTestSupport.h"
#include "tests/support/CaseName.h"

namespace vl::testing {
namespace {

using ::testing::HasSubstr;

class RemoteConfigTest : public SdkFileTest {
protected:
    // Stands in for the server: the values become readable only after a later FetchAndActivate.
    // The ASSERT here leaves just this helper when it fails, and the calling test goes on.
    void Serve(const std::string& json) {
        std::string error;
        ASSERT_TRUE(LoadRemoteValues(WriteFile("remote.json", json), error)) << error;
    }
    // Each default also fixes the type its key accepts: a boolean, two integers and two texts. The
    // mismatch test below depends on this mix.
    static void PushGameDefaults() {
        Sdk::RemoteConfig().SetDefaults({{"inters_enabled", true},
                                         {"ads_interval", std::int64_t{30}},
                                         {"level_show_Ads", 0},
                                         {"list_interstitial_id", "[]"},
                                         {"show_banner_MAX", "true"}},
                                        {});
    }
    static IRemoteConfig& rc() { return Sdk::RemoteConfig(); }
};

// Follows one key through its three sources: 0 from Static while nothing is known, 30 once the
// default is stored, 45 after the fetch activates the served value.
TEST_F(RemoteConfigTest, ReadsGiveStaticThenDefaultThenTheActivatedServerValue) {
    Serve(R"({"ads_interval": 45, "extra_key": "x"})");
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 0);
    EXPECT_EQ(rc().GetValue("ads_interval").Source(), ValueSource::Static);

    int stored = 0;
    // The value is stored within the call, but the callback waits for the next frame, so code that
    // needs the callback can't expect it synchronously.
    rc().SetDefaults({{"ads_interval", std::int64_t{30}}}, [&] { ++stored; });
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 30) << "stored at once";
    EXPECT_EQ(stored, 0);
    Step();
    EXPECT_EQ(stored, 1);

    std::vector<FetchResult> results;
    rc().FetchAndActivate([&](const FetchResult& r) { results.push_back(r); });
    Run(0.4);
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 30) << "not active before the fetch completes";
    // 0.6 in all since the fetch began, which is enough for it to complete; at 0.4 it was still
    // under way.
    Run(0.2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success);
    EXPECT_TRUE(results[0].activated);
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 45);
    EXPECT_EQ(rc().GetValue("ads_interval").Source(), ValueSource::Remote);
    // A served key needs no default to be readable.
    EXPECT_EQ(rc().GetValue("extra_key").StringValue(), "x");

    rc().FetchAndActivate([&](const FetchResult& r) { results.push_back(r); });
    Run(1.0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].success);
    // Success and activation are separate answers: a fetch that finds the same values succeeds
    // without activating anything.
    EXPECT_FALSE(results[1].activated) << "nothing new on the server";
}

// Each rejected value costs just its own key. Text for an integer gives 30, the number 3 for a
// boolean gives true, and 2.5 for an integer gives 0. Keys with a text default accept what is
// served: the array is kept as compact JSON without spaces, and false becomes text that still
// reads as a boolean.
TEST_F(RemoteConfigTest, AServerValueOfTheWrongTypeIsReportedAndTheDefaultUsed) {
    Serve(R"({"ads_interval": "soon", "inters_enabled": 3, "level_show_Ads": 2.5,
              "list_interstitial_id": ["u1", "u2"], "show_banner_MAX": false})");
    PushGameDefaults();
    rc().FetchAndActivate({});
    Run(1.0);
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 30);
    EXPECT_TRUE(rc().GetValue("inters_enabled").BooleanValue());
    EXPECT_EQ(rc().GetValue("level_show_Ads").DoubleValue(), 0.0);
    EXPECT_EQ(rc().GetValue("list_interstitial_id").StringValue(), R"(["u1","u2"])");
    EXPECT_FALSE(rc().GetValue("show_banner_MAX").BooleanValue()) << "text keys take any value as text";
    // The message names the file, the offending value and the default used instead. files[0] is
    // the file Serve wrote, so it must stay the first file written in this test.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "\"ads_interval\" in " + files[0].string() +
                                 " is text \"soon\", not integer like its default; the default 30 is used"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"inters_enabled\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"level_show_Ads\""));
}

// Covers two kinds of mistake in the defaults: a key given twice, where the first value wins, and
// a text that can't be read as the type asked for, which yields false.
TEST_F(RemoteConfigTest, AReadThatDoesNotFitIsReportedOnceAndFallsBack) {
    rc().SetDefaults({{"show_banner_MAX", "maybe"}, {"flag", true}, {"flag", false}}, {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"flag\" twice"));
    EXPECT_TRUE(rc().GetValue("flag").BooleanValue()) << "the first value is kept";
    EXPECT_FALSE(rc().GetValue("show_banner_MAX").BooleanValue());
    EXPECT_FALSE(rc().GetValue("show_banner_MAX").BooleanValue());
    // The same bad read happens twice above but is logged once, which keeps a read in every frame
    // from flooding the log.
    EXPECT_EQ(log.Count("does not read as boolean"), 1);
}

struct FetchCase {
    const char* name;
    // Scripts the server's side alone. The offline case leaves it true and still expects a
    // failure, because the device has no network.
    bool fetchSucceeds;
    bool online;
    bool success;
};
void PrintTo(const FetchCase& c, std::ostream* os) {
    *os << c.name << ": server " << (c.fetchSucceeds ? "answers" : "fails")
        << (c.online ? ", online" : ", offline") << (c.success ? "; fetched" : "; defaults kept");
}
class FetchOutcome : public RemoteConfigTest, public ::testing::WithParamInterface<FetchCase> {};

// Serves 99 against a default of 30, so the value read at the end tells which source won. The
// callback must come exactly once in either case, with an error text precisely when the fetch
// failed.
TEST_P(FetchOutcome, AFailedFetchKeepsTheDefaults) {
    Serve(R"({"ads_interval": 99})");
    Sdk::Script().remoteConfig.fetchSucceeds = GetParam().fetchSucceeds;
    if (!GetParam().online) Sdk::SetReachability(Reachability::NotReachable);
    PushGameDefaults();
    int answers = 0;
    FetchResult last;
    rc().FetchAndActivate([&](const FetchResult& r) {
        ++answers;
        last = r;
    });
    Run(5.0);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last.success, GetParam().success);
    EXPECT_EQ(last.error.empty(), GetParam().success);
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), GetParam().success ? 99 : 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchOutcome,
                         ::testing::Values(FetchCase{"ok", true, true, true},
                                           FetchCase{"server_error", false, true, false},
                                           FetchCase{"offline", true, false, false}),
                         vl::test::CaseName{});

// The two requests are independent: the dependency check answers although the fetch beside it
// never does.
TEST_F(RemoteConfigTest, DependencyStatusAndANeverFetchAreScripted) {
    Sdk::Script().remoteConfig.dependencies = DependencyStatus::UnavailableMissing;
    Sdk::Script().remoteConfig.fetchLatency = kSdkNever;
    std::vector<DependencyStatus> statuses;
    int fetched = 0;
    rc().CheckAndFixDependencies([&](DependencyStatus s) { statuses.push_back(s); });
    rc().FetchAndActivate([&](const FetchResult&) { ++fetched; });
    EXPECT_TRUE(statuses.empty());
    Run(100);
    EXPECT_EQ(statuses, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
    EXPECT_EQ(fetched, 0);
}

struct Conversion {
    const char* name;
    RemoteValue value;
    // Says whether the value reads as a boolean at all. When false, asBool is a filler that the
    // test doesn't compare; longOk and asLong work the same way.
    bool boolOk;
    bool asBool;
    bool longOk;
    std::int64_t asLong;
    std::string text;
};
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.name << " \"" << c.text << "\": ";
    if (c.boolOk)
        *os << "bool " << (c.asBool ? "true" : "false");
    else
        *os << "no bool";
    if (c.longOk)
        *os << ", long " << c.asLong;
    else
        *os << ", no long";
}
class RemoteValueConversion : public ::testing::TestWithParam<Conversion> {};

// The conversions return whether the value fits and write the result through the reference, so the
// result is compared only after a successful read. The text form exists for every case and is
// always checked.
TEST_P(RemoteValueConversion, ReadsAsTheServiceDoes) {
    const Conversion& c = GetParam();
    bool b = false;
    std::int64_t l = 0;
    EXPECT_EQ(c.value.ToBool(b), c.boolOk) << c.text;
    if (c.boolOk) {
        EXPECT_EQ(b, c.asBool) << c.text;
    }
    EXPECT_EQ(c.value.ToLong(l), c.longOk) << c.text;
    if (c.longOk) {
        EXPECT_EQ(l, c.asLong) << c.text;
    }
    EXPECT_EQ(c.value.ToText(), c.text);
}

// The integer 1 reads as a boolean and as a number, 7 as a number alone. The double 2.0 counts as
// the integer 2 and prints as 2, while 1.5 is refused, not rounded. Spaces around a number are
// ignored for reading but kept in the text.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteValueConversion,
    ::testing::Values(Conversion{"bool true", RemoteValue(true), true, true, false, 0, "true"},
                      Conversion{"string True", RemoteValue("True"), true, true, false, 0, "True"},
                      Conversion{"string off", RemoteValue("off"), true, false, false, 0, "off"},
                      Conversion{"string abc", RemoteValue("abc"), false, false, false, 0, "abc"},
                      Conversion{"number in spaces", RemoteValue(" 42 "), false, false, true, 42, " 42 "},
                      Conversion{"int one", RemoteValue(1), true, true, true, 1, "1"},
                      Conversion{"int seven", RemoteValue(7), false, false, true, 7, "7"},
                      Conversion{"whole double", RemoteValue(2.0), false, false, true, 2, "2"},
                      Conversion{"fractional double", RemoteValue(1.5), false, false, false, 0, "1.5"},
                      Conversion{"empty string", RemoteValue(""), true, false, false, 0, ""}),
    vl::test::CaseName{});

// Loads a good file first, then four bad ones, and fetches at the end: a refused file must leave
// the values loaded before it untouched.
TEST_F(RemoteConfigTest, BadServerFilesAreErrorsThatChangeNothing) {
    Serve(R"({"ads_interval": 45})");
    std::string error;
    EXPECT_FALSE(LoadRemoteValues(WriteFile("bad1.json", "{\n  \"a\": 1,\n  \"b\": tru\n}"), error));
    // The broken literal stands on the third line of the file, and the message has to point there.
    EXPECT_THAT(error, HasSubstr("bad1.json:3:"));
    EXPECT_THAT(error, HasSubstr("malformed JSON"));
    EXPECT_FALSE(LoadRemoteValues(WriteFile("bad2.json", R"({"a": null})"), error));
    // Content errors name the key by its path inside the document instead of a line.
    EXPECT_THAT(error, HasSubstr("bad2.json: /a: null is not a value"));
    EXPECT_FALSE(LoadRemoteValues(WriteFile("bad3.json", "[1, 2]"), error));
    EXPECT_THAT(error,
                HasSubstr("bad3.json: expected the remote keys and their values (an object), got an array"));
    EXPECT_FALSE(LoadRemoteValues("/no/such/remote.json", error));
    EXPECT_THAT(error, HasSubstr("/no/such/remote.json: cannot be read"));

    rc().FetchAndActivate({});
    Run(1.0);
    EXPECT_EQ(rc().GetValue("ads_interval").LongValue(), 45) << "the last good file still serves";
}

}  // namespace
}  // namespace vl::testing
