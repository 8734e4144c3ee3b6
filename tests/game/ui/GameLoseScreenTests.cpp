// The lose screen: retry (after an interstitial when allowed), skip for a rewarded ad, the way back to
// the lobby; one choice at a time, so one death gives one revive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputScript.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Button.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/screens/GameLoseScreen.h"
#include "tests/game/ui/MapTest.h"
#include "tests/support/CaseName.h"

namespace ui_test {
namespace {

using MainGame::UI::GameLoseScreen;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows the ways out of the lose screen and checks that one death leads to one outcome. The
// fixture writes what happens into the shared list calls: checkpoint skips, stage resets and, from
// the base, scene loads and the in-game screen. The tests compare that list whole, so a missing,
// extra or misplaced step fails. Rewarded ads wait in pendingReward until a test answers them.
// Checkpoints and the ad gate are set before the choice they affect.
class LoseScreen : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        checkpoints.total = 5;
        checkpoints.lastIndex = 2;
        // What the revive does, in order, beside the transitions and the in-game screen.
        checkpoints.onSkip = [this](int n) { calls.push_back("skip " + std::to_string(n)); };
        // The entry is made while the reset is being announced, so its text proves that the timer
        // and the Playing state were restored before the subscribers ran. The connection is kept
        // in a member so that it lasts as long as the test.
        reset_ = game->OnResetStageAction().Subscribe([this] {
            calls.push_back(std::string("stage reset, timer ") + (timer->isRunning() ? "running" : "paused") +
                            ", " + std::string(IGameManager::GameStateName(game->GetState())));
        });
    }

    // The interstitial gate: "level_show_Ads" against the scene's stored checkpoint (0 here).
    static void AllowInter(bool allowed) {
        // With the stored checkpoint at 0, a threshold of 0 is already reached and lets the ad
        // through, while 99 is far off and blocks it.
        vl::Sdk::RemoteConfig().SetDefaults({{"level_show_Ads", vl::RemoteValue(allowed ? 0 : 99)}}, nullptr);
    }

    GameLoseScreen* Lose() { return Open<GameLoseScreen>("GameLoseScreen"); }
    static vl::Button* Skip(GameLoseScreen* s) { return s->skipBtn->GetComponent<vl::Button>(); }

    vl::Connection reset_;
};

TEST_F(LoseScreen, RetryWithoutAnInterstitialRevivesAndSendsTheRetry) {
    AllowInter(false);
    GameLoseScreen* lose = Lose();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_CALL(ads, ShowInter(_, _)).Times(0);
    EXPECT_CALL(*tracking, RetryLevel(kWorldId, 2));
    lose->RetryGame();
    Seconds(0.5f);
    EXPECT_THAT(calls, ElementsAre("stage reset, timer running, Playing", "in-game screen"));
}

TEST_F(LoseScreen, RetryWithAnInterstitialRevivesInItsCompletion) {
    AllowInter(true);
    GameLoseScreen* lose = Lose();
    // Keeps the ad's completion callback, so the test decides when the ad closes.
    std::function<void()> adClosed;
    EXPECT_CALL(ads, IsAvailableInter()).WillRepeatedly(::testing::Return(true));
    EXPECT_CALL(ads, ShowInter("game_lose", _)).WillOnce([&](const std::string&, std::function<void()> done) {
        adClosed = std::move(done);
    });
    EXPECT_CALL(*tracking, RetryLevel(kWorldId, 2));  // at once, not after the ad
    lose->RetryGame();
    ::testing::Mock::VerifyAndClearExpectations(tracking.get());
    // A full second with the ad still open must bring no revival; only the callback may start it.
    Seconds(1.f);
    EXPECT_THAT(calls, IsEmpty());
    ASSERT_TRUE(adClosed);
    adClosed();
    Seconds(0.5f);
    EXPECT_THAT(calls, ElementsAre("stage reset, timer running, Playing", "in-game screen"));
}

