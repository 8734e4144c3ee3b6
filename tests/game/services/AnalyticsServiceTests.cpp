// The analytics service's start (defaults, dependencies, fetch), its event typing, and the built-in
// defaults of every remote key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkScenario.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/services/analytics/ConfigConstants.h"
#include "game/services/analytics/RemoteConfigSetting.h"
#include "game/services/tracking/IAdTrackingService.h"
#include "tests/game/services/EventText.h"
#include "tests/game/services/ServicesTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempAssets.h"

namespace services_test {
namespace {

using MainGame::Services::Analytics::AnalyticsService;
using MainGame::Services::Analytics::RemoteConfigSetting;
using MainGame::Services::Interfaces::AnalyticsParams;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looks the value up at each call, so a test sees whatever is in effect then; the caller picks the
// type through the accessor.
vl::ConfigValue Remote(std::string_view key) { return vl::Sdk::RemoteConfig().GetValue(key); }

class AnalyticsStart : public ServicesTest {};

// Two stages are told apart. At 0.5 s the dependencies have answered, so events can go out, but
// the fetch runs until about 0.7 s and IsAvailable stays false. At 0.8 s both hold.
TEST_F(AnalyticsStart, AvailableOnlyOnceTheFetchHasCompleted) {
    AnalyticsService* service = StartAnalytics();
    EXPECT_FALSE(service->IsAvailable());
    // No frame has run yet, so other code can already reach the service through the interface
    // while it is still unavailable.
    EXPECT_TRUE(MainGame::Services::Interfaces::IAnalyticsService::instance);
    RunFor(0.5f);  // dependencies answered at 0.1 s, the fetch takes 0.6 s more
    EXPECT_TRUE(service->isTrackingAvailable);
    EXPECT_FALSE(service->IsAvailable());
    RunFor(0.3f);
    EXPECT_TRUE(service->IsAvailable());
}

// The first event is logged before any frame and the second one frame later, both ahead of the
// answer at 0.1 s. Only the event logged after 0.2 s appears, so callers must not count on early
// events being sent later.
TEST_F(AnalyticsStart, EventsBeforeTheDependencyAnswerAreDroppedNotQueued) {
    AnalyticsService* service = StartAnalytics();
    service->LogEvent("early");
    Frame();
    service->LogEvent("still_early");
    RunFor(0.2f);
    service->LogEvent("late");
    EXPECT_THAT(EventTexts("analytics"), ElementsAre("late"));
}

TEST_F(AnalyticsStart, TheTrackersAreInPlaceByTheStart) {
    // Both pointers are static and could still be set from earlier in the process. Clearing them
    // means that finding them set again proves StartAnalytics put them there, without a frame
    // being run.
    MainGame::Services::Interfaces::IGameTrackingService::Instance.reset();
    MainGame::Services::Interfaces::IAdTrackingService::Instance.reset();
    StartAnalytics();
    EXPECT_TRUE(MainGame::Services::Interfaces::IGameTrackingService::Instance);
    EXPECT_TRUE(MainGame::Services::Interfaces::IAdTrackingService::Instance);
}

// A fetch that does not complete leaves remote configuration unavailable, but analytics works.
struct FetchCase {
    const char* name;
    // True in the offline case as well, so there the missing network alone keeps the fetch from
    // completing.
    bool fetchSucceeds;
    vl::Reachability reachability;
};
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchFailure : public ServicesTest, public ::testing::WithParamInterface<FetchCase> {};

// The failure is scripted before StartAnalytics, since the service fetches on its own after
// starting. Two seconds is well past the 0.7 s a normal fetch needs, so IsAvailable being false is
// a failure and not a matter of timing.
TEST_P(FetchFailure, KeepsRemoteConfigurationUnavailableWhileEventsGoOut) {
    vl::Sdk::Script().remoteConfig.fetchSucceeds = GetParam().fetchSucceeds;
    vl::Sdk::SetReachability(GetParam().reachability);
    AnalyticsService* service = StartAnalytics();
    RunFor(2.f);
    service->LogEvent("after_fetch");
    EXPECT_FALSE(service->IsAvailable());
    // Events depend on the dependency answer, not on the fetch, so this one is sent although
    // IsAvailable is false.
    EXPECT_THAT(EventTexts("analytics"), ElementsAre("after_fetch"));
    EXPECT_EQ(Remote("ads_interval").LongValue(), 30) << "the built-in default";
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchFailure,
                         ::testing::Values(FetchCase{"server_error", false,
                                                     vl::Reachability::ReachableViaLocalAreaNetwork},
                                           FetchCase{"offline", true, vl::Reachability::NotReachable}),
                         vl::test::CaseName{});

// With dependencies missing, neither stage of the start is reached and the event is dropped, yet
// remote keys still answer with their defaults. Game code can therefore read its configuration
// without first checking that analytics works.
TEST_F(AnalyticsStart, MissingDependenciesAreOneErrorNamingThemAndNoAnalyticsForTheRun) {
    std::string error;
    ASSERT_TRUE(vl::LoadSdkScenario(VAULTLINE_SERVICES_TEST_DATA "/deps_missing.json", error)) << error;
    vl::LogCapture log;
    AnalyticsService* service = StartAnalytics();
    RunFor(2.f);
    service->LogEvent("never_sent", {"source", "Resume"});

    int errors = 0;
    // Counts error lines alone, so warnings and information do not matter, but a second error, for
    // instance one for each dropped event, would fail the test.
    for (const auto& line : log.lines()) errors += line.level == vl::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "UnavailableMissing"));
    EXPECT_FALSE(service->isTrackingAvailable);
    EXPECT_FALSE(service->IsAvailable());
    EXPECT_THAT(EventTexts("analytics"), IsEmpty());
    EXPECT_EQ(Remote("ads_interval").LongValue(), 30);
    // This text comes from the bundled record and not from a built-in initial value, so the record
    // is pushed even when the dependencies are missing.
    EXPECT_EQ(Remote("level_data_list").StringValue(), "2,3,1,4,5");
}

