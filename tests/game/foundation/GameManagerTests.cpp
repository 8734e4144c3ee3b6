// The game manager's scene start, state, cash, scene indices and map order.
#include <ostream>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Transform.h"
#include "game/foundation/player/UserData.h"
#include "tests/game/foundation/GameManagerFixture.h"
#include "tests/support/CaseName.h"

namespace gamemanager_test {
namespace {

using ::testing::_;
using ::testing::InSequence;

TEST_F(GameManagerTest, FreshStoreSceneStartCountsRestoresCashAndMarksPlayed) {
    GameManager* gm = StartManager();

    EXPECT_EQ(GameManager::Instance.get(), gm);
    // Despite its name this value behaves as a counter: one scene start takes it to 1, and each
    // accepted LoadSceneIndex adds another.
    EXPECT_EQ(prefs->GetFirstOpenLevel(), 1);
    EXPECT_TRUE(prefs->IsPlayedGame());
    EXPECT_EQ(gm->GetCash(), 0);
    EXPECT_EQ(gm->GetState(), GameState::Playing);
    EXPECT_EQ(gm->CurrentNumber().value(), 5);
    EXPECT_FALSE(gm->IsToolCheat());
    EXPECT_FALSE(gm->IsInitADS());
}

TEST_F(GameManagerTest, EachSceneStartReadsTheStoredCashAgainAndCountsOnce) {
    StartManager()->SaveCash(40);
    // The store now differs from what the first manager saved, so a result of 40 below would mean
    // the cash was carried over instead of read again.
    prefs->SetCash(75);  // the shop's copy wrote the same key meanwhile

    SwitchScene("Level 3", 4);
    GameManager* next = StartManager();

    EXPECT_EQ(GameManager::Instance.get(), next);
    EXPECT_EQ(next->GetCash(), 75);
    EXPECT_EQ(prefs->GetFirstOpenLevel(), 2);
}

TEST_F(GameManagerTest, SetStateRaisesOnceAndLogsOnlyOnAChange) {
    GameManager* gm = StartManager();
    std::vector<GameState> raised;
    auto c = gm->OnStateChanged().Subscribe([&](GameState s) { raised.push_back(s); });
    vl::LogCapture log;

    // The manager starts in Playing, so this call and the second Paused are no changes. Four calls
    // leave two events and two log lines. Subscribing does not replay the current state either, or
    // the list would start with Playing.
    gm->SetState(GameState::Playing);
    gm->SetState(GameState::Paused);
    gm->SetState(GameState::Paused);
    gm->SetState(GameState::Playing);

    EXPECT_EQ(raised, (std::vector<GameState>{GameState::Paused, GameState::Playing}));
    EXPECT_EQ(log.Count("Game state changed to: Paused"), 1);
    EXPECT_EQ(log.Count("Game state changed to: Playing"), 1);
    EXPECT_EQ(gm->GetState(), GameState::Playing);
}

TEST_F(GameManagerTest, CallReviveLogsThenPlaysThenResetsTheStage) {
    GameManager* gm = StartManager();
    // Pausing first gives CallRevive a real state change to raise; it happens before the log
    // capture and the subscriptions, so it shows up in neither.
    gm->SetState(GameState::Paused);
    std::vector<std::string> order;
    vl::LogCapture log;
    auto a = gm->OnStateChanged().Subscribe([&](GameState) { order.push_back("state"); });
    auto b = gm->OnResetStageAction().Subscribe([&] { order.push_back("reset"); });

    gm->CallRevive();

    EXPECT_EQ(order, (std::vector<std::string>{"state", "reset"}));
    // An assert, because the next lines index into the log and would read past its end if it were
    // shorter.
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].message, "Call Revive");
    EXPECT_EQ(log.lines()[1].message, "Game state changed to: Playing");

    order.clear();
    gm->CallRevive();  // already playing: the stage still resets
    EXPECT_EQ(order, (std::vector<std::string>{"reset"}));
}

