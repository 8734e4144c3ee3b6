// The scenario file: round trip, overlay on the current scenario, errors, and the bundled defaults.
#include <gmock/gmock.h>

#include <ostream>

#include "SdkTestSupport.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Connectivity.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/RemoteConfig.h"
#include "tests/support/CaseName.h"

namespace vl::testing {
namespace {

using ::testing::HasSubstr;

// A scenario that differs from the built-in one in every section.
SdkScenario RichScenario() {
    // Each value set below has to differ from a default-constructed SdkScenario. The round-trip
    // test parses over SdkScenario{}, so a field that equalled its default would come back right
    // even if the writer or the parser dropped it. A new scenario field needs a non-default value
    // here to be covered.
    SdkScenario s;
    s.ads.initLatency = 0.7;
    // kSdkNever is an answer that does not come. The parser takes "never" beside a number of
    // seconds from 0 to 1e9, so the fields set to it exercise that second spelling.
    s.ads.secondInitLatency = kSdkNever;
    s.ads.appOpenExpirySeconds = 60;
    s.ads.Defaults(AdFormat::Banner).load.latency = 2.5;
    s.ads.Defaults(AdFormat::AppOpen).load.errorCode = SecondNetworkError::kNoFill;
    // The reference is finished with before the next DeclareUnit call, so nothing here depends on
    // whether adding a unit moves the earlier ones.
    AdUnitScript& inter = s.DeclareUnit("3d5f7a9b1c2e4f60", AdFormat::Interstitial);
    AdLoadOutcome fail;
    fail.fill = false;
    fail.errorCode = static_cast<int>(AdErrorCode::NetworkTimeout);
    fail.errorMessage = "Timed out";
    fail.latency = kSdkNever;
    AdLoadOutcome fill;
    fill.network = "Northfield";
    fill.revenue = 0.0125;
    fill.label = "INTER_VIDEO";
    fill.clickAfter = 1.25;
    // A failure followed by a fill, with different fields set in the two, so swapped entries or a
    // field written to the wrong entry would break the equality check.
    inter.loads = {fail, fill};
    AdShowScript show;
    show.duration = kSdkNever;
    show.clickAt = 0.5;
    inter.shows = {show};
    AdUnitScript& reward = s.DeclareUnit("5f7b9c1d3e4a6b82", AdFormat::Rewarded);
    AdShowScript late;
    late.reward = RewardTiming::AfterClose;
    late.rewardOffset = 0.3;
    late.rewardLabel = "gems";
    late.rewardAmount = 5;
    AdShowScript broken;
    broken.result = ShowResult::Failed;
    broken.errorCode = static_cast<int>(AdErrorCode::AdDisplayFailed);
    reward.shows = {late, broken};
    // How errorCode is read depends on the unit's SDK: the units above take AdErrorCode numbers,
    // while this one takes SecondNetworkError numbers. Having both kinds of unit covers both sets
    // of codes.
    AdUnitScript& open = s.DeclareUnit("sn-app/1", AdFormat::AppOpen, AdNetworkSdk::SecondNetwork);
    AdLoadOutcome openFail;
    openFail.fill = false;
    openFail.errorCode = SecondNetworkError::kNetworkError;
    open.loads = {openFail};
    s.DeclareUnit("sn-app/2", AdFormat::Banner, AdNetworkSdk::SecondNetwork);
    // Filled by position, as are the remote config, notification, update and review sections. The
    // values follow the order in which the members are declared, so reordering members of
    // compatible types would move values to other fields without a compile error.
    s.consent = {0.4, 7, "no luck", true, kSdkNever, ConsentChoice::Decline, 2, "form broke"};
    s.remoteConfig = {0.1, DependencyStatus::UnavailableUpdateRequired, 0.2, false, "server down", kSdkNever};
    s.attribution.startLatency = 1.5;
    s.notifications = {PermissionStatus::Denied, kSdkNever};
    s.update = {UpdateAvailability::UpdateAvailable,
                4,
                12,
                0.6,
                AppUpdateErrorCode::ErrorInternalError,
                UpdateOutcome::Canceled,
                3.0};
    s.review = {0.5, ReviewErrorCode::ErrorApiNotAvailable, kSdkNever, ReviewErrorCode::ErrorInternalError};
    s.device.reachability = Reachability::ReachableViaCarrierDataNetwork;
    // Times must ascend, here 5.0 then 9.5, because the parser rejects a change that lies earlier
    // than the one before it.
    s.device.changes = {{5.0, Reachability::NotReachable}, {9.5, Reachability::ReachableViaLocalAreaNetwork}};
    s.device.screenWidth = 720;
    s.device.screenHeight = 1600;
    s.device.dpi = 320.f;
    s.device.applicationIdentifier = "com.example.sim";
    s.device.storeReturnAfter = kSdkNever;
    return s;
}

class ScenarioFileTest : public SdkFileTest {
protected:
    // Parses `text` over the built-in scenario; returns the error, empty on success.
    static std::string ParseError(const std::string& text) {
        // The parsed scenario is thrown away, since callers look at the message alone. "case.json"
        // is just the name the parser puts in front of its messages; no file of that name is read.
        SdkScenario out;
        std::string error;
        ParseSdkScenario(text, "case.json", SdkScenario{}, out, error);
        return error;
    }
};

TEST_F(ScenarioFileTest, EveryFieldSurvivesARoundTrip) {
    const SdkScenario rich = RichScenario();
    SdkScenario back;
    std::string error;
    ASSERT_TRUE(ParseSdkScenario(SdkScenarioToJson(rich), "round.json", SdkScenario{}, back, error)) << error;
    EXPECT_TRUE(back == rich);
    // Comparing the text as well catches a field that is written to the file but left out of
    // operator==, which the check above would miss.
    EXPECT_EQ(SdkScenarioToJson(back), SdkScenarioToJson(rich));

    // Through the runner's files too.
    Sdk::ApplyScenario(rich);
    // Writing an empty file first yields a path unique to this process and registers it for
    // removal in TearDown; SaveSdkScenario then replaces the contents.
    const std::string path = WriteFile("saved.json", "");
    ASSERT_TRUE(SaveSdkScenario(path, error)) << error;
    // Loading overlays the file on the current scenario. Without this reset the rich scenario
    // would still be in place, and the final comparison would pass even if the load read nothing.
    Sdk::Reset();
    ASSERT_TRUE(LoadSdkScenario(path, error)) << error;
    EXPECT_TRUE(Sdk::Script() == rich);
}

TEST_F(ScenarioFileTest, AFileSaysOnlyWhatDiffersFromTheCurrentScenario) {
    // Declared beforehand so that the file can name "inter-a" without a format. "banner-b" is new
    // to the scenario, so its entry has to give one; an undeclared unit without a format is an
    // error.
    Sdk::Script().DeclareUnit("inter-a", AdFormat::Interstitial);
    Sdk::Script().consent.formRequired = true;
    const std::string path = WriteFile("overlay.json", R"({
        "ads": {"units": {"inter-a": {"loads": [{"fill": false, "error": "NoFill", "latency": 0.2}]},
                          "banner-b": {"format": "banner"}}},
        "device": {"reachability": "NotReachable"}
    })");
    std::string error;
    ASSERT_TRUE(LoadSdkScenario(path, error)) << error;
    SdkScenario& s = Sdk::Script();
    ASSERT_NE(s.Unit("inter-a"), nullptr);
    EXPECT_EQ(s.Unit("inter-a")->format, AdFormat::Interstitial);
    ASSERT_EQ(s.Unit("inter-a")->loads.size(), 1u);
    EXPECT_FALSE(s.Unit("inter-a")->loads[0].fill);
    EXPECT_EQ(s.Unit("inter-a")->loads[0].network, "Brightwave") << "fields left out keep their defaults";
    ASSERT_NE(s.Unit("banner-b"), nullptr);
    EXPECT_EQ(s.Unit("banner-b")->sdk, AdNetworkSdk::Mediation);
    EXPECT_TRUE(s.consent.formRequired) << "sections the file leaves out are kept";
    // Asked through the connectivity service rather than the script, so this covers the loaded
    // value taking effect for callers.
    EXPECT_FALSE(Sdk::Connectivity().IsReachable());
}

TEST_F(ScenarioFileTest, MalformedJsonNamesFileLineAndColumn) {
    const std::string path =
        WriteFile("broken.json", "{\n  \"ads\": {\n    \"initLatency\": 0.2,,\n  }\n}\n");
    std::string error;
    EXPECT_FALSE(LoadSdkScenario(path, error));
    EXPECT_THAT(error, HasSubstr(path + ":3:24: malformed JSON"));
    EXPECT_FALSE(LoadSdkScenario(WriteFile("truncated.json", "{\"ads\": {"), error));
    EXPECT_THAT(error, HasSubstr("truncated.json:1:"));
    // A file that cannot be opened has no position to report, so the message goes straight from
    // the path to the reason.
    EXPECT_FALSE(LoadSdkScenario("/no/such/scenario.json", error));
    EXPECT_THAT(error, HasSubstr("/no/such/scenario.json: cannot be read"));
}

// One rejected input. `error` is a part of the expected message, not the whole of it, so a case
// can pin just the location or just the reason. The pointers refer to string literals, which live
// as long as the program.
struct BadScenario {
    const char* name;
    const char* json;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadScenario. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadScenario& c, std::ostream* os) {
    *os << c.name << ": " << c.json << " (error holds \"" << c.error << "\")";
}
// Takes ParseError from the file fixture and GetParam from WithParamInterface. TestWithParam would
// not do here, because it brings in a second ::testing::Test base.
class BadScenarioFile : public ScenarioFileTest, public ::testing::WithParamInterface<BadScenario> {};

TEST_P(BadScenarioFile, IsAnErrorNamingWhatAndWhere) {
    EXPECT_THAT(ParseError(GetParam().json), HasSubstr(GetParam().error)) << GetParam().name;
}

// Locations are slash-separated paths into the JSON with array indices from 0: of the changes at 5
// and 2, the second is blamed, as /device/changes/1/at. The "past float" inputs are valid doubles
// that a float cannot hold, 1e39 being just above its maximum of about 3.4e38. The last argument
// supplies the name suffix of each case, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenarioFile,
    ::testing::Values(
        BadScenario{"unknown ad unit", R"({"ads": {"units": {"typo-unit": {"loads": []}}}})",
                    "case.json: /ads/units/typo-unit: unknown ad unit \"typo-unit\""},
        BadScenario{"unknown field", R"({"consent": {"formRequierd": true}})",
                    "case.json: /consent/formRequierd: unknown key \"formRequierd\" of the consent section"},
        BadScenario{"unknown section", R"({"adds": {}})",
                    "case.json: /adds: unknown key \"adds\" of an SDK scenario"},
        BadScenario{"wrong type", R"({"device": {"screenWidth": "wide"}})",
                    "/device/screenWidth: expected a whole number from 1 to 100000, got the string \"wide\""},
        BadScenario{
            "negative latency", R"({"ads": {"initLatency": -1}})",
            "/ads/initLatency: expected seconds (a number from 0 to 1e9) or \"never\", got the number -1"},
        BadScenario{
            "latency past float", R"({"consent": {"formLatency": 1e300}})",
            "/consent/formLatency: expected seconds (a number from 0 to 1e9) or \"never\", got the number "
            "1e+300"},
        BadScenario{
            "click past float", R"({"ads": {"defaults": {"banner": {"load": {"clickAfter": 1e39}}}}})",
            "/ads/defaults/banner/load/clickAfter: expected seconds (a number from 0 to 1e9) or null"},
        BadScenario{"reachability change past float",
                    R"({"device": {"changes": [{"at": 1e300, "reachability": "NotReachable"}]}})",
                    "/device/changes/0/at: expected a number from 0 to 1e+09, got the number 1e+300"},
        BadScenario{"unknown format", R"({"ads": {"units": {"u": {"format": "video"}}}})",
                    "/ads/units/u/format: unknown value \"video\""},
        BadScenario{"rewarded on the second network",
                    R"({"ads": {"units": {"u": {"format": "rewarded", "sdk": "second_network"}}}})",
                    "rewarded units belong to the mediation SDK"},
        BadScenario{
            "unknown error name",
            R"({"ads": {"units": {"u": {"format": "banner", "loads": [{"fill": false, "error": "Oops"}]}}}})",
            "/ads/units/u/loads/0/error: unknown error code \"Oops\""},
        BadScenario{
            "mediation code out of range",
            R"({"ads": {"units": {"u": {"format": "banner", "loads": [{"fill": false, "error": 77}]}}}})",
            "/ads/units/u/loads/0/error: not an error code of the mediation SDK"},
        BadScenario{"permission that is no answer", R"({"notifications": {"permission": "RequestPending"}})",
                    "/notifications/permission: expected the player's answer"},
        BadScenario{
            "changes out of order",
            R"({"device": {"changes": [{"at": 5, "reachability": "NotReachable"}, {"at": 2, "reachability": "NotReachable"}]}})",
            "/device/changes/1/at: changes must be in time order"},
        BadScenario{"top level not an object", "[1, 2]",
                    "case.json: expected an SDK scenario (an object), got an array of 2 values"}),
    vl::test::CaseName{});

