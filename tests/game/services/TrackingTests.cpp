// The ad and game trackers: every slot into an event file, compared line by line with the expected
// events; the attribution wrapper's gate; the naming rules of the game events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/sdk/Attribution.h"
#include "game/services/tracking/AdTrackingService.h"
#include "game/services/tracking/GameTrackingService.h"
#include "tests/game/services/EventFile.h"
#include "tests/game/services/EventText.h"
#include "tests/game/services/ServicesTest.h"
#include "tests/support/CaseName.h"

namespace services_test {
namespace {

using MainGame::Services::Interfaces::AnalyticsParams;
using MainGame::Services::Interfaces::IAdTrackingService;
using MainGame::Services::Interfaces::IGameTrackingService;
using MainGame::Services::Interfaces::IMMPService;
using MainGame::Services::MMP::AdsFormat;
using MainGame::Services::MMP::AdsMediation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reason = IAdTrackingService::AdsFailReason;

// Tests call the trackers through their ports and read back what reached the analytics and
// attribution sides. StartBoth is needed where the real services take part; tests that look at
// paid revenue skip it and put a RevenueProbe in place of the attribution service. One long test
// compares a whole event file, while the parameterised ones pin single names and formats. Events
// are cleared after the start, so the expected lists hold only what the tested calls sent.
class Tracking : public ServicesTest {
protected:
    void StartBoth() {
        StartAnalytics();
        StartMMP();
        // A full second is needed because attribution starts more slowly than analytics: after 0.2
        // s it is still not initialised, as a later test asserts. Events sent to it before that
        // are dropped.
        RunFor(1.f);
        ASSERT_TRUE(vl::Sdk::Attribution().IsInitialized());
        vl::Sdk::ClearEvents();
    }
    // The probe tests use this without starting either service, so the port's instance must exist
    // independently of StartBoth.
    static IAdTrackingService& Ads() { return *IAdTrackingService::Instance; }
    static IGameTrackingService& Game() { return *IGameTrackingService::Instance; }
};

vl::ResponseInfo Adapter(const std::string& source, const std::string& id) {
    vl::ResponseInfo info;
    info.loadedAdapterResponseInfo.adSourceName = source;
    info.loadedAdapterResponseInfo.adSourceId = id;
    return info;
}

// Carries no currency, so the "USD" the label tests expect is supplied by the tracker. The fixed
// unit identifier is the one those tests expect back as the unit.
vl::AdInfo MediationInfo(const std::string& format, const std::string& network, double revenue) {
    vl::AdInfo info;
    info.adUnitIdentifier = "3d5f7a9b1c2e4f60";
    info.adFormat = format;
    info.networkName = network;
    info.revenue = revenue;
    return info;
}

TEST_F(Tracking, EverySlotSendsItsEventsInOrder) {
    StartBoth();
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vl-tracking-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    std::string error;
    // The log is opened only after StartBoth, so events of the start stay out of the file.
    ASSERT_TRUE(vl::OpenEventLog(path, error)) << error;

    // The calls below follow the order of the expected file. Adding, removing or moving one means
    // changing that file at the same place, since the comparison goes by line position.
    IAdTrackingService& ads = Ads();
    ads.BannerShow("Brightwave");
    ads.BannerClick("Brightwave");
    ads.BannerLoadFail("NoFill");
    ads.InterCallShow("GameWin");
    ads.InterReady("Brightwave");
    ads.InterCanShow("GameWin");
    ads.InterNotReady("GameWin", Reason::LowFPS);
    ads.InterLoadFailed("NoFill", "No fill");
    ads.InterShowFail("GameWin", "Brightwave", "AdDisplayFailed");
    ads.InterShow("GameWin", "Brightwave");
    ads.InterClose("GameWin", "Brightwave");
    ads.InterClick("GameWin", "Brightwave");
    ads.CountInterShow(5);
    ads.RewardReady("Northfield");
    ads.RewardedLoadFailed("NetworkError", "Network error");
    ads.RewardClickToShow("SkipCheckpoint");
    ads.RewardNotReady("SkipCheckpoint", Reason::NoInternet);
    ads.RewardShow("SkipCheckpoint", "Northfield");
    ads.RewardShowFail("SkipCheckpoint", "AdDisplayFailed", "Northfield");
    ads.RewardClick("SkipCheckpoint", "Northfield");
    ads.RewardComplete("SkipCheckpoint", "Northfield");
    ads.RewardSkip("SkipCheckpoint");
    ads.MRecShow("Northfield");
    ads.MRecClick("Northfield");
    ads.MRecLoadFail("NoFill");
    // The amount is in micros, millionths of the currency unit: 1500 stands for 0.0015 USD.
    ads.MRecAdPaidEvent(vl::AdValue{1500, "USD", vl::AdValue::Precision::Precise},
                        Adapter("Lanternfish", "lf-1"));
    ads.OpenAdPaidEvent(vl::AdValue{4000, "", vl::AdValue::Precision::Precise},
                        Adapter("Lanternfish", "lf-2"));
    ads.CollapsibleBannerAdPaidEvent(vl::AdValue{250, "EUR", vl::AdValue::Precision::Estimated},
                                     Adapter("Lanternfish", "lf-3"));
    ads.ImmersiveAdPaidEvent(vl::AdValue{2000000, "USD", vl::AdValue::Precision::Precise}, "Lanternfish",
                             "im-1");
    // The mediation's revenue is already in whole currency units, unlike the micros of the paid
    // events above.
    ads.AdRevenuePaidEvent(MediationInfo("MREC", "Northfield", 0.0008));
    ads.AdRevenuePaidEvent(MediationInfo("REWARDED", "Northfield", 0.012));
    ads.BannerShow("");  // a network without a name: only its pair goes

    IGameTrackingService& game = Game();
    game.LoadingStart();
    game.LoadingEnd(3.5f);
    game.LobbyStart();
    game.SelectMapEnter();
    game.NewMapEnter(2);
    game.GateMapEnter(3);
    game.LoadMapEnter(4);
    game.SelectMapClose();
    game.NoInternet();
    game.HaveInternet();
    game.SelectLevelMapIndex(5);
    game.ShopEnter();
    game.ShopClose();
    game.BuyItem("skin_7");
    game.SpinEnter();
    game.CloseSpin();
    game.DailyRewardEnter();
    game.DailyRewardClose();
    game.EnterRank();
    game.CloseRank();
    game.WorldCheckPoint(2, 5);
    game.WorldCompleted(12);
    game.DeadPoint(12, -3, 1, 4);
    game.InGameEnter(4);
    game.InCheckpointEnter(3, 2);
    game.StartLevel(6);
    game.WinLevel(6);
    game.RetryLevel(1, 3);
    game.SkipLevel(3, 7);
    game.LoseLevel(2);
    game.ActionRewardpack("InGame", "claim");
    game.CheckPointReward("close", "Pet");
    // The log is closed before the file is read, so that the comparison sees the finished file.
    vl::CloseEventLog();

    // Both sides go through the same normalising reader, and the file is deleted once its lines
    // are in memory, so a mismatch leaves nothing behind.
    const std::vector<std::string> got = ReadNormalised(path);
    std::remove(path.c_str());
    const std::vector<std::string> want =
        ReadNormalised(VAULTLINE_SERVICES_TEST_DATA "/tracking.expected.jsonl");
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        EXPECT_EQ(i < got.size() ? got[i] : "(nothing)", i < want.size() ? want[i] : "(nothing)")
            << "event line " << i + 1;
    }
}

// ---- attribution

TEST_F(Tracking, AttributionBeforeTheSdkStartedIsDroppedQuietly) {
    StartAnalytics();
    StartMMP();
    RunFor(0.2f);  // analytics usable, attribution still starting
    ASSERT_FALSE(vl::Sdk::Attribution().IsInitialized());
    // Capturing starts after the services do, so the check on the log covers just the three calls
    // that follow.
    vl::LogCapture log;
    Ads().InterShow("GameWin", "Brightwave");
    Ads().AdRevenuePaidEvent(MediationInfo("INTER", "Brightwave", 0.006));
    // This checkpoint normally sends an attribution event as well, completed_level_001, so its
    // absence below shows the gate at work.
    Game().WorldCheckPoint(1, 0);
    EXPECT_THAT(EventTexts("attribution"), IsEmpty());
    // Analytics has no part in the gate: the three calls still leave three events there.
    EXPECT_EQ(EventTexts("analytics").size(), 3u);
    EXPECT_FALSE(log.Contains("Attribution SDK"));
    // Checks the SDK calls as well as the events: the wrapper must stop before SendEvent and not
    // rely on the SDK to discard the event.
    EXPECT_EQ(vl::Sdk::CountCalls("attribution", "SendEvent"), 0);
}

TEST_F(Tracking, TheKeyComesFromTheRecordAndIsNeverLogged) {
    // The capture has to exist before the service starts, because the start is when the key is
    // used.
    vl::LogCapture log;
    StartMMP();
    RunFor(1.f);
    EXPECT_TRUE(vl::Sdk::Attribution().IsInitialized());
    // The search needs the resolved key, the text that would appear if the start had printed it.
    // Both the engine log and the details of the recorded SDK calls are searched.
    const std::string key = vl::ResolveAttributionKey("{ATTRIBUTION_KEY}");
    for (const auto& line : log.lines()) EXPECT_EQ(line.message.find(key), std::string::npos) << line.message;
    for (const vl::SdkCall& call : vl::Sdk::Calls()) EXPECT_EQ(call.detail.find(key), std::string::npos);
}

TEST_F(Tracking, AttributionPairsAreTextAndANoneValueIsSkipped) {
    StartBoth();
    // The list is read as name and value pairs. 3 becomes "3" and true becomes "True", the pair
    // with the null value is left out, and the last name, "odd", has no value and is dropped too.
    IMMPService::instance->LogEvent("af_custom", {"level", 3, "won", true, "pet", nullptr, "odd"});
    EXPECT_THAT(EventTexts("attribution"), ElementsAre(R"(af_custom level="3" won="True")"));
}

// What the attribution wrapper is handed for a paid impression.
class RevenueProbe final : public vl::Component, public IMMPService {
public:
    using IMMPService::LogEvent;
    // Holds strings of its own because the text arrives as string views, which need not stay valid
    // after the call.
    struct Revenue {
        std::string network;
        AdsMediation mediation;
        double revenue;
        std::string currency;
        AdsFormat format;
        std::string unit;
    };
    std::vector<Revenue> revenues;
    // Does nothing, since only revenue matters here. The using declaration above keeps any other
    // LogEvent overloads of the base visible, which this override would otherwise hide.
    void LogEvent(std::string_view, const AnalyticsParams&) override {}
    void LogAdRevenue(std::string_view network, AdsMediation mediation, double revenue,
                      std::string_view currency, AdsFormat format, std::string_view unit,
                      const std::map<std::string, std::string>&) override {
        revenues.push_back(
            {std::string(network), mediation, revenue, std::string(currency), format, std::string(unit)});
    }
};

struct LabelCase {
    const char* name;
    const char* label;
    AdsFormat format;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name for the
// parameter instead of its raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// Inherits StartBoth but does not call it: the probe is the whole attribution side, so no SDK has
// to start.
class MediationLabel : public Tracking, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MediationLabel, PicksTheAttributionFormat) {
    auto* probe = vl::GameObject::Create("Probe")->AddComponent<RevenueProbe>();
    // The probe must be in place before the tracker is called, as it takes over the port through
    // which the revenue is handed on.
    IMMPService::instance = vl::Ref<IMMPService>(probe);
    Ads().AdRevenuePaidEvent(MediationInfo(GetParam().label, "Northfield", 0.5));
    // Stops the test here if nothing, or more than one record, arrived, so the indexing below
    // stays in range.
    ASSERT_EQ(probe->revenues.size(), 1u);
    EXPECT_EQ(probe->revenues[0].format, GetParam().format);
    EXPECT_EQ(probe->revenues[0].mediation, AdsMediation::Mediation);
    EXPECT_EQ(probe->revenues[0].network, "Northfield");
    EXPECT_EQ(probe->revenues[0].currency, "USD");
    EXPECT_EQ(probe->revenues[0].unit, "3d5f7a9b1c2e4f60");
}

// The target formats here are just Banner, Interstitial and Rewarded, so MREC and APPOPEN are both
// sent as Banner. "Rewarded Interstitial" contains both words and must come out as Interstitial,
// so a plain search for "rewarded" that ran first would break that case.
INSTANTIATE_TEST_SUITE_P(Cases, MediationLabel,
                         ::testing::Values(LabelCase{"mrec_is_banner", "MREC", AdsFormat::Banner},
                                           LabelCase{"banner", "BANNER", AdsFormat::Banner},
                                           LabelCase{"inter", "INTER", AdsFormat::Interstitial},
                                           LabelCase{"rewarded_upper_case", "REWARDED", AdsFormat::Rewarded},
                                           LabelCase{"app_open_is_banner", "APPOPEN", AdsFormat::Banner},
                                           LabelCase{"a_rewarded_interstitial_is_interstitial",
                                                     "Rewarded Interstitial", AdsFormat::Interstitial}),
                         vl::test::CaseName{});

TEST_F(Tracking, SecondNetworkRevenueIsMicrosInTheCurrencyPaid) {
    auto* probe = vl::GameObject::Create("Probe")->AddComponent<RevenueProbe>();
    IMMPService::instance = vl::Ref<IMMPService>(probe);
    // 1500 micros divided by 1,000,000 gives the 0.0015 expected below. The currency stays JPY and
    // is not replaced by the USD used for mediation revenue.
    Ads().OpenAdPaidEvent(vl::AdValue{1500, "JPY", vl::AdValue::Precision::Precise},
                          Adapter("Lanternfish", "lf-9"));
    ASSERT_EQ(probe->revenues.size(), 1u);
    // The network is the fixed name and not the adapter's "Lanternfish"; from the adapter, the
    // source id "lf-9" arrives as the unit.
    EXPECT_EQ(probe->revenues[0].network, "SecondNetwork");
    EXPECT_EQ(probe->revenues[0].mediation, AdsMediation::SecondNetwork);
    EXPECT_DOUBLE_EQ(probe->revenues[0].revenue, 0.0015);
    EXPECT_EQ(probe->revenues[0].currency, "JPY");
    EXPECT_EQ(probe->revenues[0].format, AdsFormat::Banner);
    EXPECT_EQ(probe->revenues[0].unit, "lf-9");
}

// Pins each code by value, so that reordering or extending the enum cannot change the numbers
// unnoticed.
TEST(MediationCode, IsThreeForTheMediationSdkTwoForTheUnusedPlatformOneOtherwise) {
    EXPECT_EQ(MainGame::Services::MMP::MediationCode(AdsMediation::Mediation), 3);
    EXPECT_EQ(MainGame::Services::MMP::MediationCode(AdsMediation::OtherMediation), 2);
    EXPECT_EQ(MainGame::Services::MMP::MediationCode(AdsMediation::SecondNetwork), 1);
}

// ---- game events

struct GameCase {
    const char* name;
    std::function<void(IGameTrackingService&)> call;
    // Expected texts in the order sent. An empty list is a check too: nothing may be sent on that
    // side.
    std::vector<std::string> analytics;
    std::vector<std::string> attribution;
};
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class GameEvents : public Tracking, public ::testing::WithParamInterface<GameCase> {};

// Compares whole lists, so an extra event or a changed order fails just as a wrong name does. No
// frame runs between the call and the checks, so the events must be recorded during the call
// itself.
TEST_P(GameEvents, NameTheirData) {
    StartBoth();
    GetParam().call(Game());
    EXPECT_EQ(EventTexts("analytics"), GetParam().analytics);
    EXPECT_EQ(EventTexts("attribution"), GetParam().attribution);
}

using S = std::vector<std::string>;
// The attribution number counts checkpoints across worlds. World 1 checkpoint 0 is 1, world 2
// checkpoint 5 is 68 (63 + 5) and world 3 checkpoint 2 is 120 (118 + 2). Numbers are padded to
// three digits but not cut: 118 + 900 gives 1018. The analytics name keeps world and checkpoint
// apart and unpadded. DeadPoint puts its last two arguments first, so (12, -3, 1, 4) becomes
// 1_4_12_-3.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEvents,
    ::testing::Values(
        GameCase{"lobby_world_sends_nothing", [](IGameTrackingService& g) { g.InGameEnter(0); }, S{}, S{}},
        GameCase{"start_level_padded", [](IGameTrackingService& g) { g.InGameEnter(4); },
                 S{"start_level_004"}, S{}},
        GameCase{"checkpoint_world_2", [](IGameTrackingService& g) { g.WorldCheckPoint(2, 5); },
                 S{"world_checkpoint_2_5"}, S{"completed_level_068"}},
        GameCase{"checkpoint_world_1", [](IGameTrackingService& g) { g.WorldCheckPoint(1, 0); },
                 S{"world_checkpoint_1_0"}, S{"completed_level_001"}},
        GameCase{"checkpoint_world_3", [](IGameTrackingService& g) { g.WorldCheckPoint(3, 2); },
                 S{"world_checkpoint_3_2"}, S{"completed_level_120"}},
        GameCase{"checkpoint_past_three_digits", [](IGameTrackingService& g) { g.WorldCheckPoint(3, 900); },
                 S{"world_checkpoint_3_900"}, S{"completed_level_1018"}},
        GameCase{"dead_point_world_first", [](IGameTrackingService& g) { g.DeadPoint(12, -3, 1, 4); },
                 S{"dead_point_1_4_12_-3"}, S{}},
        GameCase{"skip", [](IGameTrackingService& g) { g.SkipLevel(3, 7); }, S{"skip_world3_checkpoint7"},
                 S{}},
        GameCase{"balo_is_wing", [](IGameTrackingService& g) { g.CheckPointReward("claim", "Balo"); },
                 S{"reward_claim_checkpoint_Wing"}, S{}},
        GameCase{"pet_stays_pet", [](IGameTrackingService& g) { g.CheckPointReward("claim", "Pet"); },
                 S{"reward_claim_checkpoint_Pet"}, S{}},
        GameCase{"world_completed", [](IGameTrackingService& g) { g.WorldCompleted(12); }, S{"win_level_012"},
                 S{}},
        GameCase{"nameless_item_sends_nothing", [](IGameTrackingService& g) { g.BuyItem(""); }, S{}, S{}}),
    vl::test::CaseName{});

TEST_F(Tracking, SomeEventsAlsoWriteTheirNameToTheEngineLog) {
    StartBoth();
    vl::LogCapture log;
    Game().LobbyStart();
    Game().BuyItem("trail_3");
    // The logged text and the event differ here: the log gets world and checkpoint as
    // start_level_2_5, while analytics gets the running number, 63 + 5 = 68, as start_level_068.
    // StartLevel below uses its number unpadded in both.
    Game().InCheckpointEnter(2, 5);
    Game().StartLevel(9);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "lobby_enter"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "trail_3"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "start_level_2_5"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "start_level_9"));
    EXPECT_THAT(EventTexts("analytics"),
                ElementsAre("lobby_enter", "trail_3", "start_level_068", "start_level_9"));
}

}  // namespace
}  // namespace services_test