TEST_F(GameManagerTest, CashWritesTheStoreAndTheRewardNamesItsSource) {
    GameManager* gm = StartManager();
    vl::Transform* from = vl::GameObject::Create("Coin")->transform();
    std::vector<vl::Transform*> rewards;
    auto c = gm->OnAddCashReward().Subscribe([&](vl::Transform* t) { rewards.push_back(t); });
    std::vector<int> seen;
    auto d = gm->CurrentCash().Subscribe([&](const int& v) { seen.push_back(v); });

    gm->SaveCashReward(30, from);
    gm->AddCash(12);
    gm->MinusCash(50);

    // Only SaveCashReward raises the reward event; the plain AddCash and MinusCash leave it alone,
    // so the source appears once.
    EXPECT_EQ(rewards, (std::vector<vl::Transform*>{from}));
    // Subscribing to the cash delivers the current value at once, hence the leading 0. Then 0 + 30
    // = 30, 30 + 12 = 42, and 42 - 50 stops at 0 instead of going negative.
    EXPECT_EQ(seen, (std::vector<int>{0, 30, 42, 0}));
    EXPECT_EQ(prefs->GetCash(), 0);
}

TEST_F(GameManagerTest, TicketRewardAddsSpinsThroughThePlayerDataAndNamesItsSource) {
    TempResources resources;
    // The asset names only its type, so the spin count comes from the store and not from this
    // file.
    resources.Write("UserData.json", R"({"$type": "UserData"})");
    GameManager* gm = StartManager();
    vl::Transform* from = vl::GameObject::Create("Ticket")->transform();
    std::vector<vl::Transform*> rewards;
    auto c = gm->OnAddTicketReward().Subscribe([&](vl::Transform* t) { rewards.push_back(t); });
    // Taken after the manager's own scene start, so saves made there do not count towards the
    // check below.
    const int saves = vl::PlayerPrefs::SaveCount();

    gm->SaveTicketReward(2, from);

    // Stops the test before the next line would dereference a null pointer. The count there is 1 +
    // 2 = 3.
    ASSERT_NE(UserData::Ins(), nullptr);
    EXPECT_EQ(UserData::Ins()->GetSpinCount(), 3);   // a fresh store holds one ticket
    EXPECT_GT(vl::PlayerPrefs::SaveCount(), saves);  // the player data flushes its spin count
    EXPECT_EQ(rewards, (std::vector<vl::Transform*>{from}));
}

TEST_F(GameManagerTest, TicketRewardWithoutPlayerDataIsLoggedAndStillRaised) {
    TempResources resources;  // holds no player data asset
    GameManager* gm = StartManager();
    int rewards = 0;
    auto c = gm->OnAddTicketReward().Subscribe([&](vl::Transform*) { ++rewards; });
    vl::LogCapture log;

    // A null source is allowed; the event still goes out, so listeners have to cope with a null
    // transform.
    gm->SaveTicketReward(1, nullptr);

    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "spin ticket(s) not added"));
    EXPECT_EQ(rewards, 1);
    // The fallback of -1 coming back shows that the key was never written, which a fallback of 0
    // could not tell from a stored zero.
    EXPECT_EQ(vl::PlayerPrefs::GetInt("SpinCount", -1), -1);
}

TEST_F(GameManagerTest, MinusCashRefusesANegativeAmountAndAddCashSaturates) {
    GameManager* gm = StartManager();
    gm->SaveCash(10);
    vl::LogCapture log;

    // Subtracting -5 would raise the cash to 15; the amount is refused with a warning and the
    // balance stays at 10.
    gm->MinusCash(-5);
    EXPECT_EQ(gm->GetCash(), 10);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "MinusCash"));

    // 2147483600 + 1000 is past the largest 32-bit int, 2147483647, so the sum is held at that
    // limit rather than wrapping to a negative balance.
    gm->SaveCash(2147483600);
    gm->AddCash(1000);
    EXPECT_EQ(prefs->GetCash(), 2147483647);
}

