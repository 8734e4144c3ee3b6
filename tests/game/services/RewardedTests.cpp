// The rewarded manager: one answer per request on every path, the wait for a reward granted after the
// close, display failures, and the game manager's completed reward restarting the interstitial interval.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/sdk/SdkScenario.h"
#include "game/foundation/flow/GameManager.h"
#include "game/services/ads/RewardedAdManager.h"
#include "tests/game/services/AdsTest.h"

namespace services_test {
namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::AdsService::Manager::RewardedAdManager;
using RewardedState = MainGame::Services::Interfaces::IAdService::RewardedState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test drives the ad service through ShowReward against a scripted SDK and collects every
// answer with the unscaled time it came. Ready loads an ad and wipes the SDK records, Request then
// asks for the reward, and ClosedAt reads the close back from those records so a delay can be
// measured from it. A test changes the script after Ready and before Request. Some tests keep
// running frames after the first answer, because a second answer would then show up as another
// element of the vector.
class Rewarded : public AdsTest {
protected:
    void Ready() {
        StartAndInit();
        ads->LoadReward();
        ASSERT_TRUE(RunUntil([&] { return ads->IsAvailableRewarded(); }, 3.f));
        // Clearing comes last so that the load made here is not counted. A LoadRewardedAd call or
        // an event found later in a test can then only come from what the test did after Ready.
        vl::Sdk::ClearEvents();
        vl::Sdk::ClearCalls();
    }
    static RewardedAdManager& Manager() { return RewardedAdManager::Instance(); }
    static vl::AdShowScript& Show() { return vl::Sdk::Script().ads.Defaults(vl::AdFormat::Rewarded).show; }

    void Request(const std::string& type = "SkipGame") {
        ads->ShowReward(type, [this](RewardedState s) {
            answers.push_back(s);
            answeredAt = vl::Time::unscaledTime();
        });
    }
    // Unscaled time of the ad's close, from the SDK's records.
    static double ClosedAt() {
        // Takes the first hidden callback whatever its ad format, so it suits tests in which a
        // single ad closes. Without a close it returns -1.
        for (const vl::SdkCall& c : vl::Sdk::Calls())
            if (c.kind == vl::SdkCallKind::Callback && c.name == "OnAdHiddenEvent") return c.time;
        return -1.0;
    }

    std::vector<RewardedState> answers;
    double answeredAt = -1.0;
};

TEST_F(Rewarded, OfflineWithAReadyUnitIsNotAvailableForNoInternet) {
    Ready();
    vl::Sdk::SetReachability(vl::Reachability::NotReachable);
    Request();
    EXPECT_THAT(answers, ElementsAre(RewardedState::NotAvailable));
    // The unit is loaded, so the reason shows that the missing connection decides before readiness
    // does.
    EXPECT_EQ(Analytics("rewarded_not_ready"), "rewarded_not_ready type=\"SkipGame\" reason=\"NoInternet\"");
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowRewardedAd"), 0);
    EXPECT_FALSE(Manager().IsShowingAds);
}

TEST_F(Rewarded, SwitchedOffIsNotAvailableWithoutAnyEvent) {
    Remote("{\"rewarded_enabled\": false}");
    StartAndInit();
    Request();
    EXPECT_THAT(answers, ElementsAre(RewardedState::NotAvailable));
    // Frames run here so that a delayed event or load would be caught by the two checks below.
    RunFor(0.5f);
    EXPECT_THAT(EventNames(), IsEmpty());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadRewardedAd"), 0);
}

TEST_F(Rewarded, ARewardAfterTheCloseCompletesAtTheThirdTest) {
    Ready();
    Show().reward = vl::RewardTiming::AfterClose;
    // 0.25 s falls between the tests at 0.2 s and 0.3 s, so the third is the first that can see
    // the reward.
    Show().rewardOffset = 0.25;
    Request();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 20.f));
    EXPECT_THAT(answers, ElementsAre(RewardedState::Completed));
    EXPECT_NEAR(answeredAt - ClosedAt(), 0.3, 0.02) << "tests at 0.1, 0.2, 0.3 s after the close";
    EXPECT_FALSE(Manager().IsShowingAds);
    EXPECT_TRUE(Sent("rewarded_complete"));
    EXPECT_FALSE(Sent("rewarded_skip"));
    // Runs past the two seconds after which a missing reward counts as a skip, so a wait left
    // running would add a second answer.
    RunFor(3.f);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Rewarded, NoRewardIsASkipTwoSecondsAfterTheClose) {
    Ready();
    Show().reward = vl::RewardTiming::None;
    Request();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 20.f));
    EXPECT_THAT(answers, ElementsAre(RewardedState::Skip));
    EXPECT_NEAR(answeredAt - ClosedAt(), 2.0, 0.02);
    EXPECT_EQ(Analytics("rewarded_skip"), "rewarded_skip type=\"SkipGame\"");
    EXPECT_FALSE(Manager().IsShowingAds);
}

