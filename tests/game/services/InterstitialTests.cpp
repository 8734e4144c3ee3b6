// The interstitial manager: pacing, the show request's outcomes, the close, resume requests, the request
// that comes while an ad is on screen, and the waterfall with its retry pauses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkScenario.h"
#include "game/foundation/prefs/PreferenceService.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/ads/InterstitialAdManager.h"
#include "tests/game/services/AdsTest.h"
#include "tests/support/CaseName.h"

namespace services_test {
namespace {

using MainGame::Services::PreferenceService;
using MainGame::Services::AdsService::Manager::InterstitialAdManager;
using MainGame::Services::Utils::ToolUtils;
using ::testing::ElementsAre;

constexpr std::int64_t kT = 1'800'000'000;  // a fixed UTC second for the interval tests

// Shared base of the interstitial tests. Tests that need a loaded ad call Ready themselves; the
// not-ready and waterfall tests skip it, because they depend on there being no ad.
class Interstitial : public AdsTest {
protected:
    // Started, initialised and one interstitial ready.
    void Ready() {
        StartAndInit();
        ads->LoadInters();
        ASSERT_TRUE(RunUntil([&] { return ads->IsAvailableInterResume(); }, 3.f));
        // Cleared last, so later counts leave out the load made here. A LoadInterstitial count of
        // 1 after a close therefore means the reload, not this first load.
        vl::Sdk::ClearEvents();
        vl::Sdk::ClearCalls();
    }
    static InterstitialAdManager& Manager() { return InterstitialAdManager::Instance(); }
    // Writes the stored time of the last close, from which the interval is measured, so a test can
    // place a request at an exact distance from it.
    static void LastClose(std::int64_t unixSeconds) {
        PreferenceService::Instance()->SetLastTimeShowInters(unixSeconds);
    }
};

TEST_F(Interstitial, TheIntervalMustBePassedStrictly) {
    Ready();
    LastClose(kT);
    // Set after Ready, whose frames take time of their own. No frame runs between this line and
    // the request, so the elapsed time is exactly 30 s, which is refused; 31 s further down is
    // allowed.
    vl::Clock::Set(vl::DateTime::FromUnixSeconds(kT + 30));
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1) << "refused at T + 30: the completion runs at once";
    // The exact match shows that the eligibility event goes out even for a refused request and
    // that no other event follows it.
    EXPECT_THAT(EventNames(), ElementsAre("af_inters_ad_eligible"));
    EXPECT_FALSE(ads->IsAvailableInter());

    vl::Clock::Set(vl::DateTime::FromUnixSeconds(kT + 31));
    EXPECT_TRUE(ads->IsAvailableInter());
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1) << "shown: the completion waits for the close";
    EXPECT_TRUE(Manager().IsShowingAds);
    EXPECT_TRUE(Sent("inters_can_show"));
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 1);
}

// The ad is loaded before the request, so the refusal comes from the frame rate check. Without
// Ready the reason would be a missing ad and the test would prove nothing about min_fps_inters.
TEST_F(Interstitial, ALowFrameRateKeepsTheReadyAdBack) {
    Remote("{\"min_fps_inters\": 60}");
    Ready();
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Analytics("inters_not_ready"), "inters_not_ready source=\"GameWin\" reason=\"LowFPS\"");
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
    EXPECT_FALSE(Manager().IsShowingAds);
}

struct NotReadyCase {
    const char* name;
    bool online;
    const char* reason;
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failure messages in place of the raw bytes of the struct.
void PrintTo(const NotReadyCase& c, std::ostream* os) { *os << c.name; }

class InterstitialNotReady : public Interstitial, public ::testing::WithParamInterface<NotReadyCase> {};

// Ready is left out on purpose, so no ad is loaded when the request comes. The network goes down
// after initialisation, so the offline case differs from the online one just in the request
// itself. Both must complete at once and still start a load.
TEST_P(InterstitialNotReady, EndsAtOnceLoadsAndSaysWhy) {
    StartAndInit();
    if (!GetParam().online) vl::Sdk::SetReachability(vl::Reachability::NotReachable);
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Analytics("inters_not_ready"),
              std::string("inters_not_ready source=\"GameWin\" reason=\"") + GetParam().reason + "\"");
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 1) << "a load from the first unit";
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialNotReady,
                         ::testing::Values(NotReadyCase{"offline", false, "NoInternet"},
                                           NotReadyCase{"online", true, "NoFills"}),
                         vl::test::CaseName{});

