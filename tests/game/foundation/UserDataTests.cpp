// The player data: a fresh store, which setters flush, claiming and equipping items from each state,
// random unowned items, spin tickets and finding the one asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/player/ShopManager.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/ports/ISkin.h"
#include "game/foundation/tools/EnumNames.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

using namespace vl;
using MainGame::EnumName;
using MainGame::EnumValues;
using State = ShopItemState;

namespace foundation_test {

// Records what the player data and the shop manager ask of the player's outfit.
class UserDataTestSkin : public Component, public ISkin {
public:
    // The requests in the order they came, as short texts such as "try Pet 45", so one comparison
    // covers kind, order and number.
    std::vector<std::string> calls;
    void OnTakeClothsData() override { calls.push_back("take"); }
    void WearClothes() override { calls.push_back("wear"); }
    void TryCloth(ShopType slot, std::int32_t item) override {
        calls.push_back("try " + EnumName(slot) + " " + std::to_string(item));
    }
};

namespace {

// Runs the player data from the project's real assets against a temporary store, so each test
// begins with no saved keys.
class PlayerData : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        PlayerPrefs::OpenTemporary();
        // The resource root is shared by the whole program, so the old one is kept and put back in
        // TearDown.
        oldRoot = Resources::Root();
        Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        // Ins() looks for the asset below the resource root, so it has to come after SetRoot.
        data = UserData::Ins();
        ASSERT_NE(data, nullptr);
        // Reads all fields from the store opened above. The object is a shared asset, so this also
        // replaces values it may still hold from earlier use.
        data->OnInitData();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        PlayerPrefs::Close();
        FoundationTest::TearDown();
    }
    // Gives -1 for an item with no stored state, which keeps it apart from State::Buy, stored as
    // 0.
    static int StateOf(const std::string& item) { return PlayerPrefs::GetInt(item, -1); }
    // A scene shop manager with the recording outfit, so claims have something to dress.
    UserDataTestSkin* PlayerSkin() {
        GameObject* go = GameObject::Create("Player");
        auto* skin = go->AddComponent<UserDataTestSkin>();
        // Claims reach the outfit through the shop manager's currentSkin, so the recorder has to
        // be set there to see them.
        ShopManager::Ins()->currentSkin = vl::Ref<ISkin>(skin, skin);
        return skin;
    }

    UserData* data = nullptr;
    std::string oldRoot;
};

// Goes through all the values of the enum and expects state 1, Bought, for the default and 0 for
// the rest. A missing key reads as 0 too, so an item that was never stored counts as not owned.
template <class T>
void ExpectOnlyDefaultOwned(T ownedDefault) {
    for (T value : EnumValues<T>()) {
        const int expected = value == ownedDefault ? 1 : 0;
        EXPECT_EQ(PlayerPrefs::GetInt(EnumName(value), 0), expected) << EnumName(value);
    }
}

// The default items are stored as bought and not as equipped; what the player wears is kept in the
// fields, such as playerPet.
TEST_F(PlayerData, AFreshStoreGivesTheDefaultOutfitAndOneSpin) {
    EXPECT_EQ(data->coin, 0);
    EXPECT_EQ(data->playerPet, PetType::Pet_None);
    EXPECT_EQ(data->playerBalo, BaloType::WingsNone);
    EXPECT_EQ(data->playerTrail, TrailType::Trail_None);
    EXPECT_EQ(data->playerSkin, SkinType::get_character1);
    ExpectOnlyDefaultOwned(PetType::Pet_None);
    ExpectOnlyDefaultOwned(BaloType::WingsNone);
    ExpectOnlyDefaultOwned(TrailType::Trail_None);
    ExpectOnlyDefaultOwned(SkinType::get_character1);
    EXPECT_EQ(data->GetSpinCount(), 1);
    EXPECT_EQ(PlayerPrefs::SaveCount(), 0) << "loading never flushes";
}