TEST_F(GameManagerTest, NumberRuleOpensWinAtTenAndLoseAtZeroThenGoesBackToFive) {
    GameManager* gm = StartManager();
    {
        // Expectations made inside this block must be met in this order; each also allows exactly
        // one call, so a screen opened twice fails.
        InSequence order;
        EXPECT_CALL(ui, OpenGameWin());
        EXPECT_CALL(ui, OpenGameLose());
    }
    // The number starts at 5, so the fifth increase reaches 10, opens the win screen and puts it
    // back to 5. The five decreases then reach 0, open the lose screen and reset it again.
    for (int i = 0; i < 5; ++i) gm->IncreaseNumber();
    EXPECT_EQ(gm->CurrentNumber().value(), 5);
    for (int i = 0; i < 5; ++i) gm->DecreaseNumber();
    EXPECT_EQ(gm->CurrentNumber().value(), 5);
}

TEST_F(GameManagerTest, WinGameOpensTheWinScreenAndLoseGameReportsTheDeathPoint) {
    GameManager* gm = StartManager();
    // LoseGame takes its last argument for the death point from the checkpoint manager. The single
    // expected DeadPoint call also means WinGame must not report one.
    checkpoints.lastIndex = 4;
    EXPECT_CALL(ui, OpenGameWin());
    EXPECT_CALL(ui, OpenGameLose());
    EXPECT_CALL(*tracking, DeadPoint(0, 0, 2, 4));  // "Level 2" is build index 3: world 2

    gm->WinGame();
    gm->LoseGame();
}

TEST_F(GameManagerTest, NewGameClearsOnlyThatScenesCheckpointAndTimes) {
    GameManager* gm = StartManager();
    prefs->SetCheckPointLast("Level 3 Lava", 6);
    // Times are kept per scene and index, and -1 is an index of its own, so both entries need
    // clearing.
    prefs->SetTime(12.5f, "Level 3 Lava", 70);
    prefs->SetTime(40.f, "Level 3 Lava", -1);
    // A control entry: it must survive, or NewGame would be wiping the progress of other maps.
    prefs->SetCheckPointLast("Level 1", 3);

    gm->NewGame("Level 3 Lava");

    EXPECT_EQ(prefs->GetCheckPointLast("Level 3 Lava"), 0);
    EXPECT_EQ(prefs->GetTime("Level 3 Lava", 70), 0.f);
    EXPECT_EQ(prefs->GetTime("Level 3 Lava", -1), 0.f);
    EXPECT_EQ(prefs->GetCheckPointLast("Level 1"), 3);
}

TEST_F(GameManagerTest, LoadSceneIndexMovesTheIndicesCountsAndTransitions) {
    GameManager* gm = StartManager();
    {
        // Scene 4 is expected twice because loading the current scene again still has to start a
        // transition.
        InSequence order;
        EXPECT_CALL(transitions, TransitionToScene(2));
        EXPECT_CALL(transitions, TransitionToScene(4));
        EXPECT_CALL(transitions, TransitionToScene(4));
    }
    EXPECT_EQ(GameManager::currentSceneIndex, -1);
    EXPECT_EQ(GameManager::previousSceneIndex, -1);

    gm->LoadSceneIndex(2);
    // The old current index moves into the previous one, and before the first load that was -1.
    EXPECT_EQ(GameManager::previousSceneIndex, -1);
    EXPECT_EQ(GameManager::currentSceneIndex, 2);
    gm->LoadSceneIndex(4);
    EXPECT_EQ(GameManager::previousSceneIndex, 2);
    EXPECT_EQ(GameManager::currentSceneIndex, 4);
    gm->LoadSceneIndex(4);  // the same scene again: the indices stay, the counter and the load do not
    EXPECT_EQ(GameManager::previousSceneIndex, 2);
    EXPECT_EQ(GameManager::currentSceneIndex, 4);
    EXPECT_EQ(prefs->GetFirstOpenLevel(), 4);  // the scene start, then three loads
    EXPECT_TRUE(gm->CanLoadPreviousScene());
}

TEST_F(GameManagerTest, LoadSceneIndexOutsideTheBuildListChangesNothing) {
    GameManager* gm = StartManager();
    vl::LogCapture log;

    // The build list has seven entries, 0 to 6, so 7 is the first index past the end. The
    // transition mock is strict and has no expectation here, so a transition started by either
    // call would fail the test too.
    gm->LoadSceneIndex(7);
    gm->LoadSceneIndex(-1);

    EXPECT_EQ(GameManager::currentSceneIndex, -1);
    EXPECT_EQ(prefs->GetFirstOpenLevel(), 1);
    EXPECT_EQ(log.Count("is not in the build list"), 2);
}

