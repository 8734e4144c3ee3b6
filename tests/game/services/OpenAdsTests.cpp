// The app-open manager: the start-up request on a first and a later launch, a start-up ad that loads after
// the boot screen has gone, loads that keep failing, a show that fails, and the close of a resume ad that
// restarts the interstitial interval.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdk/Sdk.h"
#include "game/foundation/prefs/PreferenceService.h"
#include "game/services/ads/InterstitialAdManager.h"
#include "game/services/ads/OpenAdsManager.h"
#include "tests/game/services/AdsTest.h"

namespace services_test {
namespace {

using MainGame::Services::PreferenceService;
using MainGame::Services::AdsService::Manager::OpenAdsManager;
using MainGame::Services::AdsService::Manager::OpenAdsState;

class OpenAds : public AdsTest {
protected:
    static OpenAdsManager& Manager() { return OpenAdsManager::Instance(); }
    static int Loads() { return vl::Sdk::CountCalls("second_network", "LoadAppOpenAd"); }
    static int Shows() { return vl::Sdk::CountCalls("second_network", "AppOpenAd.Show"); }
    static void NotFirstOpen() { PreferenceService::Instance()->UpdateFirstOpen(); }
};

TEST_F(OpenAds, TheFirstLaunchShowsNoAdAndTheNextOneDoes) {
    StartAndInit();
    ASSERT_TRUE(PreferenceService::Instance()->IsFirstOpen());
    Manager().LoadAndShowIfAvailable(false, nullptr);
    EXPECT_EQ(Manager().openAdsState, OpenAdsState::ShowFailed);
    EXPECT_FALSE(PreferenceService::Instance()->IsFirstOpen()) << "the first-open flag is cleared";
    RunFor(2.f);
    EXPECT_EQ(Loads(), 0);

    Manager().openAdsState = OpenAdsState::Loading;  // the next launch's boot
    Manager().LoadAndShowIfAvailable(false, nullptr);
    RunFor(2.f);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(Manager().openAdsState, OpenAdsState::ShowSuccess);
    EXPECT_TRUE(Sent("ad_impression"));
}

TEST_F(OpenAds, AStartUpAdLoadedAfterTheBootScreenWaitsForTheNextResumeRequest) {
    StartAndInit();
    NotFirstOpen();
    Manager().LoadAndShowIfAvailable(false, nullptr);
    Manager().DontShowOpenAds = true;  // the boot screen has gone before the load answers
    RunFor(2.f);
    EXPECT_EQ(Shows(), 0);
    EXPECT_EQ(Manager().openAdsState, OpenAdsState::Loading);

    int done = 0;
    ads->ShowResumeAds([&] { ++done; });
    EXPECT_EQ(Shows(), 1) << "shown at once";
    EXPECT_EQ(Loads(), 1) << "no new load";
    RunFor(5.f);
    EXPECT_EQ(done, 1) << "on the close";
}

TEST_F(OpenAds, FailingLoadsAreRetriedEveryHalfSecondAndRunTheCallbackOnce) {
    Scenario("app_open_nofill.json");
    StartAndInit();
    NotFirstOpen();
    Manager().LoadAndShowIfAvailable(false, nullptr);
    RunFor(0.6f);
    EXPECT_EQ(Manager().openAdsState, OpenAdsState::ShowFailed);

    int done = 0;
    ads->ShowResumeAds([&] { ++done; });
    RunFor(5.f);
    EXPECT_EQ(done, 1) << "once for its request, not at every failed reload";
    std::vector<double> loads;
    for (const vl::SdkCall& call : vl::Sdk::Calls())
        if (call.kind == vl::SdkCallKind::Call && call.name == "LoadAppOpenAd") loads.push_back(call.time);
    // The resume request loads at once (no load was on its way); from then on each failure is followed by
    // a load 500 ms later, the reset wait's own load joining the one already on its way.
    ASSERT_GE(loads.size(), 5u);
    EXPECT_NEAR(loads[1] - loads[0], 0.6, 0.05);
    for (std::size_t i = 2; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], 1.0, 0.05)
            << "0.5 s to fail, 500 ms to the next load (" << i << ")";
}

TEST_F(OpenAds, AFailedShowIsReportedAsAFailure) {
    Scenario("app_open_show_fail.json");
    StartAndInit();
    NotFirstOpen();
    int done = 0;
    Manager().LoadAndShowIfAvailable(false, nullptr);
    RunFor(2.f);
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(Manager().openAdsState, OpenAdsState::ShowFailed);
    ads->ShowResumeAds([&] { ++done; });
    RunFor(3.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Manager().IsShowingAds);
}

TEST_F(OpenAds, AClosedResumeAdRestartsTheInterstitialInterval) {
    StartAndInit();
    NotFirstOpen();
    ads->LoadInters();
    ads->ShowResumeAds(nullptr);
    RunFor(8.f);
    ASSERT_EQ(Shows(), 1);
    ASSERT_TRUE(ads->IsAvailableInterResume());
    EXPECT_FALSE(ads->IsAvailableInter()) << "the interval counts from the close";
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
}

}  // namespace
}  // namespace services_test
