// The ad service's gates before the SDK has initialised, the consent it passes on, the check of the SDK
// configuration record and the unit lists read from remote configuration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Consent.h"
#include "game/services/ads/InterstitialAdManager.h"
#include "game/services/ads/SDKConfigCheck.h"
#include "tests/game/services/AdsTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempAssets.h"

namespace services_test {
namespace {

using MainGame::Services::AdsService::CheckSDKConfigSetting;
using MainGame::Services::AdsService::SDKConfigSetting;
using MainGame::Services::AdsService::Manager::InterstitialAdManager;
using RewardedState = MainGame::Services::Interfaces::IAdService::RewardedState;
using ::testing::IsEmpty;

using AdServiceGates = AdsTest;

// Both shows are asked after Start but before InitAdService. The interstitial's completion and the
// reward's NotAvailable answer must arrive before the call returns, so a caller waiting on either
// is not left hanging.
TEST_F(AdServiceGates, BeforeInitialisationTheShowsAnswerInsideTheCallAndSendNothing) {
    Start();
    // Start runs the analytics and attribution services for a second, so the event record is
    // emptied here and the IsEmpty check below covers only what the two shows cause.
    vl::Sdk::ClearEvents();
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1) << "the completion runs inside the call";
    std::vector<RewardedState> answers;
    ads->ShowReward("SkipGame", [&](RewardedState s) { answers.push_back(s); });
    EXPECT_EQ(answers, std::vector<RewardedState>{RewardedState::NotAvailable});
    // Running on for half a second would expose a late event or a second call of either
    // completion; both counts must still be 1 afterwards.
    RunFor(0.5f);
    EXPECT_THAT(EventNames(), IsEmpty());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(answers.size(), 1u);
}

// Each LoadInters call made before the SDK is ready keeps its own wait, and the two are not
// merged: the call count goes from 0 to 2 in one frame. The frame in which IsFinishInitialized
// turns true still sends nothing; the loads go out in the next one.
TEST_F(AdServiceGates, TwoEarlyLoadsBothRunInTheFirstFrameAfterTheSdkIsReady) {
    Start();
    ads->LoadInters();
    ads->LoadInters();
    ads->DisplayBanner();  // not deferred: nothing now, nothing later
    ads->InitAdService();
    // The count is tested before each frame, so the frame that makes the service ready leaves the
    // loop untested and is covered by the check right after it.
    while (!ads->IsFinishInitialized()) {
        ASSERT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 0)
            << "no load before the SDK is ready";
        Frame();
    }
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 0);
    Frame();
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 2) << "both waits end in the same frame";
    // Two more seconds let the loads finish and show that neither wait fires again, since the
    // count stays at 2.
    RunFor(2.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 2);
    EXPECT_TRUE(ads->IsAvailableInterResume()) << "the first unit loaded";
}