TEST_F(Interstitial, TheCloseLoadsStoresTheTimeAndThenCompletes) {
    Ready();
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    ASSERT_TRUE(RunUntil([&] { return Sent("inters_close"); }, 6.f));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Manager().IsShowingAds);
    // Compared in the frame where the close was seen. After the RunFor below, the clock would be
    // about a second past the stored time and the two would differ.
    EXPECT_EQ(PreferenceService::Instance()->GetLastTimeShowInters(),
              ToolUtils::GetCurrentUnixTimestampSeconds());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 1) << "the first unit again";
    EXPECT_EQ(PreferenceService::Instance()->GetCountInterShow(), 1);
    EXPECT_EQ(Analytics("inters_close"), "inters_close source=\"GameWin\" ads_network=\"Brightwave\"");
    // Runs on after the close to catch a completion that is called a second time.
    RunFor(1.f);
    EXPECT_EQ(done, 1) << "once";
}

TEST_F(Interstitial, TheCountStopsAtTwentyDisplays) {
    // The elapsed seconds must be greater than the interval, so -1 lets a request through even in
    // the same second as the last close (0 > -1). With 0 that request would be refused.
    Remote("{\"ads_interval\": -1}");
    Ready();
    // Starts the count at 19. The first display below raises it to 20 and sends the event; the
    // second leaves it at 20, where an unlimited count would reach 21.
    for (int i = 0; i < 19; ++i) PreferenceService::Instance()->IncreaseInterShow();
    for (int shown = 0; shown < 2; ++shown) {
        // The second round has to wait here for the ad that the previous close began to load.
        ASSERT_TRUE(RunUntil([&] { return ads->IsAvailableInter(); }, 3.f));
        ads->ShowInter("GameWin", nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Manager().IsShowingAds; }, 7.f));
    }
    EXPECT_EQ(PreferenceService::Instance()->GetCountInterShow(), 20);
    EXPECT_THAT(EventNames(), ::testing::Contains("af_inters_displayed_20_times"));
    EXPECT_THAT(EventNames(), ::testing::Not(::testing::Contains("af_inters_displayed_21_times")));
}

TEST_F(Interstitial, ARequestWhileOneShowsEndsAtOnceAndTheShownOneKeepsItsCallback) {
    Ready();
    std::vector<std::string> done;
    ads->ShowInter("GameWin", [&] { done.push_back("first"); });
    // Waits until the ad has reported its display, so the second request meets an ad on screen and
    // not one still being opened.
    ASSERT_TRUE(RunUntil([&] { return Sent("inters_show"); }, 1.f));
    ads->ShowInter("Lobby", [&] { done.push_back("second"); });
    EXPECT_THAT(done, ElementsAre("second"));
    ASSERT_TRUE(RunUntil([&] { return Sent("inters_close"); }, 6.f));
    EXPECT_THAT(done, ElementsAre("second", "first"));
    // The source is still GameWin: the refused Lobby request replaces neither the callback nor the
    // source of the shown ad.
    EXPECT_EQ(Analytics("inters_close"), "inters_close source=\"GameWin\" ads_network=\"Brightwave\"");
}

// Turns off app-open ads on resume, so in these tests ShowResumeAds leads to an interstitial with
// the source Resume.
class InterstitialResume : public Interstitial {
protected:
    void SetUp() override {
        Interstitial::SetUp();
        Remote("{\"show_open_ads_resume\": false}");
    }
};

