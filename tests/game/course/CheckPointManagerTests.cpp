// The checkpoint manager and the reach, on a course built in code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/input/Handheld.h"
#include "game/course/checkpoints/CheckPointProcessUI.h"
#include "game/course/checkpoints/RewardInGame.h"
#include "game/foundation/ports/IShowReward.h"
#include "game/foundation/ports/IUIEffect.h"
#include "tests/game/course/CourseTest.h"
#include "tests/support/CaseName.h"

namespace course_test {
namespace {

using ::testing::_;

// Exercises the checkpoint manager and its checkpoints through a common sequence: build the
// course, store an index if the case needs one, add racers, start the manager and let frames run.
// Tests then either call the manager directly or hand a racer to HandleEnter, which skips the
// physics sensor, and compare the stored index, the triggered flags, the racers' positions and the
// rewards. Smaller fixtures add a progress bar, a reward station, a grid position or a key
// checkpoint. Saved values are read back through the preferences, so they show what was really
// stored and not just what the manager reports.
vl::Vector3 At(CheckPoint* checkpoint) { return checkpoint->spawnPoint->position(); }

TEST_F(CourseTest, FreshMapPutsRacersAtEntryZeroAndReportsTheStartOnce) {
    BuildCourse(3);
    // Both expectations come before StartManager because the start itself makes these calls. Once
    // means once for the map, though two racers are placed and two frames run.
    EXPECT_CALL(*tracking, InGameEnter(kWorld)).Times(1);
    EXPECT_CALL(*tracking, WorldCheckPoint(kWorld, 0)).Times(1);
    CheckPointUser* player = AddRacer("Player");
    CheckPointUser* bot = AddRacer("Bot", {8.f, 0.f, 5.f});
    StartManager({player, bot});
    Frames(2);

    EXPECT_EQ(player->transform()->position(), At(checkpoints[0]));
    EXPECT_EQ(bot->transform()->position(), At(checkpoints[0]));
    EXPECT_TRUE(checkpoints[0]->triggered);
    EXPECT_FALSE(checkpoints[1]->triggered);
    EXPECT_FALSE(checkpoints[1]->greenArrow->activeSelf());
}

TEST_F(CourseTest, StoredIndexBeyondTheListReadsAsTheLastEntryAndStaysStored) {
    BuildCourse(3);
    Store(99);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    Frames(2);

    // Index 99 in a list of three is clamped to 2 on reading, while the preference itself keeps
    // 99.
    EXPECT_EQ(manager->GetCheckPointLastIndex(), 2);
    EXPECT_EQ(player->transform()->position(), At(checkpoints[2]));
    EXPECT_EQ(Stored(), 99);
    int x = 0, z = 0;
    // The point is 1 m beyond the last checkpoint at z 20, and from the last entry there is no
    // next one to span a grid to.
    EXPECT_FALSE(manager->GetCellIndex({0.f, 0.f, 21.f}, x, z));
}

TEST_F(CourseTest, EmptyListMovesNobody) {
    // BuildCourse is not called, so the manager starts with no entries. The start and both skips
    // must cope with that and leave the racer where it was.
    CheckPointUser* player = AddRacer("Player", {3.f, 0.f, 3.f});
    StartManager({player});
    Frames(2);
    manager->SkipAndRespawnCheckpoint(1);
    manager->SkipCheckPoint(-2);

    EXPECT_EQ(player->transform()->position(), vl::Vector3(3.f, 0.f, 3.f));
    EXPECT_EQ(manager->GetCheckPointLast(), nullptr);
}

// A progress bar over the active scene, as the course has it.
class WithProgressBar : public CourseTest {
protected:
    void AddBar() {
        vl::GameObject* go = vl::GameObject::Create("ProgressBar");
        bar = go->AddComponent<CheckPointProcessUI>();
        bar->isSceneCurrent = true;
    }
    CheckPointProcessUI* bar = nullptr;
};

TEST_F(WithProgressBar, OneReachPassesEveryMarkAndALaterOneRewritesOnlyTheRunTime) {
    BuildCourse(8);
    AddBar();
    // Entry 1 of 8 reads as 25 percent and entry 7 as 100, so a single reach crosses 50, 70 and
    // 100. The 20 mark, already behind but without a time, is expected to get the same one.
    Store(1);
    CheckPointUser* player = AddRacer("Player");
    EXPECT_CALL(*tracking, WorldCompleted(kWorld)).Times(2);
    StartManager({player});
    manager->checkPointProcessUI = bar;
    // Lets the run's time grow above zero, so a written time can be told from an empty one.
    Frames(30);

    manager->SetCheckPointLastIndex(checkpoints[7]);
    // Key -1 holds the time of the latest run, while keys 20 to 100 keep the time of the first
    // pass through each mark.
    const float first = prefs->GetTime(kScene, -1);
    EXPECT_GT(first, 0.f);
    for (int mark : {20, 50, 70, 100}) EXPECT_FLOAT_EQ(prefs->GetTime(kScene, mark), first) << mark;
    EXPECT_EQ(manager->GetProcessCheckPoints(), 100);

    Frames(30);
    // Reached again half a second later: only the -1 entry may grow.
    manager->SetCheckPointLastIndex(checkpoints[7]);
    EXPECT_GT(prefs->GetTime(kScene, -1), first);
    for (int mark : {20, 50, 70, 100}) EXPECT_FLOAT_EQ(prefs->GetTime(kScene, mark), first) << mark;
}

TEST_F(CourseTest, ReachWithoutTimerUiAdsOrTrackingStillStoresTheIndex) {
    BuildCourse(3);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    checkpoints[2]->isFinalCheckPoint = true;
    Frames(2);
    // The services go after the start has run normally, so the warnings below come from the reach
    // alone.
    vl::Objects::DestroyImmediate(timer->gameObject());
    IUIManager::Instance.reset();
    IAdService::instance.reset();
    IGameTrackingService::Instance.reset();
    vl::LogCapture log;

    checkpoints[2]->HandleEnter(player->gameObject());

    // Storing the index must not depend on the services: each missing one costs a warning, never
    // the player's progress.
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no UI manager"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no timer manager"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no game tracking"));
}

TEST_F(CourseTest, SkipBackResetsOnlyBothEndsAndStoresTheTarget) {
    BuildCourse(8);
    Store(5);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    Frames(2);
    // The skip is reported with the entry being left, 5, and not with the target, 2.
    EXPECT_CALL(*tracking, SkipLevel(kWorld, 5)).Times(1);

    manager->SkipCheckPoint(-3);

    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(checkpoints[5]->triggered);
    EXPECT_FALSE(checkpoints[2]->triggered);
    // Entries 3 and 4 were not entered in this test. They count as triggered because the start
    // marks what lies before the stored index, and a skip from 5 to 2 clears just those two ends.
    EXPECT_TRUE(checkpoints[3]->triggered);
    EXPECT_TRUE(checkpoints[4]->triggered);
    EXPECT_TRUE(checkpoints[3]->greenArrow->activeSelf());
    EXPECT_EQ(player->currentCheckpoint(), checkpoints[2]);
}

TEST_F(CourseTest, SkipPastTheEndLandsOnTheLastWithoutStoring) {
    BuildCourse(8);
    Store(6);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    Frames(2);

    // 6 + 2 would be entry 8, one past the list, so the racer gets entry 7 and the stored 6 stays.
    manager->SkipCheckPoint(2);

    EXPECT_EQ(player->currentCheckpoint(), checkpoints[7]);
    EXPECT_EQ(Stored(), 6);
}

TEST_F(CourseTest, ForwardSkipStoresOnlyWhenTheRevivedPlayerMeetsTheSensor) {
    BuildCourse(8);
    Store(3);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    Frames(2);

    manager->SkipCheckPoint(1);
    // The skip only moves the respawn target; progress still waits for the player to arrive.
    EXPECT_EQ(Stored(), 3);
    vl::Engine::Frame(kDt);
    // The spawn point lies inside the checkpoint's sensor box, so the revived player touches the
    // sensor, and the frames that follow let physics report it and store 4.
    manager->RespawnAll();
    EXPECT_EQ(player->transform()->position(), At(checkpoints[4]));
    Frames(3);

    EXPECT_EQ(Stored(), 4);
    EXPECT_TRUE(checkpoints[4]->triggered);
}

struct CellCase {
    const char* name;
    vl::Vector3 position;
    bool inside;
    int x, z;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellGrid : public CourseTest, public ::testing::WithParamInterface<CellCase> {};

// Containers at z 0 and z 8 facing +z: a grid 8 m across in 2 columns and 8 m along in 4 rows.
TEST_P(CellGrid, CellOfThePositionBetweenTheReachedCheckpointAndTheNext) {
    BuildCourse(2);
    checkpoints[1]->transform()->set_position({0.f, 0.f, 8.f});
    StartManager({});
    // Starting from 7 shows that a miss writes -1 to both outputs and does not leave them as they
    // were.
    int x = 7, z = 7;
    EXPECT_EQ(manager->GetCellIndex(GetParam().position, x, z), GetParam().inside);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(z, GetParam().z);
}

// Columns are 4 m wide and start at x -4; rows are 2 m long. For "right far", x 3 is 7 m from the
// left edge, which gives column 1, and z 7.9 falls in row 3, from 6 to 8.
INSTANTIATE_TEST_SUITE_P(Positions, CellGrid,
                         ::testing::Values(CellCase{"left near", {-3.f, 0.f, 1.f}, true, 0, 0},
                                           CellCase{"right far", {3.f, 0.f, 7.9f}, true, 1, 3},
                                           CellCase{"past the next", {0.f, 0.f, 9.f}, false, -1, -1},
                                           CellCase{"behind", {0.f, 0.f, -0.1f}, false, -1, -1}),
                         vl::test::CaseName{});

TEST_F(CourseTest, GridWithoutCellsOrAtTheLastCheckpointFindsNothing) {
    BuildCourse(2);
    StartManager({});
    int x = 0, z = 0;
    // A grid with no rows or a negative column count has no cells, so the lookup has to fail
    // before it can divide by them.
    manager->rows = 0;
    EXPECT_FALSE(manager->GetCellIndex({0.f, 0.f, 1.f}, x, z));
    EXPECT_EQ(x, -1);
    manager->rows = 4;
    manager->columns = -1;
    EXPECT_FALSE(manager->GetCellIndex({0.f, 0.f, 1.f}, x, z));
    manager->columns = 2;
    checkpoints[1]->transform()->set_position({0.f, 0.f, 0.f});  // no length to the next
    EXPECT_FALSE(manager->GetCellIndex({0.f, 0.f, 0.f}, x, z));
    checkpoints[1]->transform()->set_position({0.f, 0.f, 10.f});
    // Entry 1 is the last of two, so there is no stretch ahead to divide into cells.
    Store(1);
    EXPECT_FALSE(manager->GetCellIndex({0.f, 0.f, 11.f}, x, z));
    EXPECT_EQ(z, -1);
}

struct PercentCase {
    const char* name;
    int stored, percent;
};
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.name; }
class Percent : public ::testing::TestWithParam<PercentCase> {};
TEST_P(Percent, OfEightCheckpoints) {
    EXPECT_EQ(CheckPointProcessUI::PercentFor(GetParam().stored, 8), GetParam().percent);
}
INSTANTIATE_TEST_SUITE_P(Stored, Percent,
                         ::testing::Values(PercentCase{"start", 0, 0}, PercentCase{"first", 1, 25},
                                           PercentCase{"half to even", 4, 62}, PercentCase{"half up", 6, 88},
                                           PercentCase{"last", 7, 100}, PercentCase{"negative", -3, 0}),
                         vl::test::CaseName{});

// A reward station that records how it was opened.
class FakeStation : public vl::Component, public MainGame::UI::IShowReward {
public:
    bool skipAds() const override { return skip; }
    void set_skipAds(bool value) override { skip = value; }
    // Records the skipAds value in force at the moment of opening: true for a free popup, false
    // for one that asks for an ad.
    void ShowRewardInGame() override { opened.push_back(skip); }
    bool skip = false;
    std::vector<bool> opened;
};

class Rewards : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        BuildCourse(3);
        player = AddRacer("Player");
        StartManager({player});
        Frames(2);
        station = services->AddComponent<FakeStation>();
        cp = checkpoints[1];
        // The station component is passed twice, once as the object the reference hangs on and
        // once as the interface it gives out.
        cp->_showReward = vl::Ref<MainGame::UI::IShowReward>(station, station);
        reward = cp->gameObject()->AddComponent<RewardInGame>();
        reward->value = 7;
    }
    int Cash() { return vl::PlayerPrefs::GetInt("user_cash", 0); }
    // The count starts at 1 when nothing is stored, so one ticket makes it 2.
    int Spins() { return vl::PlayerPrefs::GetInt("SpinCount", 1); }
    CheckPointUser* player = nullptr;
    FakeStation* station = nullptr;
    CheckPoint* cp = nullptr;
    RewardInGame* reward = nullptr;
};

