/*
 * Drives the scripted ad mediation service through loads, shows, rewards and banner views, and
 * checks which callbacks arrive, in what order and in which frame. A test queues outcomes on an ad
 * unit, calls the service, and advances time with Run or Step. The fixture subscribes to the
 * events beforehand and records them as short names such as inter.loaded, which the tests compare.
 * A callback never arrives inside the call that caused it, so each check for one needs at least a
 * frame after the call. Frames last 0.1 s, so a gap of 1 s shows up as 10 frames.
 */
#include "engine/sdk/AdMediation.h"

#include <gmock/gmock.h>

#include <ostream>

#include "SdkTestSupport.h"
#include "tests/support/CaseName.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kInter = "inter-1";
constexpr const char* kReward = "reward-1";
constexpr const char* kBanner = "banner-1";
constexpr const char* kMRec = "mrec-1";

class AdMediationTest : public SdkTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before the script is fetched and filled in.
        SdkTest::SetUp();
        SdkScenario& s = Sdk::Script();
        // Sets the waiting time that Initialise and the initialisation test depend on.
        s.ads.initLatency = 0.2;
        s.DeclareUnit(kInter, AdFormat::Interstitial);
        s.DeclareUnit(kReward, AdFormat::Rewarded);
        s.DeclareUnit(kBanner, AdFormat::Banner);
        s.DeclareUnit(kMRec, AdFormat::MRec);
        // Subscribed before a test makes any call, so even failures reported before initialisation
        // are recorded.
        Watch(ads().Interstitial, "inter");
        Watch(ads().Rewarded, "reward");
        Watch(ads().Banner, "banner");
        Watch(ads().MRec, "mrec");
    }
    static IAdMediation& ads() { return Sdk::Ads(); }

    // Runs 0.3 s, longer than the initialisation latency of 0.2 s. A failed ASSERT returns from
    // this helper only, and the test body would still go on.
    void Initialise() {
        ads().InitializeSdk();
        Run(0.3);
        ASSERT_TRUE(ads().IsInitialized());
    }

    // Records each event as the prefix and a short name, with the error code added for failures,
    // so one list shows the order across formats. The prefix is captured by value because the
    // handlers outlive this call.
    void Watch(FullscreenAdEvents& e, const std::string& p) {
        Keep(e.OnAdLoadedEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".loaded"); }));
        Keep(e.OnAdLoadFailedEvent.Subscribe([this, p](const std::string&, const AdErrorInfo& err) {
            Saw(p + ".loadFailed:" + ToString(err.code));
        }));
        Keep(e.OnAdDisplayedEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".displayed"); }));
        Keep(e.OnAdDisplayFailedEvent.Subscribe(
            [this, p](const std::string&, const AdErrorInfo& err, const AdInfo&) {
                Saw(p + ".displayFailed:" + ToString(err.code));
            }));
        Keep(e.OnAdClickedEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".clicked"); }));
        Keep(e.OnAdHiddenEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".hidden"); }));
        Keep(e.OnAdRevenuePaidEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".revenue"); }));
        Keep(e.OnAdReceivedRewardEvent.Subscribe(
            [this, p](const std::string&, const AdReward&, const AdInfo&) { Saw(p + ".reward"); }));
    }
    // Banner and MRec views have no displayed, hidden or reward events here; for them an
    // impression shows up as revenue.
    void Watch(AdViewEvents& e, const std::string& p) {
        Keep(e.OnAdLoadedEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".loaded"); }));
        Keep(e.OnAdLoadFailedEvent.Subscribe([this, p](const std::string&, const AdErrorInfo& err) {
            Saw(p + ".loadFailed:" + ToString(err.code));
        }));
        Keep(e.OnAdClickedEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".clicked"); }));
        Keep(e.OnAdRevenuePaidEvent.Subscribe(
            [this, p](const std::string&, const AdInfo&) { Saw(p + ".revenue"); }));
    }
    // Holds the connections in the fixture for the length of the test, since the handlers are
    // needed long after Subscribe returns.
    void Keep(Connection c) { connections.push_back(std::move(c)); }
    std::vector<Connection> connections;
};