// SetUp has already loaded once from the empty store, so the values have to come from the second
// OnInitData. Pet_None is stored as equipped although another pet is worn, and loading sets it
// back to Bought.
TEST_F(PlayerData, LoadingReadsTheStoreAndTurnsEquippedDefaultsBackIntoBought) {
    PlayerPrefs::SetInt("user_cash", 640);
    PlayerPrefs::SetInt("PlayerHat", static_cast<int>(PetType::get_pet7));
    PlayerPrefs::SetInt("PlayerSkin", static_cast<int>(SkinType::get_character30));
    PlayerPrefs::SetInt("Pet_None", static_cast<int>(State::Equipped));
    PlayerPrefs::SetInt("PlayerBalos", 9999);  // a number no wing has: taken as it is
    data->OnInitData();
    EXPECT_EQ(data->coin, 640);
    EXPECT_EQ(data->playerPet, PetType::get_pet7);
    EXPECT_EQ(data->playerSkin, SkinType::get_character30);
    EXPECT_EQ(static_cast<int>(data->playerBalo), 9999);
    // A value without an enumerator is named by its number.
    EXPECT_EQ(EnumName(data->playerBalo), "9999");
    EXPECT_EQ(StateOf("Pet_None"), static_cast<int>(State::Bought));
}

// One setter call with the key it writes, the number expected there and how many times it flushes
// the store.
struct Write {
    const char* name;
    std::function<void(UserData&)> run;
    const char* key;
    int stored;
    int flushes;
};
// Describes the case in googletest's failure output.
void PrintTo(const Write& c, std::ostream* os) {
    *os << c.name << ": \"" << c.key << "\" holds " << c.stored << ", " << c.flushes << " flushes";
}

// Adds the parameter to the existing fixture; TestWithParam would bring in googletest's Test a
// second time.
class PlayerDataWrites : public PlayerData, public ::testing::WithParamInterface<Write> {};

TEST_P(PlayerDataWrites, StoreTheValueAndFlushOnlyWhereTheyShould) {
    const Write& w = GetParam();
    // Flushes are counted as a difference, so the check does not depend on what the set-up did.
    const int before = PlayerPrefs::SaveCount();
    w.run(*data);
    EXPECT_EQ(PlayerPrefs::GetInt(w.key, -1), w.stored) << w.name;
    EXPECT_EQ(PlayerPrefs::SaveCount() - before, w.flushes) << w.name;
}

// Money, spins and the bool without a field are flushed at once; states, enums, the bool with a
// field and a claim only change the store. Enums are stored by number, so get_pet2 is 40. An id is
// appended to its key, which makes "Level" and 4 into "Level4". Adding one spin gives 2, because a
// fresh store starts with 1.
INSTANTIATE_TEST_SUITE_P(
    Setters, PlayerDataWrites,
    ::testing::Values(
        Write{"int", [](UserData& d) { d.SetIntData("user_cash", d.coin, 120); }, "user_cash", 120, 1},
        Write{"bool with field",
              [](UserData& d) {
                  // Stands in for a field of the player data; this overload takes the variable to
                  // update along with the key.
                  bool f = false;
                  d.SetBoolData("flag", f, true);
              },
              "flag", 1, 0},
        Write{"bool", [](UserData& d) { d.SetBoolData("ads_seen_get_pet3", true); }, "ads_seen_get_pet3", 1,
              1},
        Write{"state", [](UserData& d) { d.SetDataState("get_pet3", 1); }, "get_pet3", 1, 0},
        Write{"state by id", [](UserData& d) { d.SetDataState("Level", 4, 2); }, "Level4", 2, 0},
        Write{"enum", [](UserData& d) { d.SetEnumData("PlayerTrail", TrailType::get_trail2); }, "PlayerTrail",
              108, 0},
        Write{"enum with field",
              [](UserData& d) { d.SetEnumData("PlayerHat", d.playerPet, PetType::get_pet1); }, "PlayerHat",
              39, 0},
        Write{"add spin", [](UserData& d) { d.AddSpin(1); }, "SpinCount", 2, 1},
        Write{"set spin", [](UserData& d) { d.SetSpinCount(7); }, "SpinCount", 7, 1},
        Write{
            "claim and equip",
            [](UserData& d) { d.ClaimAndEquip(PetType::get_pet2, d.playerPet, "PlayerHat", ShopType::Pet); },
            "PlayerHat", 40, 0}),
    vl::test::CaseName{});