// LoadReward is asked before InitAdService and must survive until the SDK is ready. Exactly one
// load call goes out, and a rewarded ad is then available.
TEST_F(AdServiceGates, AWaitingLoadOutlivesTheSceneItWasAskedIn) {
    Start();
    ads->LoadReward();
    vl::GameObject::Create("SceneObject");
    ads->InitAdService();
    RunFor(1.5f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadRewardedAd"), 1);
    EXPECT_TRUE(ads->IsAvailableRewarded());
}

// The consent step as the boot runs it, then the SDK's start.
struct ConsentCase {
    const char* name;
    const char* scenario;  // "" for the bundled one (no form)
    // What HasUserConsent must report once InitAdService has returned.
    bool consent;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class AdServiceConsent : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

// The scenario is loaded first, so it is in place before any service starts. The form request sits
// inside the completion of Update, so the form step cannot begin until the consent information has
// been updated.
TEST_P(AdServiceConsent, InitPassesTheConsentStepsAnswer) {
    if (*GetParam().scenario) Scenario(GetParam().scenario);
    Start();
    bool ended = false;
    vl::Sdk::Consent().Update({}, [&](const vl::FormError*) {
        vl::Sdk::Consent().LoadAndShowConsentFormIfRequired([&](const vl::FormError*) { ended = true; });
    });
    // The limit of 5 seconds is at most 300 frames. The assertion stops the test if the form step
    // has not ended, so InitAdService is not reached without a consent answer.
    ASSERT_TRUE(RunUntil([&] { return ended; }, 5.f));
    ads->InitAdService();
    // Read before any frame runs, so the consent must be handed to the SDK inside InitAdService
    // itself and not when initialisation completes.
    EXPECT_EQ(vl::Sdk::Ads().HasUserConsent(), GetParam().consent);
    EXPECT_FALSE(vl::Sdk::Ads().IsDoNotSell());
    RunFor(0.5f);
    EXPECT_TRUE(ads->IsFinishInitialized());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdServiceConsent,
                         ::testing::Values(ConsentCase{"no form needed", "", true},
                                           ConsentCase{"declined on the form", "consent_declined.json",
                                                       false}),
                         vl::test::CaseName{});

// The record's shape: each bad field named, never its value.
struct RecordCase {
    const char* name;
    // Applied to a fresh Bundled() record. The lambdas in the table capture nothing, which is what
    // lets them convert to this plain function pointer.
    void (*change)(SDKConfigSetting&);
    const char* problem;  // "" for none
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// A record the check accepts as it stands, so the one field a case changes is the sole reason for
// a problem. The banner and MREC fields hold 16 hexadecimal digits; the app open, collapsible and
// second-network MREC fields hold the prefixed form with 16 digits, a slash and 10 digits.
SDKConfigSetting Bundled() {
    SDKConfigSetting s;
    s.AttributionKey = "{ATTRIBUTION_KEY}";
    s.AppOpenAdUnitId = "sn-app-pub-4417209365182730/5820193746";
    s.BannerAdUnitId = "7b9d1e3f5a6c8d04";
    s.MRecAdUnitId = "8c0e2f4a6b7d9e15";
    s.CollapsibleBannerAdUnitId = "sn-app-pub-4417209365182730/6931204857";
    s.MRecSecondNetworkAdUnitId = "sn-app-pub-4417209365182730/7042315968";
    return s;
}

class SDKConfigCheck : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SDKConfigCheck, NamesTheFieldAndNeverItsValue) {
    SDKConfigSetting s = Bundled();
    GetParam().change(s);
    const std::vector<std::string> problems = CheckSDKConfigSetting(s);
    if (!*GetParam().problem) {
        EXPECT_THAT(problems, IsEmpty());
        return;
    }
    // An assertion rather than an expectation, because the lines below index problems[0]. It also
    // requires that one bad field gives one problem and not several.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // rfind with position 0 can match only at the very start, so this tests that the problem
    // begins with the expected text and allows more to follow.
    EXPECT_EQ(problems[0].rfind(GetParam().problem, 0), 0u) << problems[0];
    // Both keys in the table begin with these three characters, but the accepted one has already
    // returned above. The check therefore bites on the case "a key of another form", whose message
    // must not quote the key.
    EXPECT_EQ(problems[0].find("Zq9"), std::string::npos) << "the key never shows";
}

// Each bad value breaks one rule and keeps the rest. The banner id ending in "zz" still has 16
// characters, so only its letters are wrong, and the repeated unit is well formed in both fields,
// so only the equality is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SDKConfigCheck,
    ::testing::Values(
        RecordCase{"bundled", [](SDKConfigSetting&) {}, ""},
        RecordCase{"a real key", [](SDKConfigSetting& s) { s.AttributionKey = "Zq9aB3cD4eF5gH6iJ7kL8m"; },
                   ""},
        RecordCase{"a key of another form", [](SDKConfigSetting& s) { s.AttributionKey = "Zq9-short"; },
                   "AttributionKey is not 22 letters and digits"},
        RecordCase{"banner not hexadecimal",
                   [](SDKConfigSetting& s) { s.BannerAdUnitId = "7b9d1e3f5a6c8dzz"; },
                   "BannerAdUnitId is not a mediation unit id"},
        RecordCase{"another network's prefix",
                   [](SDKConfigSetting& s) { s.AppOpenAdUnitId = "ca-app-pub-4417209365182730/5820193746"; },
                   "AppOpenAdUnitId is not a second-network unit id"},
        RecordCase{
            "unit number too short",
            [](SDKConfigSetting& s) { s.CollapsibleBannerAdUnitId = "sn-app-pub-4417209365182730/693"; },
            "CollapsibleBannerAdUnitId is not a second-network unit id"},
        RecordCase{"one unit in two fields",
                   [](SDKConfigSetting& s) { s.MRecSecondNetworkAdUnitId = s.CollapsibleBannerAdUnitId; },
                   "CollapsibleBannerAdUnitId and MRecSecondNetworkAdUnitId hold the same unit"}),
    vl::test::CaseName{});

TEST_F(AdsTest, TheBundledRecordLoadsWithoutAWarningAndAMissingOneIsAnError) {
    {
        vl::LogCapture log;
        Start();
        EXPECT_TRUE(ads->sdkConfigSetting);
        EXPECT_FALSE(log.Contains(vl::LogLevel::Warning, "AdService")) << "the bundled record is well formed";
    }
    // The first half has already loaded the record, so the cache is cleared as well as the asset
    // folder replaced; a cached copy could otherwise satisfy the second load. The reset also ends
    // the objects of the first half, hence the new service below.
    vl::Engine::Reset();
    vl::test::TempAssets empty("vl-ads-norecord");
    vl::Resources::ClearCache();
    vl::LogCapture log;
    AdService* lone = vl::GameObject::Create("AdService")->AddComponent<AdService>();
    // No frame has run since AddComponent, so the record is looked up, and its absence logged,
    // while the component is being added.
    EXPECT_FALSE(lone->sdkConfigSetting);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "AdService: no record \"SDKConfigSetting\""));
}