TEST_F(AdMediationTest, InitialisationAnswersOncePerCallInALaterFrame) {
    int calls = 0;
    Keep(ads().OnSdkInitializedEvent.Subscribe([&](const SdkConfiguration& c) {
        ++calls;
        EXPECT_TRUE(c.hasUserConsent);
    }));
    // Set before initialising, because the handler above expects the configuration it receives to
    // carry the consent.
    ads().SetHasUserConsent(true);
    ads().InitializeSdk();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads().IsInitialized());
    // 0.1 s is short of the 0.2 s latency, and the 0.2 s that follow bring the total to 0.3 s.
    Run(0.1);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    ads().InitializeSdk();  // the connectivity retry initialises again
    Run(1.0);
    EXPECT_EQ(calls, 2);
}

TEST_F(AdMediationTest, InterstitialRunsItsScriptOnceInOrder) {
    Initialise();
    AdLoadOutcome fill;
    fill.latency = 0.5;
    fill.network = "Testnet";
    Sdk::Script().Unit(kInter)->loads.push_back(fill);
    AdShowScript show;
    show.latency = 0.2;
    show.clickAt = 1.0;
    show.duration = 3.0;
    Sdk::Script().Unit(kInter)->shows.push_back(show);

    const int callFrame = Time::frameCount();
    ads().LoadInterstitial(kInter);
    EXPECT_TRUE(seen.empty()) << "nothing may arrive inside the call";
    // The load takes 0.5 s, so it is still pending at 0.4 s and done at 0.6 s.
    Run(0.4);
    EXPECT_FALSE(ads().IsInterstitialReady(kInter));
    Run(0.2);
    ASSERT_THAT(SeenNames(), ElementsAre("inter.loaded"));
    EXPECT_GT(FrameOf("inter.loaded"), callFrame);
    EXPECT_TRUE(ads().IsInterstitialReady(kInter));

    ads().ShowInterstitial(kInter, "GameWin");
    EXPECT_FALSE(ads().IsInterstitialReady(kInter)) << "a show uses the ad up";
    Run(10);
    EXPECT_THAT(SeenNames(), ElementsAre("inter.loaded", "inter.displayed", "inter.revenue", "inter.clicked",
                                         "inter.hidden"));
    // Both times count from the display and not from the call, so the show latency of 0.2 s does
    // not appear in them: 1.0 s is 10 frames and 3.0 s is 30.
    EXPECT_EQ(FrameOf("inter.clicked") - FrameOf("inter.displayed"), 10);
    EXPECT_EQ(FrameOf("inter.hidden") - FrameOf("inter.displayed"), 30);

    const auto adEvents = Sdk::EventsOfKind("ad");
    ASSERT_FALSE(adEvents.empty());
    EXPECT_EQ(adEvents.back().name, "OnAdHiddenEvent");
}

