// The banner and MREC managers through the ad service: the reload rule after failed loads, the MREC's
// showing flag and position, the remote switch, the second network's MREC, the gate before the SDK has
// initialised and the pending click a tap leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/Sdk.h"
#include "engine/sdk/SecondAdNetwork.h"
#include "game/services/ads/BannerAdManager.h"
#include "game/services/ads/MRecAdManager.h"
#include "game/services/ads/MRecSecondNetworkAdManager.h"
#include "tests/game/services/AdsTest.h"

namespace services_test {
namespace {

using MainGame::Services::AdsService::SDKConfigSetting;
using MainGame::Services::AdsService::Manager::BannerAdManager;
using MainGame::Services::AdsService::Manager::MRecAdManager;
using MainGame::Services::AdsService::Manager::MRecSecondNetworkAdManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using ::testing::ElementsAre;

constexpr const char* kBanner = "7b9d1e3f5a6c8d04";

// Tests call the ad service and judge the managers by the SDK's call records, the sent events and
// the managers' own state. A scenario or remote value is set before the service starts, and the
// choice of the second network after the start but before the first load. Loads answer only as
// frames run, so each test runs enough time for the failures and reloads it expects. The helpers
// return records in call order, which lets a test measure the gaps between loads.
class ViewAds : public AdsTest {
protected:
    // The unscaled times of every call `name` of `sdk`.
    static std::vector<double> CallTimes(const std::string& sdk, const std::string& name) {
        std::vector<double> times;
        // Callbacks share the same record list, so the kind is checked to leave them out.
        for (const vl::SdkCall& call : vl::Sdk::Calls())
            if (call.kind == vl::SdkCallKind::Call && call.sdk == sdk && call.name == name)
                times.push_back(call.time);
        return times;
    }
    static std::vector<std::string> CallDetails(const std::string& sdk, const std::string& name) {
        std::vector<std::string> details;
        for (const vl::SdkCall& call : vl::Sdk::Calls())
            if (call.kind == vl::SdkCallKind::Call && call.sdk == sdk && call.name == name)
                details.push_back(call.detail);
        return details;
    }
    static int CountSent(const std::string& name) {
        int n = 0;
        for (const std::string& sent : EventNames()) n += sent == name;
        return n;
    }
    // The ad service's record with the second network's MREC chosen.
    void ChooseSecondNetworkMRec() {
        // Changes a copy and swaps it in, so anyone else holding the old record sees no change. It
        // must run after the start, when the service has a record to copy, and before the load
        // that is to use the other network.
        auto setting = std::make_shared<SDKConfigSetting>(*ads->sdkConfigSetting);
        setting->UseSecondNetworkMRec = true;
        ads->sdkConfigSetting = setting;
    }
};

TEST_F(ViewAds, FailedBannerLoadsAreRetriedFourTimesTwoSecondsApart) {
    Scenario("banner_nofill.json");
    StartAndInit();
    ads->LoadBanner(PositionADS::TopLeft, vl::Color(1.f, 0.f, 0.f, 1.f));
    RunFor(1.f);  // the load waits for the service's routine, then 0.5 s for its answer
    // The four reloads take 4 x 2.5 = 10 s, so about half of this time is left in which an
    // unwanted sixth load would show.
    RunFor(20.f);
    const std::vector<double> loads = CallTimes("mediation", "LoadBanner");
    ASSERT_EQ(loads.size(), 5u) << "the first load and four reloads, none after the fifth failure";
    for (std::size_t i = 1; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], 2.5, 0.05) << "0.5 s to fail, then 2 s to reload (" << i << ")";
    // Each of the five failures is reported, including the last one, which starts no reload. The
    // counter below ends at 5 for the same reason.
    EXPECT_EQ(CountSent("banner_show_fail"), 5);
    EXPECT_EQ(Analytics("banner_show_fail"), "banner_show_fail error=\"NoFill\"");
    EXPECT_EQ(BannerAdManager::Instance()._retryLoadBanner, 5);
}

TEST_F(ViewAds, ABannerThatLoadsAfterAFailureIsReportedAndReloadedTransparent) {
    Scenario("banner_fail_once.json");
    StartAndInit();
    ads->LoadBanner(PositionADS::BottomCenter, vl::Color(1.f, 0.f, 0.f, 1.f));
    // The failure takes 0.5 s, the wait 2 s and the second load another 0.5 s, about 3 s in all.
    RunFor(4.f);
    EXPECT_EQ(CountSent("banner_show_fail"), 1);
    EXPECT_EQ(CountSent("banner_show"), 1);
    // A successful load sets the counter back to zero, so a later failure would have its full
    // number of reloads again.
    EXPECT_EQ(BannerAdManager::Instance()._retryLoadBanner, 0);
    const std::vector<std::string> colors = CallDetails("mediation", "SetBannerBackgroundColor");
    ASSERT_EQ(colors.size(), 2u);
    // The colour is written as red, green, blue and alpha bytes, so opaque red is FF0000FF. Only
    // the first creation uses the requested colour, while both use the requested position.
    EXPECT_THAT(colors[0], ::testing::HasSubstr("color=FF0000FF"));
    EXPECT_THAT(colors[1], ::testing::HasSubstr("color=00000000")) << "the reload's colour is transparent";
    EXPECT_THAT(CallDetails("mediation", "CreateBanner"),
                ElementsAre(::testing::HasSubstr("BottomCenter"), ::testing::HasSubstr("BottomCenter")));
}

TEST_F(ViewAds, TheMRecFlagFollowsDisplayAndHideAndThePositionIsKept) {
    StartAndInit();
    EXPECT_EQ(ads->GetCurrentMRecPosition(), PositionADS::TopLeft) << "before any display";
    ads->LoadMrec();
    RunFor(1.f);
    ads->DisplayMRec(PositionADS::CenterLeft);
    EXPECT_TRUE(ads->IsMrecShowing());
    ads->HideMRec();
    EXPECT_FALSE(ads->IsMrecShowing());
    // Hiding clears the flag but not the position, which stays that of the last display.
    EXPECT_EQ(ads->GetCurrentMRecPosition(), PositionADS::CenterLeft);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideMRec"), 1);
}

TEST_F(ViewAds, AFailureWhileShownClearsTheFlagAndReloadsHiddenAtTheBottom) {
    Scenario("mrec_fail_once.json");
    StartAndInit();
    ads->LoadMrec();
    // One frame lets the load begin without being answered, so the display below comes before the
    // failure.
    Frame();
    ads->DisplayMRec(PositionADS::CenterLeft);
    // The flag follows the request to display, even though no ad has loaded yet.
    EXPECT_TRUE(ads->IsMrecShowing());
    RunFor(1.f);
    EXPECT_FALSE(ads->IsMrecShowing()) << "cleared by the failure";
    EXPECT_EQ(Analytics("mrec_show_fail"), "mrec_show_fail error=\"NetworkError\"");
    RunFor(3.f);
    EXPECT_THAT(CallDetails("mediation", "CreateMRec"),
                ElementsAre(::testing::HasSubstr("BottomCenter"), ::testing::HasSubstr("BottomCenter")));
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowMRec"), 1) << "not shown again by the reload";
    // The event marks the successful load, not a visible ad: it is sent although the flag stays
    // false.
    EXPECT_TRUE(Sent("mrec_show"));
    EXPECT_FALSE(ads->IsMrecShowing());
}

TEST_F(ViewAds, WithTheMRecSwitchOffLoadAndDisplayAreInertButHideClears) {
    Remote("{\"show_mrec_max\": false}");
    StartAndInit();
    ads->LoadMrec();
    RunFor(1.f);
    ads->DisplayMRec(PositionADS::CenterLeft);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "CreateMRec"), 0);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowMRec"), 0);
    EXPECT_FALSE(ads->IsMrecShowing());
    // Set by hand because DisplayMRec does nothing with the switch off. HideMRec must ignore the
    // switch, or an ad already on screen could not be taken down.
    MRecAdManager::Instance().IsShowingAds = true;  // shown while the switch was still on
    ads->HideMRec();
    EXPECT_FALSE(ads->IsMrecShowing());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideMRec"), 1);
}