// One unusable value does not fail the fetch: the service still becomes available. The error names
// both the key and the text the server sent, and the key keeps its default of 30.
TEST_F(AnalyticsStart, ABadServerValueIsReportedAgainstTheTypedDefaultAndTheDefaultStays) {
    std::string error;
    ASSERT_TRUE(vl::LoadRemoteValues(VAULTLINE_SERVICES_TEST_DATA "/remote_wrong_type.json", error)) << error;
    vl::LogCapture log;
    AnalyticsService* service = StartAnalytics();
    RunFor(1.f);
    ASSERT_TRUE(service->IsAvailable());
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "ads_interval"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "soon"));
    EXPECT_EQ(Remote("ads_interval").LongValue(), 30);
}

// ---- defaults

TEST_F(AnalyticsStart, TheBundledRecordIsReadBeforeTheFetch) {
    StartAnalytics();
    // One frame is far short of the 0.1 s the dependency answer takes, so the values below can
    // come only from the bundled record and not from a server.
    Frame();
    EXPECT_EQ(Remote("level_data_list").StringValue(), "2,3,1,4,5");
    EXPECT_TRUE(Remote("show_banner_MAX").BooleanValue());
    // The unit lists travel as text holding a JSON array, which is why they are read with
    // StringValue and compared character for character.
    EXPECT_EQ(Remote("list_interstitial_id").StringValue(), R"(["3d5f7a9b1c2e4f60","4e6a8b0c2d3f5a71"])");
    EXPECT_EQ(Remote("list_rewarded_id").StringValue(), R"(["5f7b9c1d3e4a6b82","6a8c0d2e4f5b7c93"])");
    EXPECT_EQ(Remote("level_show_Ads").DoubleValue(), 0.0);
}