TEST_F(Rewarded, ADisplayFailureIsNotAvailableOnce) {
    Scenario("show_fail.json");
    Ready();
    Request();
    // The failure is reported in a later frame, so right after the request there is no answer yet
    // and the flag is already set.
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_TRUE(Manager().IsShowingAds);
    RunFor(3.f);
    EXPECT_THAT(answers, ElementsAre(RewardedState::NotAvailable));
    EXPECT_FALSE(Manager().IsShowingAds);
    EXPECT_TRUE(Sent("rewarded_show_fail"));
    EXPECT_GE(vl::Sdk::CountCalls("mediation", "LoadRewardedAd"), 1) << "a new load from the first unit";
}

TEST_F(Rewarded, ARequestWhileOneShowsIsNotAvailableAndTheShownOneIsAnsweredOnce) {
    Ready();
    Request("SkipGame");
    // Waits until the first ad is reported as shown, so the second request meets an ad on screen.
    ASSERT_TRUE(RunUntil([] { return Sent("rewarded_show"); }, 1.f));
    std::vector<RewardedState> second;
    ads->ShowReward("Revive", [&](RewardedState s) { second.push_back(s); });
    EXPECT_THAT(second, ElementsAre(RewardedState::NotAvailable));
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 20.f));
    RunFor(3.f);
    EXPECT_THAT(answers, ElementsAre(RewardedState::Completed));
    // The type is still that of the first request: the refused "Revive" must not overwrite it.
    EXPECT_EQ(Analytics("rewarded_complete"), "rewarded_complete type=\"SkipGame\"");
}

TEST_F(Rewarded, WithoutAnAnswerCallbackTheFlagStillClears) {
    Ready();
    ads->ShowReward("SkipGame", nullptr);
    EXPECT_TRUE(Manager().IsShowingAds);
    ASSERT_TRUE(RunUntil([] { return !Manager().IsShowingAds; }, 20.f));
}

TEST_F(Rewarded, ACompletedRewardThroughTheGameManagerRestartsTheInterstitialInterval) {
    Ready();
    // The interstitial is loaded before the reward, so that its unavailability afterwards comes
    // from the interval and not from a missing ad.
    ads->LoadInters();
    GameManager* game = vl::GameObject::Create("GameManager")->AddComponent<GameManager>();
    ASSERT_TRUE(RunUntil([&] { return ads->IsAvailableInter(); }, 3.f));
    int completed = 0;
    game->ShowReward(
        "SkipGame", [&] { ++completed; }, nullptr, GameManager::ToastAnchor::Center);
    ASSERT_TRUE(RunUntil([&] { return completed == 1; }, 20.f));
    EXPECT_FALSE(ads->IsAvailableInter()) << "the next interstitial waits the interval";
    int done = 0;
    ads->ShowInter("GameWin", [&] { ++done; });
    // The callback runs at once although no ad is shown, so a caller that waits for it can go on.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
}

}  // namespace
}  // namespace services_test
