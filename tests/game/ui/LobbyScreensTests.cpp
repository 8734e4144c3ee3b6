// The lobby side: the lobby screen's buttons and panels, the level select's entries built in the map
// order with their locks, reward unlocks and start panels, and the rank screen's items. The bundled
// templates are made without a screen manager (their buttons call the screens directly); the UI manager,
// the ad service and tracking are doubles that record what the screens ask.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/lobby/ButtonLoadScene.h"
#include "game/ui/lobby/LevelUISpawned.h"
#include "game/ui/lobby/LevelUISpawnerByOrder.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/MapSelected.h"
#include "game/ui/lobby/RankScreen.h"
#include "game/ui/lobby/SelectLevelScreen.h"
#include "tests/game/ui/MapTest.h"
#include "tests/support/CaseName.h"

namespace ui_test {
namespace {

using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::UI::ButtonLoadScene;
using MainGame::UI::LevelSelectUISO;
using MainGame::UI::LevelUISpawnerByOrder;
using MainGame::UI::LobbyScreen;
using MainGame::UI::MapSelectedLevelIndex;
using MainGame::UI::RankScreen;
using MainGame::UI::SelectLevelScreen;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns the tracking and UI doubles into one ordered log, so a test can see whether an event was
// sent before or after a screen change. Make builds a screen from its template, and Select goes on
// to rebuild the level list for a given order.
class LobbySide : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The returned lambda copies the name pointer and this, so it stays valid after SetUp has
        // ended. ON_CALL sets what a call does without requiring it, and a test may add its own
        // EXPECT_CALL on top.
        auto track = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        ON_CALL(*tracking, LobbyStart()).WillByDefault(track("lobby_enter"));
        ON_CALL(*tracking, SpinEnter()).WillByDefault(track("spin_enter"));
        ON_CALL(*tracking, CloseSpin()).WillByDefault(track("spin_close"));
        ON_CALL(*tracking, EnterRank()).WillByDefault(track("rank_enter"));
        ON_CALL(*tracking, CloseRank()).WillByDefault(track("rank_close"));
        ON_CALL(*tracking, SelectMapEnter()).WillByDefault(track("select_level_enter"));
        ON_CALL(*tracking, SelectMapClose()).WillByDefault(track("select_level_close"));
        ON_CALL(*tracking, SelectLevelMapIndex(_)).WillByDefault([this](int i) {
            calls.push_back("select_level_" + std::to_string(i));
        });
        ON_CALL(*tracking, NewMapEnter(_)).WillByDefault([this](int w) {
            calls.push_back("new_level_selected_" + std::to_string(w));
        });
        ON_CALL(ui, OpenRankScreen()).WillByDefault([this] { calls.push_back("open rank"); });
        ON_CALL(ui, OpenScreenLobby()).WillByDefault([this] { calls.push_back("open lobby"); });
        // The list is static and would carry entries over from an earlier test.
        GameManager::listNextMap.clear();
    }