TEST_F(PlayerData, OtherValuesKeepTheirTypesAndDefaults) {
    float f = 0;
    std::string s;
    // The setter changes the variable it is given and the store together, and the checks below
    // read both.
    data->SetFloatData("volume", f, 0.25f);
    data->SetStringData("name", s, "Linh");
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0), 0.25f);
    EXPECT_EQ(s, "Linh");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Linh");
    // This has to come before the spin calls further down, because setting the spin count flushes.
    EXPECT_EQ(PlayerPrefs::SaveCount(), 0);

    PlayerPrefs::SetInt("two", 2);
    // The default is true and the result still false: a default counts only when the key is
    // absent, as the next line shows.
    EXPECT_FALSE(data->GetBoolData("two", true)) << "true only for a stored 1";
    EXPECT_TRUE(data->GetBoolData("absent", true));
    EXPECT_EQ(data->GetDataState("Level", 4, 9), 9);
    EXPECT_EQ(data->GetEnumData("PlayerSkin", SkinType::get_character3), SkinType::get_character3);

    // The sum would be 2147484600, beyond the largest 32-bit int of 2147483647, so the count stops
    // there and does not wrap to a negative number.
    data->SetSpinCount(2147483600);
    data->AddSpin(1000);
    EXPECT_EQ(data->GetSpinCount(), 2147483647) << "the count stops at the top of its range";
}

// One claim of get_pet7, told by its stored state before and after and by the line it logs.
struct Claim {
    const char* name;
    int storedBefore;  // the new item's state before the claim (-1: none stored)
    int storedAfter;
    const char* line;  // the log line, or "" for none
};
// Describes the case in googletest's failure output, and leaves out the log part when no line is
// expected.
void PrintTo(const Claim& c, std::ostream* os) {
    *os << "from " << c.name << ": state " << c.storedBefore << " becomes " << c.storedAfter;
    if (*c.line) *os << ", logs \"" << c.line << "\"";
}

class PlayerDataClaims : public PlayerData, public ::testing::WithParamInterface<Claim> {};

TEST_P(PlayerDataClaims, EquipTheItemAndReleaseThePreviousOne) {
    const Claim& c = GetParam();
    UserDataTestSkin* skin = PlayerSkin();
    // Puts on get_pet1 first, so that the claim under test has a previous item to release.
    data->ClaimAndEquip(PetType::get_pet1, data->playerPet, "PlayerHat", ShopType::Pet);  // get_pet1 equipped
    // Drops the request made by that first claim; the log capture below is opened after it for the
    // same reason.
    skin->calls.clear();
    // A case with -1 leaves the key absent, which is how an item looks that was never stored.
    if (c.storedBefore >= 0) PlayerPrefs::SetInt("get_pet7", c.storedBefore);

    LogCapture log;
    data->ClaimAndEquip(PetType::get_pet7, data->playerPet, "PlayerHat", ShopType::Pet);
    EXPECT_EQ(StateOf("get_pet7"), c.storedAfter) << c.name;
    // The first claim stored get_pet1 as equipped, 2. The second must take it back to Bought, 1,
    // whatever state the new item came from.
    EXPECT_EQ(StateOf("get_pet1"), static_cast<int>(State::Bought)) << c.name;
    EXPECT_EQ(data->playerPet, PetType::get_pet7);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerHat"), 45);
    // A claim makes one request to try the item on, with its slot and number, and no request to
    // wear.
    EXPECT_EQ(skin->calls, std::vector<std::string>{"try Pet 45"});
    if (*c.line) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.line)) << c.name;
    } else {
        EXPECT_TRUE(log.lines().empty()) << c.name;
    }
}