// One placing of the reward, with the full event order expected from it. The frame count runs from
// display to reward, and a negative count means no reward is due.
struct RewardCase {
    const char* name;
    RewardTiming timing;
    double offset;
    std::vector<std::string> order;
    int rewardAfterDisplayFrames;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name << ": reward " << ToString(c.timing) << " by " << c.offset << " s, then";
    // Writes out the expected events so that a failure message shows the whole case.
    for (const std::string& event : c.order) *os << " " << event;
}
// The leading :: is needed, because inside vl::testing a plain testing would name this namespace
// and not gtest's.
class RewardTimingTest : public AdMediationTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTimingTest, RewardComesWhereTheScriptPutsIt) {
    Initialise();
    AdShowScript show;
    show.latency = 0.1;
    show.duration = 2.0;
    show.reward = GetParam().timing;
    show.rewardOffset = GetParam().offset;
    Sdk::Script().Unit(kReward)->shows.push_back(show);
    ads().LoadRewardedAd(kReward);
    // No load outcome is queued for this unit, so the format's default fill is used, and it
    // arrives within the second.
    Run(1.0);
    ads().ShowRewardedAd(kReward, "shop");
    Run(5.0);
    EXPECT_EQ(SeenNames(), GetParam().order) << GetParam().name;
    // Skipped for the case without a reward, where there is no reward frame to subtract from.
    if (GetParam().rewardAfterDisplayFrames >= 0) {
        EXPECT_EQ(FrameOf("reward.reward") - FrameOf("reward.displayed"),
                  GetParam().rewardAfterDisplayFrames);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timings, RewardTimingTest,
    ::testing::Values(
        RewardCase{"just before the close",
                   RewardTiming::BeforeClose,
                   0.0,
                   {"reward.loaded", "reward.displayed", "reward.revenue", "reward.reward", "reward.hidden"},
                   20},
        RewardCase{"half a second before",
                   RewardTiming::BeforeClose,
                   0.5,
                   {"reward.loaded", "reward.displayed", "reward.revenue", "reward.reward", "reward.hidden"},
                   15},
        RewardCase{"300 ms after the close",
                   RewardTiming::AfterClose,
                   0.3,
                   {"reward.loaded", "reward.displayed", "reward.revenue", "reward.hidden", "reward.reward"},
                   23},
        RewardCase{"never",
                   RewardTiming::None,
                   0.0,
                   {"reward.loaded", "reward.displayed", "reward.revenue", "reward.hidden"},
                   -1}),
    vl::test::CaseName{});

TEST_F(AdMediationTest, LatencyCountsRealTimeWhileTheGameIsPaused) {
    Initialise();
    AdLoadOutcome fill;
    fill.latency = 1.0;
    Sdk::Script().Unit(kInter)->loads.push_back(fill);
    Time::set_timeScale(0.f);
    // Read after the time scale is set to 0, so it must match exactly at the end.
    const float gameTime = Time::time();
    ads().LoadInterstitial(kInter);
    Run(0.9);
    EXPECT_EQ(Count("inter.loaded"), 0);
    // Brings the total to the full 1.0 s of latency, which is when the load has to answer.
    Run(0.1);
    EXPECT_EQ(Count("inter.loaded"), 1);
    EXPECT_EQ(Time::time(), gameTime) << "game time stood still the whole while";
}

TEST_F(AdMediationTest, ANeverAnsweringLoadNeverAnswersAndHoldsTheUnit) {
    Initialise();
    AdLoadOutcome never;
    never.latency = kSdkNever;
    Sdk::Script().Unit(kInter)->loads.push_back(never);
    ads().LoadInterstitial(kInter);
    Run(120);
    ads().LoadInterstitial(kInter);  // still loading: ignored, the queue's default is not taken
    Run(10);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ads().IsInterstitialReady(kInter));
    // The call log counts both requests, including the ignored one, and no loaded callback.
    EXPECT_EQ(Sdk::CountCalls("mediation", "LoadInterstitial"), 2);
    EXPECT_EQ(Sdk::CountCalls("mediation", "OnAdLoadedEvent"), 0);
}

TEST_F(AdMediationTest, QueuedFailuresComeFirstThenTheFormatDefault) {
    Initialise();
    AdLoadOutcome noFill;
    noFill.fill = false;
    noFill.latency = 0.3;
    // Copies the failing outcome with its 0.3 s latency and changes just the error code.
    AdLoadOutcome netError = noFill;
    netError.errorCode = static_cast<int>(AdErrorCode::NetworkError);
    // Two outcomes are queued for three loads. Each load takes one from the front, and the third
    // finds the queue empty and gets the default, which fills.
    Sdk::Script().Unit(kInter)->loads = {noFill, netError};
    for (int i = 0; i < 3; ++i) {
        ads().LoadInterstitial(kInter);
        Run(1.0);
    }
    EXPECT_THAT(SeenNames(),
                ElementsAre("inter.loadFailed:NoFill", "inter.loadFailed:NetworkError", "inter.loaded"));
}

TEST_F(AdMediationTest, LoadsThatCannotBeServedFailInALaterFrame) {
    ads().LoadInterstitial(kInter);  // before initialisation
    EXPECT_TRUE(seen.empty());
    // Lets the NotInitialized failure arrive before initialisation starts, so that it comes first
    // in the list.
    Step();
    Initialise();
    ads().LoadInterstitial("no-such-unit");
    // The failure is reported on the rewarded events, because the method called decides the
    // channel and not the format the unit was declared with.
    ads().LoadRewardedAd(kInter);  // an interstitial unit asked for a rewarded ad
    Step();
    EXPECT_THAT(SeenNames(), ElementsAre("inter.loadFailed:NotInitialized", "inter.loadFailed:InvalidAdUnit",
                                         "reward.loadFailed:InvalidAdUnit"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown ad unit \"no-such-unit\""));
}