TEST_F(ScenarioFileTest, ABadFileChangesNothing) {
    Sdk::Script().DeclareUnit("kept", AdFormat::Banner);
    // A copy, because Script() gives access to the live scenario, and a reference would compare
    // that with itself.
    const SdkScenario before = Sdk::Script();
    std::string error;
    // The consent part is valid and the ads part is not, since "nope" is undeclared and has no
    // format. A loader that applied sections as it went could leave formRequired set, and the
    // comparison would then fail.
    EXPECT_FALSE(LoadSdkScenario(
        WriteFile("half.json", R"({"consent": {"formRequired": true}, "ads": {"units": {"nope": {}}}})"),
        error));
    EXPECT_TRUE(Sdk::Script() == before);
}

TEST_F(ScenarioFileTest, TheBundledDefaultsFillAdsNeedNoFormFetchAndAreOnline) {
    std::string error;
    ASSERT_TRUE(LoadSdkDefaults(VAULTLINE_ASSETS_DIR, error)) << error;

    bool formDone = false;
    // The form is requested from inside the update's callback, so formDone turns true only after
    // both steps have answered. A null error means success, and the flag tells a successful answer
    // from one that did not come.
    Sdk::Consent().Update({}, [&](const FormError* e) {
        EXPECT_EQ(e, nullptr);
        Sdk::Consent().LoadAndShowConsentFormIfRequired([&](const FormError* f) {
            EXPECT_EQ(f, nullptr);
            formDone = true;
        });
    });
    Run(1.0);
    EXPECT_TRUE(formDone);
    EXPECT_TRUE(Sdk::Consent().CanRequestAds());
    EXPECT_TRUE(Sdk::Connectivity().IsReachable());

    // The default list is empty, so the two unit ids expected further down can only have come from
    // the fetch and not from this fallback.
    Sdk::RemoteConfig().SetDefaults({{"list_interstitial_id", "[]"}, {"ads_interval", 30}}, {});
    bool fetched = false;
    Sdk::RemoteConfig().FetchAndActivate([&](const FetchResult& r) { fetched = r.success; });
    Sdk::Ads().InitializeSdk();
    Run(1.0);
    ASSERT_TRUE(fetched);
    const std::string units = Sdk::RemoteConfig().GetValue("list_interstitial_id").StringValue();
    EXPECT_EQ(units, R"(["3d5f7a9b1c2e4f60","4e6a8b0c2d3f5a71"])");

    int loaded = 0;
    Connection c = Sdk::Ads().Interstitial.OnAdLoadedEvent.Subscribe(
        [&](const std::string&, const AdInfo&) { ++loaded; });
    // This is the first id of the list fetched above, which ties the bundled remote config to a
    // unit the bundled ad script can fill.
    Sdk::Ads().LoadInterstitial("3d5f7a9b1c2e4f60");
    Run(2.0);
    EXPECT_EQ(loaded, 1);
}

}  // namespace
}  // namespace vl::testing