// An item that is missing from the store or stored as Buy is unlocked, goes to 2 and logs the
// unlocking. From Bought, Equipped or BuyWithADS the stored state stays as it was, and only Bought
// logs a line. The worn pet changes in all five cases.
INSTANTIATE_TEST_SUITE_P(FromEachState, PlayerDataClaims,
                         ::testing::Values(Claim{"never_stored", -1, 2, "Bạn đã mở khóa PetType: get_pet7"},
                                           Claim{"Buy", 0, 2, "Bạn đã mở khóa PetType: get_pet7"},
                                           Claim{"Bought", 1, 1,
                                                 "PetType get_pet7 đã được mở khóa từ trước."},
                                           Claim{"Equipped", 2, 2, ""}, Claim{"BuyWithADS", 4, 4, ""}),
                         vl::test::CaseName{});

TEST_F(PlayerData, ClaimingWithoutALiveOutfitSkipsTheDressing) {
    UserDataTestSkin* skin = PlayerSkin();
    // Destroyed at once and not at the end of a frame, so the manager's reference already points
    // to a dead component when the claim runs.
    Objects::DestroyImmediate(skin);
    data->ClaimAndEquip(SkinType::get_character4, data->playerSkin, "PlayerSkin", ShopType::Skin);
    EXPECT_EQ(data->playerSkin, SkinType::get_character4);
    // The stored states still change as usual; only the request to the outfit falls away.
    EXPECT_EQ(StateOf("get_character1"), static_cast<int>(State::Bought));
    EXPECT_EQ(StateOf("get_character4"), static_cast<int>(State::Equipped));
}