TEST_F(AdMediationTest, OfflineLoadsFailWithoutUsingTheScript) {
    Initialise();
    AdLoadOutcome fill;
    fill.network = "Scripted";
    Sdk::Script().Unit(kInter)->loads.push_back(fill);
    // Loads made from here on fail with NoNetwork and leave the queued outcome in place.
    Sdk::SetReachability(Reachability::NotReachable);
    ads().LoadInterstitial(kInter);
    Run(1.0);
    Sdk::SetReachability(Reachability::ReachableViaCarrierDataNetwork);
    std::string network;
    Keep(ads().Interstitial.OnAdLoadedEvent.Subscribe(
        [&](const std::string&, const AdInfo& info) { network = info.networkName; }));
    ads().LoadInterstitial(kInter);
    Run(1.0);
    EXPECT_THAT(SeenNames(), ElementsAre("inter.loadFailed:NoNetwork", "inter.loaded"));
    // The name comes from the queued outcome, so the offline attempt did not use it up.
    EXPECT_EQ(network, "Scripted");
}

TEST_F(AdMediationTest, ShowsThatCannotDisplayFailOnceInALaterFrame) {
    Initialise();
    ads().ShowInterstitial(kInter, "Resume");  // nothing ready
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_THAT(SeenNames(), ElementsAre("inter.displayFailed:FullscreenAdNotReady"));

    AdShowScript forever;
    // An ad that never closes keeps the screen taken for the rest of the test.
    forever.duration = kSdkNever;
    Sdk::Script().Unit(kInter)->shows.push_back(forever);
    ads().LoadInterstitial(kInter);
    // Both ads are loaded before either is shown, so the later refusal can only be due to the open
    // interstitial and not to a missing ad.
    ads().LoadRewardedAd(kReward);
    Run(1.0);
    ads().ShowInterstitial(kInter, "a");
    Run(1.0);
    ads().ShowRewardedAd(kReward, "b");  // the interstitial never closes
    Run(60);
    EXPECT_EQ(Count("inter.hidden"), 0);
    EXPECT_EQ(Count("reward.displayFailed:FullscreenAdAlreadyShowing"), 1);
    EXPECT_TRUE(ads().IsRewardedAdReady(kReward)) << "a refused show keeps the ready ad";
}

TEST_F(AdMediationTest, ScriptedDisplayFailureEndsTheShow) {
    Initialise();
    AdShowScript fail;
    // The show fails 0.3 s after the call. It must report no display, and it must free the screen
    // for the next ad.
    fail.result = ShowResult::Failed;
    fail.latency = 0.3;
    fail.errorCode = static_cast<int>(AdErrorCode::AdDisplayFailed);
    Sdk::Script().Unit(kReward)->shows.push_back(fail);
    ads().LoadRewardedAd(kReward);
    ads().LoadInterstitial(kInter);
    Run(1.5);
    ads().ShowRewardedAd(kReward, "x");
    Run(1.0);
    ads().ShowInterstitial(kInter, "y");  // the failed show no longer blocks
    Run(10);
    EXPECT_EQ(Count("reward.displayFailed:AdDisplayFailed"), 1);
    EXPECT_EQ(Count("reward.displayed"), 0);
    // Reaching hidden proves that the interstitial ran through its whole show.
    EXPECT_EQ(Count("inter.hidden"), 1);
}