    template <class T>
    T* Make(const std::string& path) {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A template that fails to load gives null, and so does one without a T at its root.
        vl::GameObject* o = vl::Instantiate(vl::Resources::LoadTemplate(path));
        EXPECT_NE(o, nullptr) << path;
        Frame();  // Start
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The level select with its entries rebuilt for `order`; the entries have started.
    SelectLevelScreen* Select(const std::string& order) {
        // Making the screen already builds its entries once, which is why they are built again for
        // the wanted order.
        SelectLevelScreen* screen = Make<SelectLevelScreen>("UI/Screens/SelectLevelScreen");
        GameManager::listNextMap.clear();  // static: what the first build added stays
        screen->spawnerByOrder->orderString = order;
        screen->spawnerByOrder->SpawnByOrder();
        Frame();
        return screen;
    }
    // Child order is the order on screen, and the tests compare it directly. A child without the
    // component would appear as null.
    static std::vector<MapSelectedLevelIndex*> Entries(SelectLevelScreen* screen) {
        std::vector<MapSelectedLevelIndex*> out;
        vl::Transform* parent = screen->parent.get();
        for (int i = 0; i < parent->childCount(); ++i)
            out.push_back(parent->GetChild(i)->gameObject()->GetComponent<MapSelectedLevelIndex>());
        return out;
    }
    // Returns the first match, or null when the name is absent; with an order such as "2,2" that
    // is the first of the two.
    static MapSelectedLevelIndex* EntryOf(SelectLevelScreen* screen, const std::string& displayName) {
        for (MapSelectedLevelIndex* e : Entries(screen))
            if (e->objDetail->levelSelectUiso->displayName == displayName) return e;
        return nullptr;
    }
    // Reads the lock from what the player sees, the lock overlay, and not from the stored level.
    static bool Locked(const MapSelectedLevelIndex* e) { return e->lockGroup->activeSelf(); }
};

TEST_F(LobbySide, TheLobbySendsLobbyEnterAtCreationAndItsShowSetsTheCoinsAndClosesTheSpinPanel) {
    ::UserData::Ins()->coin = 1234;
    LobbyScreen* lobby = Make<LobbyScreen>("UI/Screens/LobbyScreen");
    ASSERT_NE(lobby, nullptr);
    EXPECT_THAT(calls, ElementsAre("lobby_enter"));
    // Opened by hand, so that its being closed below can only come from OnShow.
    lobby->spinWheel->SetActive(true);
    lobby->OnShow();
    EXPECT_EQ(lobby->playerCoinTxt->text(), "1234");
    EXPECT_FALSE(lobby->spinWheel->activeSelf());
}

// No ad is offered in this test, so the panel has to close and its events have to go out without
// waiting for one.
TEST_F(LobbySide, ClosingTheSpinPanelWithNoAdHidesItThenSendsSpinCloseAndLobbyEnter) {
    LobbyScreen* lobby = Make<LobbyScreen>("UI/Screens/LobbyScreen");
    calls.clear();
    lobby->OpenSpin();
    EXPECT_TRUE(lobby->spinWheel->activeSelf());
    lobby->CloseSpin();
    EXPECT_FALSE(lobby->spinWheel->activeSelf());
    EXPECT_THAT(calls, ElementsAre("spin_enter", "spin_close", "lobby_enter"));
}

TEST_F(LobbySide, ClosingTheSettingsPanelSendsNothing) {
    LobbyScreen* lobby = Make<LobbyScreen>("UI/Screens/LobbyScreen");
    lobby->OpenSettingPanel();
    EXPECT_TRUE(lobby->settingPanel->activeSelf());
    // Drops lobby_enter from the creation, so the empty log below speaks for closing the panel
    // alone.
    calls.clear();
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    EXPECT_CALL(ads, ShowInter("setting_close", _));
    lobby->CloseSettingPanel();
    EXPECT_FALSE(lobby->settingPanel->activeSelf());
    EXPECT_THAT(calls, IsEmpty());
}

// The log holds both the tracking event and the screen request, so their order is checked as well
// as their presence.
TEST_F(LobbySide, RankSendsRankEnterBeforeTheRankScreenOpens) {
    LobbyScreen* lobby = Make<LobbyScreen>("UI/Screens/LobbyScreen");
    calls.clear();
    lobby->OpenRankScreen();
    EXPECT_THAT(calls, ElementsAre("rank_enter", "open rank"));
}

// An entry is open when its place in the order is not above the stored level: with level 1, places
// 0 and 1 are open and 2 and 3 locked. The special map has place -1 and is open as well.
TEST_F(LobbySide, InTheOrder23145AtLevelOneTheFirstTwoAndTheSpecialMapAreOpen) {
    GamePreference::Instance()->SetLevel(1);
    SelectLevelScreen* screen = Select("2,3,1,4,5");
    const std::vector<MapSelectedLevelIndex*> entries = Entries(screen);
    ASSERT_EQ(entries.size(), 5u);
    std::vector<int> order;
    std::vector<bool> locked;
    for (const MapSelectedLevelIndex* e : entries) {
        order.push_back(e->objDetail->orderIndex);
        locked.push_back(Locked(e));
    }
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, -1));
    EXPECT_THAT(locked, ElementsAre(false, false, true, true, false));
    EXPECT_EQ(entries[0]->gameObject()->name(), "Level2_Order0_ID2");
    // Each number is the map's id plus one: ids 2, 3, 1, 4 become 3, 4, 2, 5. Id 5, the special
    // map, would have added a 6.
    EXPECT_THAT(GameManager::listNextMap, ElementsAre(3, 4, 2, 5)) << "the special map is not in it";
}