TEST_F(PlayerData, RandomUnownedItemsComeOnlyFromTheItemsNotOwned) {
    // Marks all trails as bought, then takes two of them back. BuyWithADS and Buy both count as
    // not owned, so exactly these two may come up.
    for (TrailType t : EnumValues<TrailType>()) PlayerPrefs::SetInt(EnumName(t), 1);
    PlayerPrefs::SetInt("get_trail3", static_cast<int>(State::BuyWithADS));
    PlayerPrefs::SetInt("get_trail9", static_cast<int>(State::Buy));
    // A fixed seed repeats the same 40 draws in each run, so the checks that both trails came up
    // do not depend on luck.
    Random::InitState(7);
    std::vector<int> seen(2);
    for (int i = 0; i < 40; ++i) {
        TrailType t = data->GetRandomTrail();
        ASSERT_TRUE(t == TrailType::get_trail3 || t == TrailType::get_trail9) << EnumName(t);
        // Slot 0 counts get_trail3 and slot 1 get_trail9.
        ++seen[t == TrailType::get_trail3 ? 0 : 1];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_TRUE(data->HasUnownedItems<TrailType>());
}

TEST_F(PlayerData, WithEverythingOwnedTheRandomItemIsZeroWithAWarning) {
    for (SkinType s : EnumValues<SkinType>()) PlayerPrefs::SetInt(EnumName(s), 1);
    // One skin is equipped instead of bought, to show that an equipped item counts as owned too.
    PlayerPrefs::SetInt("get_character34", static_cast<int>(State::Equipped));
    EXPECT_FALSE(data->HasUnownedItems<SkinType>());
    LogCapture log;
    // With nothing left to pick, the result is the enum's number 0. No skin has that number, so a
    // caller can tell it from a real pick.
    EXPECT_EQ(static_cast<int>(data->GetRandomUnownedItem<SkinType>()), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Người chơi đã sở hữu toàn bộ SkinType."));
    EXPECT_EQ(EnumName(data->GetRandomSkin()), "0") << "no skin has the number 0";
}

TEST_F(PlayerData, ResetDeletesEveryKeyAndLoadsTheDefaults) {
    // Sets the coin field as well as the key, so the reset has to clear both the memory and the
    // store.
    data->SetIntData("user_cash", data->coin, 900);
    // Written straight to the store and not through the player data, to show that the reset is not
    // limited to keys the data has written itself.
    PlayerPrefs::SetInt("Gold", 5);
    data->OnResetData();
    EXPECT_EQ(data->coin, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
    // The reset loads again after deleting, and that load stores the default skin as bought.
    EXPECT_EQ(StateOf("get_character1"), 1);
}

TEST_F(PlayerData, TheShopManagerLoadsTheDataAndDressesThePlayerBeforeItsFirstUpdate) {
    // Stored after SetUp has loaded the data, so a coin count of 75 further down shows that the
    // shop manager loaded it again.
    PlayerPrefs::SetInt("user_cash", 75);
    GameObject* go = GameObject::Create("ShopManager");
    // Kept inactive until currentSkin is set, so the manager does not wake up without its outfit.
    go->SetActive(false);
    auto* manager = go->AddComponent<ShopManager>();
    auto* skin = GameObject::Create("Player")->AddComponent<UserDataTestSkin>();
    manager->currentSkin = vl::Ref<ISkin>(skin, skin);
    go->SetActive(true);
    EXPECT_EQ(UserData::Ins()->coin, 75);
    // Activation loads the data but does not touch the outfit yet; that waits for the frames
    // below.
    EXPECT_TRUE(skin->calls.empty());
    // Two frames, so that a manager that dressed the player in each update would leave more than
    // the two requests. "take" has to come before "wear".
    Frame();
    Frame();
    EXPECT_EQ(skin->calls, (std::vector<std::string>{"take", "wear"}));
    EXPECT_EQ(ShopManager::Ins(), manager);
}

// ---- finding the asset

class PlayerDataAsset : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        oldRoot = Resources::Root();
        dir = std::filesystem::temp_directory_path() /
              ("vl_userdata_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        // The Data folder has to exist beforehand, because opening a file for writing does not
        // create its directory.
        std::filesystem::create_directories(dir / "Data");
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        // The root is put back before its directory is deleted, so it never names a folder that is
        // gone.
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        FoundationTest::TearDown();
    }
    // Writes the smallest file that counts as the asset, with a type and no fields.
    void Asset(const std::string& path) { std::ofstream(dir / path) << R"({"$type": "UserData"})"; }
    std::filesystem::path dir;
    std::string oldRoot;
};

// Goes from no file to two. One lies in Data and the other directly in the root, so the search has
// to cover both places to report several.
TEST_F(PlayerDataAsset, NoneOrSeveralAssetsLeaveItEmpty) {
    LogCapture log;
    EXPECT_EQ(UserData::Ins(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can find Scriptableobject UserData"));
    Asset("Data/A.json");
    Asset("B.json");
    // The files appeared after the first search, so the cache is cleared before the folder is
    // searched again.
    Resources::ClearCache();
    EXPECT_EQ(UserData::Ins(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "have multiple Scriptableobject UserData"));
}

TEST_F(PlayerDataAsset, TheOneAssetIsLoadedOnceAndShared) {
    Asset("Data/Player.json");
    UserData* first = UserData::Ins();
    ASSERT_NE(first, nullptr);
    first->coin = 33;
    EXPECT_EQ(UserData::Ins(), first);
    // The same object by pointer: a change made through UserData::Ins() is seen by whoever loads
    // the asset by its path.
    EXPECT_EQ(Resources::Load<UserData>("Data/Player").get(), first) << "the asset itself, not a copy";
}

}  // namespace
}  // namespace foundation_test