TEST_F(AdMediationTest, BannerPaysOnceWhenFirstLoadedAndShown) {
    Initialise();
    ads().CreateBanner(kBanner, AdViewPosition::TopLeft);
    ads().SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    ads().LoadBanner(kBanner);
    Run(1.0);
    EXPECT_THAT(SeenNames(), ElementsAre("banner.loaded")) << "hidden: no impression yet";
    const Rect layout = ads().GetBannerLayout(kBanner);
    EXPECT_FLOAT_EQ(layout.width, 1080.f);
    // 50 * 420 / 160 comes to 131.25 pixels.
    EXPECT_FLOAT_EQ(layout.height, 50.f * 420.f / 160.f);
    // The y axis points up, so a view at the top has its upper edge at the screen height of 1920.
    EXPECT_FLOAT_EQ(layout.yMax(), 1920.f) << "top of the screen";

    ads().ShowBanner(kBanner);
    // The banner is now loaded and shown, but the impression is paid in a later frame and not
    // inside the call.
    EXPECT_EQ(Count("banner.revenue"), 0);
    Step();
    // Hiding and showing the same loaded banner again must not count as a second impression.
    ads().HideBanner(kBanner);
    ads().ShowBanner(kBanner);
    Run(1.0);
    EXPECT_EQ(Count("banner.revenue"), 1);

    // The tap reports at once whether it hit a visible view, while the click event follows in the
    // next frame.
    EXPECT_TRUE(Sdk::TapAdView(kBanner));
    EXPECT_EQ(Count("banner.clicked"), 0);
    Step();
    EXPECT_EQ(Count("banner.clicked"), 1);
    ads().HideBanner(kBanner);
    EXPECT_FALSE(Sdk::TapAdView(kBanner)) << "nothing on screen to tap";
}

TEST_F(AdMediationTest, AViewDestroyedOrRecreatedBeforeItsLoadHearsNothing) {
    Initialise();
    ads().CreateMRec(kMRec, AdViewPosition::BottomCenter);
    ads().LoadMRec(kMRec);
    // The view goes away while its load is still pending, and the answer must then be dropped.
    ads().DestroyMRec(kMRec);
    ads().CreateBanner(kBanner, AdViewPosition::TopLeft);
    ads().LoadBanner(kBanner);
    ads().CreateBanner(kBanner, AdViewPosition::BottomCenter);  // a fresh banner, not loaded
    Run(2.0);
    EXPECT_TRUE(seen.empty());
    // The second banner does not take over the first one's load, so after 2 s it still has no
    // content and no height.
    EXPECT_EQ(ads().GetBannerLayout(kBanner).height, 0.f);
}

TEST_F(AdMediationTest, ScriptedTapFollowsTheImpression) {
    Initialise();
    AdLoadOutcome fill;
    fill.latency = 0.2;
    // Counted from the impression and not from the load: 1.5 s is 15 frames after the revenue
    // event.
    fill.clickAfter = 1.5;
    Sdk::Script().Unit(kMRec)->loads.push_back(fill);
    ads().CreateMRec(kMRec, AdViewPosition::CenterLeft);
    // Shown before it is loaded, so the impression follows as soon as the load has filled.
    ads().ShowMRec(kMRec);
    ads().LoadMRec(kMRec);
    Run(3.0);
    EXPECT_THAT(SeenNames(), ElementsAre("mrec.loaded", "mrec.revenue", "mrec.clicked"));
    EXPECT_EQ(FrameOf("mrec.clicked") - FrameOf("mrec.revenue"), 15);
    const Rect r = ads().GetMRecLayout(kMRec);
    EXPECT_FLOAT_EQ(r.x, 0.f);
    // Centred vertically on a screen 1920 high, so the middle lies at 960.
    EXPECT_FLOAT_EQ(r.center().y, 960.f);
}

TEST_F(AdMediationTest, CallLogNamesEveryCallAndCallback) {
    Initialise();
    ads().LoadInterstitial(kInter);
    Run(1.0);
    ads().ShowInterstitial(kInter, "GameWin");
    // Read straight after the show, before a frame has run, so the show call is still the newest
    // entry and its callbacks have not been logged.
    const auto& calls = Sdk::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, SdkCallKind::Call);
    EXPECT_EQ(calls.back().name, "ShowInterstitial");
    EXPECT_THAT(calls.back().detail, HasSubstr("placement=\"GameWin\""));
    // Callbacks are logged under the same service name as calls, so CountCalls finds them too.
    EXPECT_EQ(Sdk::CountCalls("mediation", "OnAdLoadedEvent"), 1);
}

}  // namespace
}  // namespace vl::testing