TEST_F(GameManagerTest, LoadPreviousSceneGoesBackOnlyPastTheLobby) {
    GameManager* gm = StartManager();
    vl::LogCapture log;

    gm->LoadPreviousScene();  // nothing loaded through the manager yet
    // The log line holds the previous index, then the current one; both are -1 until the first
    // load.
    EXPECT_TRUE(log.Contains("-1 -1"));
    EXPECT_EQ(log.Count("Chưa có scene trước đó để load!"), 1);

    // TransitionToScene is overloaded for an index and a name, so a typed matcher is needed to
    // pick the index version. The three calls are the loads of 1, 3 and 5; the refused step back
    // in between must add none.
    EXPECT_CALL(transitions, TransitionToScene(::testing::A<std::int32_t>())).Times(3);
    gm->LoadSceneIndex(1);
    gm->LoadSceneIndex(3);
    log.Clear();
    gm->LoadPreviousScene();  // the previous one is the lobby
    EXPECT_TRUE(log.Contains("1 3"));
    EXPECT_EQ(log.Count("Chưa có scene trước đó để load!"), 1);
    EXPECT_FALSE(gm->CanLoadPreviousScene());

    // The refused step back left the pair at previous 1, current 3, so this load makes it 3 and 5,
    // and scene 3 lies past the lobby.
    gm->LoadSceneIndex(5);
    ::testing::Mock::VerifyAndClearExpectations(&transitions);
    EXPECT_CALL(transitions, TransitionToScene(3));
    log.Clear();
    // Going back works like a normal load: 3 becomes current and 5 becomes previous, so the two
    // indices swap.
    gm->LoadPreviousScene();
    EXPECT_TRUE(log.Contains("3 5"));
    EXPECT_EQ(GameManager::currentSceneIndex, 3);
    EXPECT_EQ(GameManager::previousSceneIndex, 5);
}

TEST_F(GameManagerTest, ReloadSceneTransitionsToTheActiveSceneByName) {
    GameManager* gm = StartManager();
    // The std::string argument selects the overload that takes a name.
    EXPECT_CALL(transitions, TransitionToScene(std::string("Level 2")));
    gm->ReloadScene();
    // Reloading by name bypasses LoadSceneIndex, so the indices keep their starting value.
    EXPECT_EQ(GameManager::currentSceneIndex, -1);
}

TEST_F(GameManagerTest, MissingTransitionManagerIsLoggedAndTheCallReturns) {
    GameManager* gm = StartManager();
    ITransitionManager::instance.reset();
    vl::LogCapture log;

    gm->ReloadScene();
    gm->LoadSceneIndex(2);

    // One message from each of the two calls.
    EXPECT_EQ(log.Count("no transition manager"), 2);
}

TEST_F(GameManagerTest, WorldIdIsTheBuildIndexMinusOne) {
    GameManager* gm = StartManager();
    vl::LogCapture log;
    // "Lobby" is build index 1, giving 0, and "Level 2 Night" is build index 6, giving 5. A name
    // that is not in the list gives -1 and a warning.
    EXPECT_EQ(gm->GetSceneIndex("Lobby"), 0);
    EXPECT_EQ(gm->GetSceneIndex("Level 1"), 1);
    EXPECT_EQ(gm->GetSceneIndex("Level 2 Night"), 5);
    EXPECT_EQ(gm->GetSceneIndex("Level 9"), -1);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "Scene 'Level 9' not found in build settings."));
}

// One row of the table: a scene name and its place counted from 1, or -1 when it has none.
struct OrderCase {
    const char* scene;
    int expected;
};
// gtest finds this by argument lookup and prints it for a failing row; without it the struct would
// be shown as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.scene << " is place " << c.expected; }

class OrderTable : public GameManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTable, PlaceInTheRemoteOrderWithoutTheSpecialMap) {
    // The list holds map ids, which are build indices minus one. Id 5, "Level 2 Night", is a
    // special map and is taken out first, leaving 2,3,1,4; "Level 1" has id 1 and so is third.
    // "Lobby" gets -1 because it maps to no id.
    SetRemoteDefaults({{"level_data_list", "2,3,1,4,5"}});
    GameManager* gm = StartManager();
    EXPECT_EQ(gm->GetSceneIndexFromOrder(GetParam().scene), GetParam().expected) << GetParam().scene;
}