TEST_F(Rewards, FreeRewardOpensTheFreePopupAndNeverGivesCoins) {
    cp->isFreeReward = true;
    // An ad is on offer here as well, which shows that the free reward is decided before the ad is
    // considered.
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    cp->HandleEnter(player->gameObject());
    EXPECT_EQ(station->opened, std::vector<bool>{true});
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(Rewards, AvailableAdOffersThePopupForAnAd) {
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    cp->HandleEnter(player->gameObject());
    EXPECT_EQ(station->opened, std::vector<bool>{false});
    EXPECT_EQ(Cash(), 0);
}

TEST_F(Rewards, FinalCheckpointGivesCoinsAndOpensTheWinScreenEvenWithAnAd) {
    cp->isFinalCheckPoint = true;
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    EXPECT_CALL(ui, OpenGameWin()).Times(1);
    cp->HandleEnter(player->gameObject());
    // Being the final checkpoint outranks the ad: the popup stays shut and the 7 coins are paid
    // directly.
    EXPECT_TRUE(station->opened.empty());
    EXPECT_EQ(Cash(), 7);
}

TEST_F(Rewards, WithoutAnAdTheFallbackIsATicketOrCoins) {
    cp->isSpinTicket = true;
    cp->HandleEnter(player->gameObject());
    EXPECT_EQ(Spins(), 2);
    checkpoints[2]->gameObject()->AddComponent<RewardInGame>()->value = 3;
    checkpoints[2]->HandleEnter(player->gameObject());
    // Exactly 3, not 10: the ticket at the first checkpoint was given in place of its 7 coins, not
    // on top of them.
    EXPECT_EQ(Cash(), 3);
    EXPECT_EQ(Stored(), 2);
}

TEST_F(Rewards, FreeRewardWithoutItsStationFallsThroughToCoins) {
    cp->isFreeReward = true;
    // The free popup has nothing to open, and no ad is available by default, so the reward ends at
    // the coins.
    cp->_showReward.reset();
    cp->HandleEnter(player->gameObject());
    EXPECT_EQ(Cash(), 7);
}

TEST_F(Rewards, BotAtAnUnreachedCheckpointOnlyTakesItAsItsRespawn) {
    CheckPointUser* bot = AddRacer("Bot");
    // Set after the fixture has started the manager, so the report made at the start is not
    // counted against the bot.
    EXPECT_CALL(*tracking, WorldCheckPoint(_, _)).Times(0);
    // The counter is shared by the whole process, so the test compares with its value just before
    // the reach.
    const int vibrations = vl::Handheld::vibrationCount();
    cp->HandleEnter(bot->gameObject());
    EXPECT_EQ(bot->currentCheckpoint(), cp);
    EXPECT_FALSE(cp->triggered);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(vl::Handheld::vibrationCount(), vibrations);
    EXPECT_EQ(player->currentCheckpoint(), checkpoints[0]);
}

// The effect completes its show at once and counts shows and hides.
class FakeEffect : public vl::Component, public MainGame::UI::IUIEffect {
public:
    void Show(std::function<void()> completion) override {
        ++shows;
        // Completing inside the call lets the hide that follows a show happen within HandleEnter,
        // so the test can count it without running frames.
        if (completion) completion();
    }
    void Hide(std::function<void()>) override { ++hides; }
    int shows = 0, hides = 0;
};

class KeyCheckpoint : public CourseTest, public ::testing::WithParamInterface<int> {};

// "Level 3" is second in the order "2,3,1,4,5".
TEST_P(KeyCheckpoint, UnlocksTheNextMapOnlyWhileItIsLocked) {
    const int level = GetParam();
    prefs->SetLevel(level);
    BuildCourse(3);
    CheckPoint* cp = checkpoints[1];
    cp->isKeyUnlockMap = true;
    cp->gate = vl::GameObject::Create("Gate", cp->transform());
    cp->key = vl::GameObject::Create("Key", cp->transform());
    // Both start switched off, so finding them on afterwards proves that the unlock did it.
    cp->gate->SetActive(false);
    cp->key->SetActive(false);
    CheckPointUser* player = AddRacer("Player");
    StartManager({player});
    auto* effect = services->AddComponent<FakeEffect>();
    manager->textEffect = vl::Ref<MainGame::UI::IUIEffect>(effect, effect);
    Frames(2);

    cp->HandleEnter(player->gameObject());

    // Level 1 is raised to 2, with one show, one hide and the gate and key on. Level 2 is already
    // there, so nothing may change.
    const bool locked = level < 2;
    EXPECT_EQ(prefs->GetLevel(), locked ? 2 : level);
    EXPECT_EQ(effect->shows, locked ? 1 : 0);
    EXPECT_EQ(effect->hides, locked ? 1 : 0);
    EXPECT_EQ(cp->gate->activeSelf(), locked);
    EXPECT_EQ(cp->key->activeSelf(), locked);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyCheckpoint, ::testing::Values(1, 2),
                         vl::test::CaseNameBy([](int level) { return "level_" + std::to_string(level); }));

TEST_F(CourseTest, WithoutAManagerACheckpointStaysRedAndWarns) {
    BuildCourse(1);
    vl::LogCapture log;
    // BuildCourse leaves the checkpoint inactive. Switching it on here, with no StartManager
    // before it, wakes it without a manager.
    checkpoints[0]->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "CheckpointManager chưa được khởi tạo!"));
    EXPECT_TRUE(checkpoints[0]->redArrow->activeSelf());
}

}  // namespace
}  // namespace course_test