TEST_F(InterstitialResume, APendingBannerClickEndsTheRequestAfterTheWaitWithoutAnAd) {
    Ready();
    AdService::isBannerClick = true;
    int done = 0;
    ads->ShowResumeAds([&] { ++done; });
    EXPECT_EQ(done, 0) << "the resume request waits first";
    // The two steps add up to 0.55 s and bracket the wait: the request is still open at 0.45 s and
    // has ended by 0.55 s. The banner click flag is cleared along the way.
    RunFor(0.45f);
    EXPECT_EQ(done, 0);
    RunFor(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ads->IsBannerClicked());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
    EXPECT_FALSE(Sent("inters_can_show"));
}

TEST_F(InterstitialResume, ShowsAfterTheWaitWithoutTheInterval) {
    Ready();
    // A close stored at the current second would make ShowInter refuse for the interval. The
    // resume request must show regardless.
    LastClose(ToolUtils::GetCurrentUnixTimestampSeconds());
    int done = 0;
    ads->ShowResumeAds([&] { ++done; });
    RunFor(0.55f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 1);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }, 6.f));
    EXPECT_EQ(Analytics("inters_close"), "inters_close source=\"Resume\" ads_network=\"Brightwave\"");
}

TEST_F(InterstitialResume, ARefusedOrReplacedResumeRequestStillCompletes) {
    Ready();
    int resumed = 0;
    // A one-time refusal: the next resume request uses it up and resets the flag, so the request
    // after that waits as usual.
    ads->DontShowResumeAds();
    ads->ShowResumeAds([&] { ++resumed; });
    EXPECT_EQ(resumed, 1) << "refused once: completed at once";
    EXPECT_FALSE(Manager().DontShowResumeAds);

    ads->ShowResumeAds([&] { ++resumed; });
    int shown = 0;
    ads->ShowInter("GameWin", [&] { ++shown; });
    EXPECT_EQ(resumed, 2) << "the newer request ends the waiting one";
    // Runs past the resume wait of about half a second. If the replaced request were still
    // pending, it would act in this time and could add a second show call.
    RunFor(1.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 1) << "only the newer request shows";

    ads->ShowResumeAds([&] { ++resumed; });
    EXPECT_EQ(resumed, 3) << "an ad on screen: the resume request ends at once";
    ASSERT_TRUE(RunUntil([&] { return shown == 1; }, 6.f));
    EXPECT_EQ(resumed, 3);
}

// The waterfall on three units that never fill.
class InterstitialWaterfall : public Interstitial {
protected:
    // Ready cannot be used with this scenario, since it waits for a fill. The three ids set the
    // order of the walk that the first test checks.
    void SetUp() override {
        Interstitial::SetUp();
        Scenario("inters_nofill.json");
        Remote(R"({"list_interstitial_id": ["3d5f7a9b1c2e4f60", "4e6a8b0c2d3f5a71", "5a7c9e1b3d5f7a80"]})");
    }
    // Unscaled times of the loads since the records were cleared, as "unit@seconds".
    static std::vector<double> LoadTimes() {
        std::vector<double> times;
        for (const vl::SdkCall& c : vl::Sdk::Calls())
            if (c.kind == vl::SdkCallKind::Call && c.name == "LoadInterstitial") times.push_back(c.time);
        return times;
    }
    // Uses the same filter and order as LoadTimes, so index i in both lists is the same load.
    static std::vector<std::string> LoadUnits() {
        std::vector<std::string> units;
        for (const vl::SdkCall& c : vl::Sdk::Calls())
            if (c.kind == vl::SdkCallKind::Call && c.name == "LoadInterstitial") units.push_back(c.detail);
        return units;
    }
    // Counts failed passes, not failed units: one event is sent after the last of the three units
    // has failed. Adding the comparison adds 1 for a matching name and 0 otherwise.
    static int Fails() {
        int n = 0;
        for (const vl::SdkEvent& e : vl::Sdk::EventsOfKind("analytics")) n += e.name == "inters_load_fail";
        return n;
    }
};