// Scene names contain spaces, which gtest does not accept in a test name, so the names go through
// CaseNameBy.
INSTANTIATE_TEST_SUITE_P(Maps, OrderTable,
                         ::testing::Values(OrderCase{"Level 2", 1}, OrderCase{"Level 3", 2},
                                           OrderCase{"Level 1", 3}, OrderCase{"Level 3 Lava", 4},
                                           OrderCase{"Level 2 Night", -1}, OrderCase{"Lobby", -1}),
                         vl::test::CaseNameBy([](const OrderCase& c) { return c.scene; }));

TEST_F(GameManagerTest, OrderWarningsNameTheSceneAndTheRemainingOrder) {
    SetRemoteDefaults({{"level_data_list", "2,3,1,4,5"}});
    GameManager* gm = StartManager();
    vl::LogCapture log;

    // The two calls fail at different steps: this scene has an id that is missing from the
    // remaining order, while "Lobby" fails earlier for want of an id, so its message carries no
    // order.
    gm->GetSceneIndexFromOrder("Level 2 Night");
    gm->GetSceneIndexFromOrder("Lobby");

    EXPECT_TRUE(log.Contains(
        vl::LogLevel::Warning,
        "Scene 'Level 2 Night' (id=5) không tồn tại trong order sau khi loại bỏ specialMaps [2,3,1,4]"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "Scene 'Lobby' chưa được map sang id!"));
}

TEST_F(GameManagerTest, MalformedOrderSkipsTheBadPiecesWithWarnings) {
    // Split at the commas this is six pieces, numbered from 1. Pieces 2, 3 and 5 are dropped: a
    // letter, nothing at all, and a number too large for a 32-bit int. The spaces around 3 do no
    // harm, so the order left is 3,1,2.
    SetRemoteDefaults({{"level_data_list", " 3 , x,,1, 99999999999 ,2"}});
    GameManager* gm = StartManager();
    vl::LogCapture log;

    // Places are counted over the kept ids, not the raw pieces: id 1 is piece 4 but place 2.
    EXPECT_EQ(gm->GetSceneIndexFromOrder("Level 1"), 2);
    EXPECT_EQ(gm->GetSceneIndexFromOrder("Level 2"), 3);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "piece 2 (\" x\") is not a map id"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "piece 3 (\"\") is not a map id"));
    // The warning quotes the piece as it was written, with its spaces.
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "piece 5 (\" 99999999999 \") is not a map id"));
}

TEST_F(GameManagerTest, EmptyOrderGivesNoPlaceForAnyMap) {
    GameManager* gm = StartManager();  // no default pushed: the read is ""
    vl::LogCapture log;

    // Two warnings come from one lookup: one for the empty list, then one for the map that cannot
    // be found in it.
    EXPECT_EQ(gm->GetSceneIndexFromOrder("Level 1"), -1);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "\"level_data_list\" is empty"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "Scene 'Level 1' (id=1) không tồn tại trong order"));
}

TEST_F(GameManagerTest, NextMapListKeepsFirstPlacesAndEndsAtTheLastMap) {
    GameManager* gm = StartManager();
    vl::LogCapture log;

    EXPECT_EQ(gm->GetIndexNextMap(3), -1);  // before the level select filled the list
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "Map 3 không tồn tại trong listNextMap."));

    // The second 3 is ignored and the first keeps its place, so the list is 3,4,2,5 and the map
    // after 3 stays 4.
    for (int index : {3, 4, 2, 3, 5}) gm->AddListMap(index);
    EXPECT_EQ(GameManager::listNextMap, (std::vector<int>{3, 4, 2, 5}));
    EXPECT_EQ(gm->GetIndexNextMap(3), 4);
    EXPECT_EQ(gm->GetIndexNextMap(2), 5);
    log.Clear();
    // The last map and an unknown map both return -1; only the log tells them apart, with an info
    // line here and a warning for the unknown one.
    EXPECT_EQ(gm->GetIndexNextMap(5), -1);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "Đã tới map cuối cùng, không có map tiếp theo."));
}