// A record that cannot be used: one error naming it, and the initial values of every key.
struct RecordCase {
    const char* name;
    const char* fileText;  // null: no file
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class UnusableRecord : public ServicesTest, public ::testing::WithParamInterface<RecordCase> {};

// The temporary asset folder stands in for the bundled one, so the service finds either no record
// or the broken one. The fetch is still expected to complete, which shows that a bad record does
// not stop the start.
TEST_P(UnusableRecord, PushesTheInitialValues) {
    vl::test::TempAssets assets("vl-services");
    if (GetParam().fileText) assets.Write("RemoteConfigSetting.json", GetParam().fileText);
    std::string error;
    ASSERT_TRUE(vl::LoadRemoteValues(VAULTLINE_SERVICES_TEST_DATA "/remote_empty.json", error)) << error;
    vl::LogCapture log;
    AnalyticsService* service = StartAnalytics();
    RunFor(1.f);
    ASSERT_TRUE(service->IsAvailable());

    int errors = 0;
    for (const auto& line : log.lines()) errors += line.level == vl::LogLevel::Error ? 1 : 0;
    // Exactly one error for each case, so the failure is reported once and not again for every key
    // that falls back.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "RemoteConfigSetting"));
    EXPECT_EQ(Remote("ads_interval").LongValue(), 30);
    EXPECT_EQ(Remote("list_interstitial_id").StringValue(), "[]");
    EXPECT_EQ(Remote("level_show_Ads").DoubleValue(), 0.0);
    // The initial values are not all false or zero: banner_enabled starts true and show_mrec_max
    // false, so both are checked to tell real initial values from a key that is merely absent.
    EXPECT_TRUE(Remote("banner_enabled").BooleanValue());
    EXPECT_FALSE(Remote("show_mrec_max").BooleanValue());
    // The source shows that 30 was really pushed as a default and did not come from the server.
    EXPECT_EQ(Remote("ads_interval").Source(), vl::ValueSource::Default);
}

// The three cases fail at different steps: no file to open, a trailing comma that is not valid
// JSON, and valid JSON with text where a number belongs.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableRecord,
                         ::testing::Values(RecordCase{"missing", nullptr},
                                           RecordCase{"malformed", R"({"AdsInterval": 30,})"},
                                           RecordCase{"wrong_type", R"({"AdsInterval": "soon"})"}),
                         vl::test::CaseName{});

// Works on the record alone, with no service started. The order is part of the contract: 17 fixed
// keys come first, then the GameConfig entries in the order given.
TEST_F(AnalyticsStart, DefaultsArePushedInTableOrderWithTheirTypesThenTheGameKeys) {
    RemoteConfigSetting setting;
    setting.InterstitialAdIds = {"a", "b\"c"};
    // GameConfig values stay text whatever they look like, so "false" is pushed as text, while
    // banner_enabled and the other fixed switches are booleans.
    setting.GameConfig = {{"level_data_list", "1,2"}, {"show_banner_MAX", "false"}};
    std::vector<std::string> pushed;
    for (const auto& [key, value] : setting.BuildDefaults()) pushed.push_back(key + ":" + value.TypeName());
    EXPECT_THAT(
        pushed,
        ElementsAre("banner_enabled:boolean", "show_collap_ad:boolean", "show_mrec_max:boolean",
                    "inters_enabled:boolean", "rewarded_enabled:boolean", "resume_ads:boolean",
                    "ads_interval:integer", "collapsible_reload_time:integer", "min_fps_inters:integer",
                    "rating_popup:boolean", "show_open_ads:boolean", "show_open_ads_first_open:boolean",
                    "remind_notification:boolean", "level_show_Ads:integer", "show_open_ads_resume:boolean",
                    "list_interstitial_id:text", "list_rewarded_id:text", "level_data_list:text",
                    "show_banner_MAX:text"));
    // Index 15 is list_interstitial_id, counting from 0. The quote inside the second id must be
    // escaped, or the text would no longer parse as a JSON array.
    EXPECT_EQ(setting.BuildDefaults()[15].second.ToText(), R"(["a","b\"c"])");
}