TEST_F(ViewAds, TheSecondNetworkMRecSitsAtTheBottomAndStaysHiddenAfterEachLoad) {
    Scenario("second_mrec_nofill_once.json");
    StartAndInit();
    ChooseSecondNetworkMRec();
    ads->LoadMrec();
    RunFor(1.f);
    EXPECT_EQ(Analytics("mrec_show_fail"), "mrec_show_fail error=\"3\"") << "the code in decimal";
    RunFor(3.f);
    EXPECT_EQ(Analytics("mrec_show"), "mrec_show ads_network=\"secondnetwork\"");
    // Read after the reload, so this is the view in use now. The reference is to the manager's own
    // pointer and adds no owner.
    const std::shared_ptr<vl::BannerView>& view = MRecSecondNetworkAdManager::Instance().bannerView;
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_FALSE(view->IsVisible()) << "hidden after each load";
    // Two loads: the one that found no ad and its reload.
    EXPECT_EQ(vl::Sdk::CountCalls("second_network", "BannerView.LoadAd"), 2);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "CreateMRec"), 0);

    ads->DisplayMRec(PositionADS::CenterLeft);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(ads->IsMrecShowing());
    // The requested CenterLeft is not taken over: this view reports the bottom position it was
    // created with.
    EXPECT_EQ(ads->GetCurrentMRecPosition(), PositionADS::BottomCenter);
    ads->HideMRec();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(ads->IsMrecShowing());
}

TEST_F(ViewAds, ABannerDisplayBeforeTheSdkHasInitialisedDoesNothingThenOrLater) {
    Start();
    ads->DisplayBanner();
    ads->HideBanner();
    // Initialising after the two calls shows that they were dropped and not queued, since 2 s
    // later neither has reached the SDK.
    ads->InitAdService();
    RunFor(2.f);
    ASSERT_TRUE(ads->IsFinishInitialized());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowBanner"), 0);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideBanner"), 0);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "CreateBanner"), 0);
}

TEST_F(ViewAds, ATapOnTheBannerLeavesAPendingClick) {
    StartAndInit();
    ads->LoadBanner(PositionADS::TopLeft, vl::Color(0.f, 0.f, 0.f, 1.f));
    RunFor(1.f);
    ASSERT_FALSE(ads->IsBannerClicked());
    // The tap is addressed by ad unit, so the constant must match the unit the banner was loaded
    // with.
    ASSERT_TRUE(vl::Sdk::TapAdView(kBanner));
    EXPECT_FALSE(ads->IsBannerClicked()) << "reported in the next frame";
    Frame();
    EXPECT_TRUE(ads->IsBannerClicked());
    EXPECT_EQ(Analytics("banner_click"), "banner_click ads_network=\"Brightwave\"");
    // The click stays pending until it is reset explicitly.
    ads->ResetBannerClicked();
    EXPECT_FALSE(ads->IsBannerClicked());
}

}  // namespace
}  // namespace services_test
