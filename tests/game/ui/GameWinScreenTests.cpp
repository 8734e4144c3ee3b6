// The win screen: the timer stops, each way on reloads the map or returns to play, and once one way
// starts the others cannot run until a rewarded ad gives up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ui/screens/GameWinScreen.h"
#include "tests/game/ui/MapTest.h"
#include "tests/support/CaseName.h"

namespace ui_test {
namespace {

using MainGame::UI::GameWinScreen;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the win screen's three ways on, next, double and close, and the lock that lets only one
// of them run. The tests open the screen through Win(), press a button or call its handler, answer
// a rewarded ad where there is one, and then step time. Reloads and the in-game screen land in the
// shared list calls, which shows both what ran and that nothing else did. An ad that gives up
// releases the lock; a choice that goes through does not.
class WinScreen : public MapTest {
protected:
    GameWinScreen* Win() { return Open<GameWinScreen>("GameWinScreen"); }
};

TEST_F(WinScreen, StartsWithTheRewardSetAndTheTimerPaused) {
    ASSERT_TRUE(timer->isRunning());
    GameWinScreen* win = Win();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->currentReward, 2000);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(WinScreen, NextAsksTheAdServiceItselfAndReloadsAfterThreeTenthsOfScaledTime) {
    GameWinScreen* win = Win();
    EXPECT_CALL(ads, IsAvailableInter()).Times(0);  // the game manager's gate is not consulted
    EXPECT_CALL(ads, ShowInter("GameWin", _));
    EXPECT_CALL(ads, HideMRec());
    EXPECT_CALL(ads, DisplayBanner());

    // Stopping scaled time before the press shows which clock the delay uses: a real-time wait
    // would reload during the second that follows.
    vl::Time::set_timeScale(0.f);
    win->nextButton->onClick.Invoke();
    // The button hides at once, even though the reload is still waiting.
    EXPECT_FALSE(win->nextButton->gameObject()->activeSelf());
    Seconds(1.f);
    EXPECT_THAT(calls, IsEmpty()) << "scaled time stood still";

    vl::Time::set_timeScale(1.f);
    Frames(16);  // 0.27 s
    EXPECT_THAT(calls, IsEmpty());
    // Twenty frames in all make about 0.33 s, just past the 0.3 s delay.
    Frames(4);
    EXPECT_THAT(calls, ElementsAre("reload Level 2"));
}

TEST_F(WinScreen, ACompletedDoublePaysOnceThenHidesTheMrecShowsTheBannerAndReloads) {
    GameWinScreen* win = Win();
    // The balance is read first, so the checks hold for any starting amount.
    const int cash = game->GetCash();
    EXPECT_CALL(ads, ShowReward("CashBonus", _)).Times(1);
    EXPECT_CALL(ads, HideMRec());
    EXPECT_CALL(ads, DisplayBanner());

    win->doubleButton->onClick.Invoke();
    // The lock must swallow this call; otherwise a second ad would be asked for, against Times(1).
    win->DoubleRewarded(win->doubleButton.get());  // a second tap while the ad runs
    RewardAnswer(pendingReward, RewardedState::Completed);
    // The reward is paid when the answer arrives, before the reload delay starts.
    EXPECT_EQ(game->GetCash(), cash + 2000);
    Seconds(0.25f);
    EXPECT_THAT(calls, IsEmpty());
    // The reload must fall between 0.25 s and 0.35 s after the answer.
    Seconds(0.1f);
    EXPECT_THAT(calls, ElementsAre("reload Level 2"));
    // Checked again after the reload, in case the delayed part pays a second time.
    EXPECT_EQ(game->GetCash(), cash + 2000);
}

// An answer that earns nothing, with the toast text the player should see for it.
struct GiveUp {
    const char* name;
    RewardedState state;
    const char* toast;
};
void PrintTo(const GiveUp& c, std::ostream* os) { *os << c.name; }

class WinDoubleGivesUp : public WinScreen, public ::testing::WithParamInterface<GiveUp> {};

TEST_P(WinDoubleGivesUp, OnlyTheToastAndTheButtonsComeBack) {
    GameWinScreen* win = Win();
    const int cash = game->GetCash();
    win->DoubleRewarded(win->doubleButton.get());
    EXPECT_FALSE(win->nextButton->interactable());
    EXPECT_FALSE(win->closeButton->interactable());
    EXPECT_CALL(ads, ShowInter(_, _)).Times(0);
    win->NextGame(win->nextButton.get());  // locked while the ad runs
    // NextGame hides its button when it runs, so a button that is still active shows that the call
    // was refused.
    EXPECT_TRUE(win->nextButton->gameObject()->activeSelf());

    RewardAnswer(pendingReward, GetParam().state);
    Frame();
    // A fatal check, because the next line reads the first toast.
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_EQ(toast.shown[0].text, GetParam().toast);
    EXPECT_EQ(game->GetCash(), cash);
    EXPECT_FALSE(win->IsLocked());
    EXPECT_TRUE(win->nextButton->interactable());
    EXPECT_TRUE(win->doubleButton->interactable());
    EXPECT_TRUE(win->closeButton->interactable());
    // Long enough for a wrongly started reload, due after about 0.3 s, to show itself.
    Seconds(1.f);
    EXPECT_THAT(calls, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, WinDoubleGivesUp,
                         ::testing::Values(GiveUp{"skipped", RewardedState::Skip, "Reward ads skipped"},
                                           GiveUp{"missing", RewardedState::NotAvailable,
                                                  "No ads available"}),
                         vl::test::CaseName{});

TEST_F(WinScreen, WithNoAdServiceTheDoubleGivesTheButtonsBackAtOnce) {
    // Removed before the button is pressed, so the request has no service to go to.
    MainGame::Services::Interfaces::IAdService::instance.reset();
    GameWinScreen* win = Win();
    win->DoubleRewarded(win->doubleButton.get());
    // No frame runs in between: without a service the lock is released inside the call itself.
    EXPECT_FALSE(win->IsLocked());
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_EQ(toast.shown[0].text, "No ads available");
}

TEST_F(WinScreen, NextLocksTheDoubleAndTheClose) {
    GameWinScreen* win = Win();
    EXPECT_CALL(ads, ShowReward(_, _)).Times(0);
    // The first choice wins. The two after it are ignored, so one reload is recorded, with no
    // rewarded ad and no in-game screen.
    win->NextGame(win->nextButton.get());
    win->DoubleRewarded(win->doubleButton.get());
    win->Close();
    Seconds(1.f);
    EXPECT_THAT(calls, ElementsAre("reload Level 2"));
}

TEST_F(WinScreen, CloseOpensTheInGameScreenAndLeavesTheTimerPaused) {
    GameWinScreen* win = Win();
    win->closeButton->onClick.Invoke();
    EXPECT_THAT(calls, IsEmpty()) << "the content hides first";
    Seconds(0.4f);
    EXPECT_THAT(calls, ElementsAre("in-game screen"));
    // Closing returns to the in-game screen but does not restart the timer, unlike a retry on the
    // lose screen.
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(WinScreen, FadesAndGrowsInThenFadesOutAndIsDestroyed) {
    // Shown through the manager directly, so that the test itself steps through the frames of the
    // in-animation.
    auto* win = dynamic_cast<GameWinScreen*>(ScreenMgr::ScreenManager::Instance->Show("GameWinScreen"));
    vl::Ref<GameWinScreen> held(win);
    UntilActive(win);  // the show step starts the in-animation
    EXPECT_THAT(events, ElementsAre("GameWinScreen shown"));
    vl::CanvasGroup* group = win->GetComponent<vl::CanvasGroup>();
    // One frame of the tween has run: it started from alpha 0 and scale 0.8.
    EXPECT_NEAR(group->alpha(), 0.f, 0.15f);
    EXPECT_NEAR(win->transform()->localScale().x, 0.8f, 0.03f);
    // About 0.15 s in, the fade is between its ends; after 0.35 s in total it must have reached
    // exactly 1.
    Seconds(0.15f);
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    EXPECT_TRUE(win->IsTransitioning());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_FLOAT_EQ(win->transform()->localScale().x, 1.f);
    EXPECT_FALSE(win->IsTransitioning());

    ScreenMgr::ScreenManager::Instance->Hide(win);
    // Fading out takes longer than 0.3 s and less than 0.6 s, and the object is destroyed at its
    // end.
    Seconds(0.3f);
    ASSERT_TRUE(held);
    EXPECT_GT(group->alpha(), 0.f);
    Seconds(0.3f);
    EXPECT_FALSE(held);
    EXPECT_THAT(events, ElementsAre("GameWinScreen shown", "GameWinScreen hidden"));
}

}  // namespace
}  // namespace ui_test