// entries and nextMaps are separate expectations because they can differ in length: a repeated map
// gives two entries but one next map, and the special map gives an entry and no next map.
struct OrderCase {
    const char* name;
    const char* order;
    std::vector<std::string> entries;  // display names in order
    std::vector<int> nextMaps;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class LevelOrder : public LobbySide, public ::testing::WithParamInterface<OrderCase> {};

// Unreadable or unknown pieces are dropped one at a time, and the rest of the order is kept. The
// default order is used when the text is empty or no piece of it can be read.
TEST_P(LevelOrder, BuildsTheEntriesOfTheReadableIds) {
    SelectLevelScreen* screen = Select(GetParam().order);
    std::vector<std::string> names;
    for (const MapSelectedLevelIndex* e : Entries(screen))
        names.push_back(e->objDetail->levelSelectUiso->displayName);
    EXPECT_EQ(names, GetParam().entries);
    EXPECT_EQ(GameManager::listNextMap, GetParam().nextMaps);
}

// What the default order builds, the same as "2,3,1,4,5". There are five names but four next maps
// in the cases below, since the last one is the special map.
const std::vector<std::string> kDefaultEntries = {"Level 2", "Level 3", "Level 1", "Level 3 Lava",
                                                  "Level 2 Night"};
INSTANTIATE_TEST_SUITE_P(
    Orders, LevelOrder,
    ::testing::Values(OrderCase{"spaces", " 2 , 3", {"Level 2", "Level 3"}, {3, 4}},
                      OrderCase{"twice", "2,2", {"Level 2", "Level 2"}, {3}},
                      OrderCase{"unknown_id_skipped", "9,1", {"Level 1"}, {2}},
                      OrderCase{"bad_piece_skipped", "1,x,3", {"Level 1", "Level 3"}, {2, 4}},
                      OrderCase{"empty_uses_the_default", "", kDefaultEntries, {3, 4, 2, 5}},
                      OrderCase{"nothing_readable_uses_the_default", "a,b", kDefaultEntries, {3, 4, 2, 5}}),
    vl::test::CaseName{});

// Level 1 is third in this order, so it is still locked. The tap must lead to the toast alone,
// with no selection event sent.
TEST_F(LobbySide, ALockedMapExplainsTheKeyInAToast) {
    SelectLevelScreen* screen = Select("2,3,1,4,5");
    MapSelectedLevelIndex* level1 = EntryOf(screen, "Level 1");
    ASSERT_TRUE(level1 && Locked(level1));
    level1->selectButton->onClick.Invoke();
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_EQ(toast.shown[0].text, "Collect key in previous map to unlock this map.");
    EXPECT_THAT(calls, ::testing::Not(::testing::Contains(::testing::HasSubstr("select_level_"))));
}

// Goes through the whole reward path: a locked map marked as a reward, the tap that asks for the
// ad, the answer, the stored unlock and the start of the map.
TEST_F(LobbySide, ARewardMapWatchedToItsEndStaysOpenBelowItsLevelAndStartsItsMap) {
    GamePreference::Instance()->SetLevel(1);
    SelectLevelScreen* screen = Make<SelectLevelScreen>("UI/Screens/SelectLevelScreen");
    LevelUISpawnerByOrder* spawner = screen->spawnerByOrder.get();
    for (auto& entry : spawner->objects) {
        if (entry.id != 1) continue;
        // Works on a copy. The entry's data is shared, so setting isReward on it directly could
        // change what other holders of the same data see.
        auto reward = std::make_shared<LevelSelectUISO>(*entry.data);
        reward->isReward = true;
        entry.data = reward;
    }
    spawner->orderString = "2,3,1,4,5";
    spawner->SpawnByOrder();
    Frame();
    MapSelectedLevelIndex* level1 = EntryOf(screen, "Level 1");
    ASSERT_TRUE(level1 && Locked(level1));
    EXPECT_TRUE(level1->reward->activeSelf());
    // The expectation has to be in place before the tap that triggers the ad.
    EXPECT_CALL(ads, ShowReward("shop_reward_gold", _));
    level1->selectButton->onClick.Invoke();
    // The map is unlocked by this answer, not by the tap: the entry was still locked until the ad
    // was reported as completed.
    RewardAnswer(pendingReward, RewardedState::Completed);
    // The key is "user_map" followed by the display name, so the unlock belongs to the map and not
    // to its place in the order.
    EXPECT_EQ(vl::PlayerPrefs::GetInt("user_mapLevel 1"), 1);
    EXPECT_FALSE(Locked(level1));
    // Place 2 is above the stored level 1, so the level alone would keep it locked; the stored
    // unlock is what opens it.
    EXPECT_TRUE(level1->IsMapUnlocked(2)) << "below the stored level 1";
    Frames(2);  // the start panel starts: no checkpoint, the map starts
    // Three different numbers for one map: 2 is its place in the order, 1 its id, and the scene
    // loaded is id plus one.
    EXPECT_THAT(calls, ElementsAre("select_level_2", "new_level_selected_1", "load 2"));
}

// Without a checkpoint there is nothing to continue, so the start panel asks no question: it
// clears the old time, remembers the scene and loads it.
TEST_F(LobbySide, AnOpenMapWithoutASavedCheckpointStartsAtOnce) {
    GamePreference::Instance()->SetTime(12.f, "Level 2", 100);
    SelectLevelScreen* screen = Select("2,3,1,4,5");
    MapSelectedLevelIndex* level2 = EntryOf(screen, "Level 2");
    // Read after the screen is built, so saves made while building do not count toward the flush
    // checked below.
    const int saves = vl::PlayerPrefs::SaveCount();
    calls.clear();
    level2->selectButton->onClick.Invoke();
    Frames(2);
    EXPECT_THAT(calls, ElementsAre("select_level_0", "new_level_selected_2", "load 3"));
    EXPECT_EQ(vl::PlayerPrefs::GetString("LastScene"), "Level 2");
    EXPECT_GT(vl::PlayerPrefs::SaveCount(), saves) << "flushed";
    EXPECT_FLOAT_EQ(GamePreference::Instance()->GetTime("Level 2", 100), 0.f) << "times cleared";
    EXPECT_FALSE(screen->panels[1]->activeSelf()) << "the panel hides itself";
}

// The saved checkpoint keeps the panel open and holds back the load until the player chooses.
TEST_F(LobbySide, AnOpenMapWithASavedCheckpointOffersContinue) {
    GamePreference::Instance()->SetCheckPointLast("Level 2", 3);
    SelectLevelScreen* screen = Select("2,3,1,4,5");
    calls.clear();
    EntryOf(screen, "Level 2")->selectButton->onClick.Invoke();
    Frames(2);
    EXPECT_THAT(calls, ElementsAre("select_level_0"));
    vl::GameObject* panel = screen->panels[1].get();
    ASSERT_TRUE(panel->activeSelf());
    ButtonLoadScene* start = panel->GetComponent<ButtonLoadScene>();
    EXPECT_TRUE(start->continueButton->activeSelf());
    // The panel shows the place in the order, 0 for the first entry, and not the number in the
    // map's name.
    EXPECT_EQ(start->textMap->text(), "MAP 0");
    start->LoadSceneContinue();
    // Continuing loads the scene without new_level_selected, which marks a fresh start.
    EXPECT_THAT(calls, ElementsAre("select_level_0", "load 3"));
}

// The panel is built by hand, since no bundled entry names an unknown scene. It stays inactive
// until sceneName is set, because it acts on that name when it starts.
TEST_F(LobbySide, AMapNotInTheBuildListIsRefusedWithAnErrorNamingIt) {
    vl::GameObject* o = vl::GameObject::Create("StartPanel");
    o->SetActive(false);
    ButtonLoadScene* start = o->AddComponent<ButtonLoadScene>();
    start->sceneName = "Nowhere";
    vl::LogCapture log;
    EXPECT_CALL(*tracking, NewMapEnter(_)).Times(0);
    o->SetActive(true);
    Frame();
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"Nowhere\" is not in the build list"));
    EXPECT_THAT(calls, IsEmpty()) << "no load, least of all of the boot scene";
    // The refusal comes before anything is stored, so the name of a scene that cannot be loaded
    // does not end up as the last one played.
    EXPECT_TRUE(vl::PlayerPrefs::GetString("LastScene").empty());
}