// A unit list that is not a JSON array of strings loads nothing and says which key.
class AdUnitList : public AdsTest, public ::testing::WithParamInterface<const char*> {};

// The server value must be written before StartAndInit, because the fetch that activates it
// happens during Start. The parameter carries its own quotes: the third case becomes a JSON string
// whose text is an array holding an id and the number 7.
TEST_P(AdUnitList, ThatIsNotAnArrayOfStringsIsEmptyWithOneError) {
    Remote(std::string("{\"list_interstitial_id\": ") + GetParam() + "}");
    StartAndInit();
    vl::LogCapture log;
    // The log capture opens just before this call, so the single error counted below comes from
    // reading the list here.
    InterstitialAdManager& inters = InterstitialAdManager::Instance();
    EXPECT_THAT(inters.AdUnitIds, IsEmpty());
    EXPECT_EQ(log.Count("list_interstitial_id"), 1);
    int done = 0;
    // With no units to show, the completion still runs inside the call, and the event gives
    // NoFills as the reason.
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Analytics("inters_not_ready"), "inters_not_ready source=\"GameWin\" reason=\"NoFills\"");
    RunFor(1.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdUnitList,
                         ::testing::Values("\"not json\"", "\"{\\\"a\\\": 1}\"",
                                           "\"[\\\"3d5f7a9b1c2e4f60\\\", 7]\""),
                         vl::test::CaseNameBy([](const char* text) {
                             // The case name comes from a mark in the text: a brace gives
                             // an_object, otherwise a 7 gives a_number_in_it, and "not json" has
                             // neither.
                             return std::string(text).find('{') != std::string::npos   ? "an_object"
                                    : std::string(text).find('7') != std::string::npos ? "a_number_in_it"
                                                                                       : "not_JSON";
                         }));

}  // namespace
}  // namespace services_test