// Covers two kinds of repeat. ads_interval clashes with a fixed key already in the table, so 30
// stays and 5 is refused; level_data_list appears twice inside GameConfig, so its first text stays
// and "5,4" is refused.
TEST_F(AnalyticsStart, AKeyGivenTwiceIsAnErrorNamingItAndTheFirstValueStays) {
    vl::test::TempAssets assets("vl-services");
    assets.Write("RemoteConfigSetting.json", R"({"GameConfig": [
        {"key": "level_data_list", "value": "2,3,1,4,5"}, {"key": "ads_interval", "value": "5"},
        {"key": "level_data_list", "value": "5,4"}, {"key": "show_banner_MAX", "value": "true"}]})");
    vl::LogCapture log;
    StartAnalytics();
    Frame();
    EXPECT_TRUE(
        log.Contains(vl::LogLevel::Error, "\"level_data_list\" is given twice in RemoteConfigSetting"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"ads_interval\" is given twice in RemoteConfigSetting"));
    EXPECT_EQ(Remote("level_data_list").StringValue(), "2,3,1,4,5");
    EXPECT_EQ(Remote("ads_interval").LongValue(), 30);
    EXPECT_TRUE(Remote("show_banner_MAX").BooleanValue()) << "the keys after the repeat are still pushed";
}

// ---- LogEvent

struct PairCase {
    const char* name;
    // A flat list in which names and values alternate, so its length should be even; the cases
    // below include lists that break this.
    AnalyticsParams params;
    const char* sent;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class LogEventPairs : public ServicesTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(LogEventPairs, SendsThePairsWithTheirTypes) {
    AnalyticsService* service = StartAnalytics();
    // Past the dependency answer at 0.1 s, so the event is not dropped, but before the fetch has
    // completed, which sending does not need.
    RunFor(0.2f);
    service->LogEvent("ev", GetParam().params);
    EXPECT_THAT(EventTexts("analytics"), ElementsAre(GetParam().sent));
}

// Missing values and empty ones differ: a null name or value removes its whole pair, while an
// empty text is sent as it is. A dropped pair does not shift the ones after it, as k="v" shows.
// The integer 9000000000 does not fit in 32 bits, so it proves the wide type is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogEventPairs,
    ::testing::Values(
        PairCase{"none_value_leaves_its_pair_out",
                 {"source", "Resume", "ads_network", nullptr},
                 R"(ev source="Resume")"},
        PairCase{"odd_last_item_ignored", {"a", "x", "b", "y", "c"}, R"(ev a="x" b="y")"},
        PairCase{"booleans_as_text", {"on", true, "off", false}, R"(ev on="True" off="False")"},
        PairCase{"floats_and_doubles_are_doubles",
                 {"f", 2.5f, "g", 0.1f, "d", 0.25},
                 "ev f=2.5:double g=0.1:double d=0.25:double"},
        PairCase{"integers_of_both_widths",
                 {"i", 7, "l", std::int64_t{9000000000}},
                 "ev i=7:int l=9000000000:int"},
        PairCase{"no_params", {}, "ev"},
        PairCase{"a_name_that_is_none_drops_its_pair", {nullptr, "x", "k", "v"}, R"(ev k="v")"},
        PairCase{"a_null_text_is_none", {"k", static_cast<const char*>(nullptr), "j", ""}, R"(ev j="")"}),
    vl::test::CaseName{});

// The empty name is refused after the dependencies have answered, when any other event would go
// out, so the missing name is the only reason it is dropped. The parameters do not save it.
TEST_F(AnalyticsStart, AnEventWithoutANameIsDroppedWithAWarning) {
    AnalyticsService* service = StartAnalytics();
    RunFor(0.2f);
    vl::LogCapture log;
    service->LogEvent("", {"k", "v"});
    EXPECT_THAT(EventTexts("analytics"), IsEmpty());
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "without a name"));
}

}  // namespace
}  // namespace services_test