TEST_F(LobbySide, BackFromTheLevelSelectPassesThroughItsInterstitial) {
    SelectLevelScreen* screen = Select("2");
    calls.clear();
    // An ad is reported as available, so leaving takes the path through the interstitial and does
    // not skip it.
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    EXPECT_CALL(ads, ShowInter("SelectlevelScreen", _));
    screen->OpenLobbyScreen();
    EXPECT_THAT(calls, ElementsAre("select_level_close", "open lobby"));
}

// locked holds one flag per rank item, in the order of the list.
struct RankCase {
    const char* name;
    int level;
    std::vector<bool> locked;
};
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankItems : public LobbySide, public ::testing::WithParamInterface<RankCase> {};

// Two limits apply together: an item is open when its index is not above the stored level and is
// also below 3. Level 5 therefore opens three items and not all five, while level 1 opens two.
TEST_P(RankItems, OpenOnlyUpToTheLimitAndTheStoredLevel) {
    GamePreference::Instance()->SetLevel(GetParam().level);
    RankScreen* rank = Make<RankScreen>("UI/Screens/RankScreen");
    std::vector<bool> locked;
    for (const auto& item : rank->levelItems) {
        locked.push_back(item.lockGroup->activeSelf());
        // The button must agree with the overlay, so that an item shown as locked cannot be
        // tapped.
        EXPECT_EQ(item.selectButton->interactable(), !item.lockGroup->activeSelf());
    }
    EXPECT_EQ(locked, GetParam().locked);
}

INSTANTIATE_TEST_SUITE_P(Levels, RankItems,
                         ::testing::Values(RankCase{"level_5", 5, {false, false, false, true, true}},
                                           RankCase{"level_1", 1, {false, false, true, true, true}},
                                           RankCase{"level_0", 0, {false, true, true, true, true}}),
                         vl::test::CaseName{});

// A tap on a rank item is checked through the log message alone. Leaving then goes through the
// interstitial, with rank_close recorded ahead of the lobby request.
TEST_F(LobbySide, ARankItemTapLogsItsMapAndBackSendsRankCloseAfterTheInterstitial) {
    RankScreen* rank = Make<RankScreen>("UI/Screens/RankScreen");
    vl::LogCapture log;
    rank->levelItems[0].selectButton->onClick.Invoke();
    EXPECT_TRUE(log.Contains(vl::LogLevel::Info, "Chọn map Level 1"));
    calls.clear();
    ON_CALL(ads, IsAvailableInter()).WillByDefault(::testing::Return(true));
    EXPECT_CALL(ads, ShowInter("RankScreen", _));
    rank->OpenLobbyScreen();
    EXPECT_THAT(calls, ElementsAre("rank_close", "open lobby"));
}

}  // namespace
}  // namespace ui_test