TEST_F(GameManagerTest, StaticsOutliveTheSceneButNotAnEngineReset) {
    GameManager* gm = StartManager();
    EXPECT_CALL(transitions, TransitionToScene(2));
    gm->AddListMap(2);
    gm->LoadSceneIndex(2);

    SwitchScene("Level 1", 2);
    // A second manager's scene start must not clear the indices or the map list, since they carry
    // the player's route from one scene to the next.
    StartManager();
    EXPECT_EQ(GameManager::currentSceneIndex, 2);
    EXPECT_EQ(GameManager::listNextMap, (std::vector<int>{2}));

    // Without this reset, the values of one test would still be there for the next one in the same
    // process.
    vl::Engine::Reset();
    EXPECT_EQ(GameManager::currentSceneIndex, -1);
    EXPECT_TRUE(GameManager::listNextMap.empty());
}

// A channel check that takes a few frames and counts how often it ran to its end.
class FakeNotifications : public INotificationManager {
public:
    // Static because the factory hands each object over as a unique_ptr, leaving the test no
    // instance to ask.
    static inline int made = 0;
    static inline int finished = 0;
    vl::Routine CheckRegisterNotificationChannel() override {
        co_await vl::WaitForSeconds{0.5f};
        // Reached only if the routine is resumed after its wait, so a routine stopped midway
        // leaves this count unchanged.
        ++finished;
    }
    std::string FirstCharToUpper(std::string_view s) override { return std::string(s); }
    void ScheduleNotification(const std::string&, const std::string&, const std::string&, std::int64_t,
                              bool) override {}
};

class GameManagerNotifications : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // The counters outlive each test, so they start from zero here.
        FakeNotifications::made = FakeNotifications::finished = 0;
        // The factory is called when the check begins, which makes "made" a marker for the end of
        // the manager's delay.
        INotificationManager::Create = [] {
            ++FakeNotifications::made;
            return std::make_unique<FakeNotifications>();
        };
    }
};

TEST_F(GameManagerNotifications, ChannelCheckRunsTwoSecondsOfGameTimeAfterTheSceneStart) {
    StartManager();
    // 1.9 s is just short of the two-second delay. The next run brings the total to 2.1 s, so the
    // check has begun; its own 0.5 s wait ends at about 2.5 s, inside the last run, which ends at
    // 2.7 s.
    vl::Engine::RunSeconds(1.9f, 1.f / 60.f);
    EXPECT_EQ(FakeNotifications::made, 0);

    vl::Engine::RunSeconds(0.2f, 1.f / 60.f);
    EXPECT_EQ(FakeNotifications::made, 1);
    vl::Engine::RunSeconds(0.6f, 1.f / 60.f);
    EXPECT_EQ(FakeNotifications::finished, 1);
}

TEST_F(GameManagerNotifications, LeavingTheSceneFirstSkipsTheCheck) {
    StartManager();
    vl::Engine::RunSeconds(1.f, 1.f / 60.f);
    // The scene goes after 1 s, halfway through the delay. The clock then runs on to 3 s, well
    // past the moment the check was due, to show that the pending wait went with the scene.
    SwitchScene("Lobby", 1);
    vl::Engine::RunSeconds(2.f, 1.f / 60.f);
    EXPECT_EQ(FakeNotifications::made, 0);
}

TEST_F(GameManagerNotifications, ACheckStillRunningWhenTheSceneGoesIsStopped) {
    StartManager();
    vl::Engine::RunSeconds(2.05f, 1.f / 60.f);
    // The check has to be under way at 2.05 s, or the zero at the end would prove nothing.
    ASSERT_EQ(FakeNotifications::made, 1);
    SwitchScene("Lobby", 1);
    // The check would have ended at about 2.5 s; running on to 3.05 s shows that it was stopped
    // and not merely late.
    vl::Engine::RunSeconds(1.f, 1.f / 60.f);
    EXPECT_EQ(FakeNotifications::finished, 0);
}

}  // namespace
}  // namespace gamemanager_test