TEST_F(InterstitialWaterfall, WalksTheUnitsThenPausesLongerEachPassUpTo64Seconds) {
    StartAndInit();
    ads->LoadInters();
    Frame();
    ASSERT_TRUE(RunUntil([] { return Fails() == 1; }, 2.f));
    EXPECT_EQ(Analytics("inters_load_fail"), "inters_load_fail error_code=\"NoFill\" message=\"No fill\"");
    const std::vector<std::string> units = LoadUnits();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_NE(units[0].find("3d5f7a9b1c2e4f60"), std::string::npos);
    EXPECT_NE(units[1].find("4e6a8b0c2d3f5a71"), std::string::npos);
    EXPECT_NE(units[2].find("5a7c9e1b3d5f7a80"), std::string::npos);

    // Each pass: three loads 0.5 s apart, then the fail event, then the pause before the next pass.
    RunUntil([] { return Fails() == 8; }, 300.f);
    const std::vector<double> t = LoadTimes();
    ASSERT_GE(t.size(), 24u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int pass = 0; pass < 7; ++pass) {
        // From the last load of one pass to the first of the next, less the 0.5 s that last load
        // takes to fail. For pass 0, with loads at 0, 0.5 and 1 s and the next at 3.5 s: 3.5 - 1 -
        // 0.5 = 2.
        const double pause =
            t[static_cast<std::size_t>(3 * (pass + 1))] - t[static_cast<std::size_t>(3 * pass + 2)] - 0.5;
        EXPECT_NEAR(pause, expected[pass], 0.04) << "pause after pass " << pass + 1;
    }
    // The attempt count goes on rising after the pause has reached its limit: attempt 6 gives 2^6
    // = 64 s, attempts 7 and 8 no more than that.
    EXPECT_EQ(Manager().retryAttempt, 8);
}

TEST_F(InterstitialWaterfall, ThePauseStandsStillAtTimeScaleZero) {
    StartAndInit();
    ads->LoadInters();
    ASSERT_TRUE(RunUntil([] { return Fails() == 1; }, 3.f));
    vl::Time::set_timeScale(0.f);
    RunFor(10.f);
    EXPECT_EQ(LoadTimes().size(), 3u) << "no new pass while the game is frozen";
    vl::Time::set_timeScale(1.f);
    // Long enough for the whole 2 s pause but not for the second unit, which would load 0.5 s
    // later. That is why exactly one load is added.
    RunFor(2.1f);
    EXPECT_EQ(LoadTimes().size(), 4u);
}

TEST_F(InterstitialWaterfall, ALoadDuringThePauseRunsOnePassInsteadOfTwo) {
    StartAndInit();
    ads->LoadInters();
    ASSERT_TRUE(RunUntil([] { return Fails() == 1; }, 3.f));
    RunFor(1.f);  // in the 2 s pause
    ads->LoadInters();
    ASSERT_TRUE(RunUntil([] { return Fails() == 2; }, 3.f));
    EXPECT_EQ(LoadTimes().size(), 6u);
    // Counted from the first failure, the dropped pause would have ended at 2 s and the new pass
    // fails at 2.5 s. This runs to 4 s, while the new 4 s pause lasts until 6.5 s, so a seventh
    // load could come just from the dropped one.
    RunFor(1.5f);  // past the end of the dropped pause
    EXPECT_EQ(LoadTimes().size(), 6u) << "the dropped pause reloads nothing";
    EXPECT_EQ(Manager().retryAttempt, 2);
}

TEST_F(InterstitialWaterfall, AFillResetsThePause) {
    StartAndInit();
    ads->LoadInters();
    ASSERT_TRUE(RunUntil([] { return Fails() == 2; }, 10.f));
    EXPECT_EQ(Manager().retryAttempt, 2);
    vl::Sdk::Script().ads.Defaults(vl::AdFormat::Interstitial).load.fill = true;
    // The change to the script takes effect at the next load, after the 4 s pause that follows the
    // second failure; the 6 s limit covers both.
    ASSERT_TRUE(RunUntil([&] { return ads->IsAvailableInterResume(); }, 6.f));
    EXPECT_EQ(Manager().retryAttempt, 0);
}

}  // namespace
}  // namespace services_test