// savedIndex replaces the fixture's checkpoint index, and skipShown is the expected visibility of
// the button.
struct SkipCase {
    const char* name;
    int savedIndex;
    bool skipShown;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class LoseSkipButton : public LoseScreen, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(LoseSkipButton, IsHiddenAtTheLastCheckpoint) {
    // Set before the screen opens, since opening is when the button is shown or hidden.
    checkpoints.lastIndex = GetParam().savedIndex;
    GameLoseScreen* lose = Lose();
    EXPECT_EQ(lose->skipBtn->activeSelf(), GetParam().skipShown);
}

// Five checkpoints have indices 0 to 4: from 3 there is still one to skip to, from 4 there is
// none.
INSTANTIATE_TEST_SUITE_P(FiveCheckpoints, LoseSkipButton,
                         ::testing::Values(SkipCase{"one before the last", 3, true},
                                           SkipCase{"the last", 4, false}),
                         vl::test::CaseName{});

TEST_F(LoseScreen, ACompletedSkipMovesOnThenResumesRevivesAndReturnsToPlay) {
    GameLoseScreen* lose = Lose();
    EXPECT_CALL(ads, ShowReward("SkipGame", _));
    lose->SkipGame(Skip(lose));
    RewardAnswer(pendingReward, RewardedState::Completed);
    Seconds(0.5f);
    // The skip comes before the stage reset, so the revival already uses the new checkpoint. The 1
    // is a step count, not the saved index, which is 2.
    EXPECT_THAT(calls, ElementsAre("skip 1", "stage reset, timer running, Playing", "in-game screen"));
}

TEST_F(LoseScreen, ASkippedOrMissingSkipChangesNothingAndFreesTheButtons) {
    GameLoseScreen* lose = Lose();
    lose->SkipGame(Skip(lose));
    EXPECT_FALSE(lose->retryButton->interactable());
    lose->RetryGame();  // locked while the ad runs
    RewardAnswer(pendingReward, RewardedState::Skip);
    // One frame passes before the lock is checked, and then the same screen must accept a new
    // choice.
    Frame();
    EXPECT_FALSE(lose->IsLocked());
    EXPECT_TRUE(lose->retryButton->interactable());
    EXPECT_TRUE(lose->menuButton->interactable());
    Seconds(1.f);
    // The retry made during the ad was dropped, not queued: a second after the buttons came back,
    // still nothing has run.
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(checkpoints.skips, IsEmpty());
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(LoseScreen, WithoutACheckpointManagerTheRevivalReloadsTheMap) {
    // Removed before the screen opens, because both the skip button and the kind of revival depend
    // on it.
    ICheckPointManager::Instance.reset();
    AllowInter(false);
    GameLoseScreen* lose = Lose();
    EXPECT_FALSE(lose->skipBtn->activeSelf()) << "nothing to skip to";
    lose->RetryGame();
    Seconds(0.5f);
    // The reload stands in for the stage reset, so neither a reset nor the in-game screen is
    // recorded.
    EXPECT_THAT(calls, ElementsAre("reload Level 2"));
}

TEST_F(LoseScreen, MenuLoadsTheLobbyAndLocksTheRevival) {
    GameLoseScreen* lose = Lose();
    lose->menuButton->onClick.Invoke();
    lose->RetryGame();
    Seconds(0.5f);
    // Only the load appears; the retry called after it found the screen already locked.
    EXPECT_THAT(calls, ElementsAre("load 1"));
}

TEST_F(LoseScreen, RetryTappedTwiceRevivesOnce) {
    AllowInter(false);
    GameLoseScreen* lose = Lose();
    Seconds(0.5f);  // the content is in
    EXPECT_CALL(*tracking, RetryLevel(_, _)).Times(1);
    std::string error;
    // These taps travel through the input system to the button, two frames apart, unlike the
    // direct calls in the other tests. The second arrives before the first retry has finished.
    ASSERT_TRUE(vl::LoadInputScriptText(R"({"frame": 1, "type": "tap", "at": "GameLoseScreen/Retry"}
{"frame": 3, "type": "tap", "at": "GameLoseScreen/Retry"})",
                                        "taps", error))
        << error;
    Seconds(0.6f);
    EXPECT_THAT(calls, ElementsAre("stage reset, timer running, Playing", "in-game screen"));
    // A choice that went through keeps its lock, whereas an ad that gives up releases it.
    EXPECT_TRUE(lose->IsLocked());
}

TEST_F(LoseScreen, FadesOutThenIsDestroyed) {
    GameLoseScreen* lose = Lose();
    vl::Ref<GameLoseScreen> held(lose);
    ScreenMgr::ScreenManager::Instance->Hide(lose);
    // The fade is caught part-way at 0.3 s, and by 0.6 s the object must be gone, which empties
    // the Ref.
    Seconds(0.3f);
    ASSERT_TRUE(held);
    EXPECT_GT(lose->canvasGroup->alpha(), 0.f);
    EXPECT_LT(lose->canvasGroup->alpha(), 1.f);
    Seconds(0.3f);
    EXPECT_FALSE(held);
    EXPECT_THAT(events, ElementsAre("GameLoseScreen shown", "GameLoseScreen hidden"));
}

TEST_F(LoseScreen, TheSkipAndAdvanceRoutineRaisesTheLevelThenReloads) {
    GameLoseScreen* lose = Lose();
    auto prefs = MainGame::Scripts::GameService::Preference::GamePreference::Instance();
    const int level = prefs->GetLevel();
    EXPECT_CALL(ads, HideMRec());
    EXPECT_CALL(ads, DisplayBanner());
    lose->SkipAndNextLevel();
    // The level goes up within the call, before the wait for the reload begins.
    EXPECT_EQ(prefs->GetLevel(), level + 1);
    // Nothing may reload by 1.4 s and the reload must have come by 1.6 s, which brackets the
    // routine's delay.
    Seconds(1.4f);
    EXPECT_THAT(calls, IsEmpty());
    Seconds(0.2f);
    EXPECT_THAT(calls, ElementsAre("reload Level 2"));
}

}  // namespace
}  // namespace ui_test
