// The outfit catalogue and the item enumerations: every item number is the pool key of the same name,
// the bundled catalogue offers every item, lookups of a missing item are reported, and the weapon list
// steps round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/foundation/player/BaloType.h"
#include "game/foundation/player/PetType.h"
#include "game/foundation/player/PoolType.h"
#include "game/foundation/player/ShopData.h"
#include "game/foundation/player/SkinType.h"
#include "game/foundation/player/TrailType.h"
#include "game/foundation/player/WeaponData.h"
#include "game/foundation/player/WeaponType.h"
#include "game/foundation/tools/EnumNames.h"
#include "tests/game/foundation/FoundationTest.h"

using namespace vl;
using MainGame::EnumName;
using MainGame::EnumValues;

namespace foundation_test {
namespace {

// Each item is named like its pool key; the "none" items (0) are the pool's None.
template <class T>
void ExpectPoolKeysMatch(std::size_t count, const char* none) {
    // The count takes in the item numbered 0. It is fixed here so that adding or removing an item
    // fails until the expected number is changed with it.
    EXPECT_EQ(EnumValues<T>().size(), count) << MainGame::EnumTypeName<T>();
    for (T item : EnumValues<T>()) {
        const std::string name = EnumName(item);
        // Item 0 is compared with the name passed in, because it stands for no item and has no
        // pool key of its own name.
        if (static_cast<int>(item) == 0) {
            EXPECT_EQ(name, none);
            continue;
        }
        // Comparing names after the conversion catches a shift: if a key is inserted in the pool
        // list but not in the item list, the later numbers point to neighbours with other names.
        EXPECT_EQ(EnumName(ToPoolType(item)), name) << MainGame::EnumTypeName<T>();
    }
}

TEST(ShopItems, EveryItemNumberIsThePoolKeyOfTheSameName) {
    // 130 values with the last at 129 fits a numbering that starts at 0 and has no gaps.
    EXPECT_EQ(EnumValues<PoolType>().size(), 130u);
    EXPECT_EQ(static_cast<int>(EnumValues<PoolType>().back()), 129);
    ExpectPoolKeysMatch<SkinType>(34, "");
    ExpectPoolKeysMatch<PetType>(33, "Pet_None");
    ExpectPoolKeysMatch<BaloType>(28, "WingsNone");
    ExpectPoolKeysMatch<TrailType>(11, "Trail_None");
    ExpectPoolKeysMatch<WeaponType>(9, "");
}

// Points the resource root at the bundled assets for the length of a test and loads the catalogue
// from there.
class Catalogue : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The root is shared by the whole program, so the old one is kept and put back in TearDown
        // for the tests that follow.
        oldRoot = Resources::Root();
        Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        data = Resources::Load<ShopData>("Data/ShopData");
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        FoundationTest::TearDown();
    }
    std::shared_ptr<const ShopData> data;
    std::string oldRoot;
};

// Looks up each item except number 0 and expects a record that carries the same type and a cost
// above zero. GetHat serves all the item kinds here, not hats alone.
template <class T>
void ExpectEveryItemOffered(const ShopItemDatas<T>& list) {
    for (T item : EnumValues<T>()) {
        if (static_cast<int>(item) == 0) continue;
        const ShopItemData<T>* record = list.GetHat(item);
        // A fatal check leaves this helper, not the calling test, so the remaining lists are still
        // examined after one fails.
        ASSERT_NE(record, nullptr) << EnumName(item);
        EXPECT_EQ(record->type, item);
        EXPECT_GT(record->cost, 0) << EnumName(item);
    }
}

TEST_F(Catalogue, TheBundledCatalogueOffersEveryItem) {
    ASSERT_TRUE(data);
    // Opened before the lookups because GetHat reports a missing item to the log; an empty log at
    // the end confirms that no lookup failed.
    LogCapture log;
    ExpectEveryItemOffered(data->pets);
    ExpectEveryItemOffered(data->balos);
    ExpectEveryItemOffered(data->trails);
    ExpectEveryItemOffered(data->skins);
    EXPECT_TRUE(log.lines().empty());
    // The order of the records matters too: the first skin is expected at the front of the list.
    EXPECT_EQ(data->skins.Ts().front().type, SkinType::get_character1);
}

TEST_F(Catalogue, AnItemWithoutARecordIsReported) {
    ShopItemDatas<PetType> pets;
    // The list holds a single record, for pet2, so asking for pet5 must fail with a message that
    // names both the item type and the item.
    pets.ts.push_back({});
    pets.ts.back().type = PetType::get_pet2;
    LogCapture log;
    EXPECT_EQ(pets.GetHat(PetType::get_pet5), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "❌ Không tìm thấy PetType = get_pet5 trong ShopData!"));
    // The result points into the list itself and is no copy, so it must not be kept across a
    // change that may move the vector's elements.
    EXPECT_EQ(pets.GetHat(PetType::get_pet2), &pets.ts[0]);
}

TEST(WeaponCatalogue, StepsRoundTheListAndReportsAmbiguousTypes) {
    WeaponData weapons;
    // The order of the list, not the numbers of the types, decides the steps: Candy_1 at 0,
    // Hammer_2 at 1, Boomerang_3 at 2. Stepping on from 2 gives 0, and back from 0 gives 2.
    for (WeaponType t : {WeaponType::W_Candy_1, WeaponType::W_Hammer_2, WeaponType::W_Boomerang_3})
        weapons.weaponItems.push_back({EnumName(t), t, 100, 0});
    EXPECT_EQ(weapons.NextType(WeaponType::W_Candy_1), WeaponType::W_Hammer_2);
    EXPECT_EQ(weapons.NextType(WeaponType::W_Boomerang_3), WeaponType::W_Candy_1);
    EXPECT_EQ(weapons.NextType(WeaponType::W_Candy_3), WeaponType::W_Candy_1) << "not listed: the first";
    EXPECT_EQ(weapons.PrevType(WeaponType::W_Candy_1), WeaponType::W_Boomerang_3);
    EXPECT_EQ(weapons.PrevType(WeaponType::W_Boomerang_3), WeaponType::W_Hammer_2);
    EXPECT_EQ(weapons.PrevType(WeaponType::W_Candy_3), WeaponType::W_Boomerang_3) << "not listed: the last";
    EXPECT_EQ(weapons.GetWeaponItem(WeaponType::W_Hammer_2)->name, "W_Hammer_2");

    // A second record of the same type makes the lookup ambiguous. GetWeaponItem then returns
    // null, just as it does for a type with no record, so callers must check the result in both
    // cases.
    weapons.weaponItems.push_back({"copy", WeaponType::W_Hammer_2, 1, 1});
    LogCapture log;
    EXPECT_EQ(weapons.GetWeaponItem(WeaponType::W_Hammer_2), nullptr);
    EXPECT_EQ(weapons.GetWeaponItem(WeaponType::W_Hammer_1), nullptr);
    // One line for the doubled type and one for the type that is not listed.
    EXPECT_EQ(log.lines().size(), 2u);
    // An index outside an empty list gives null. This comes after the count of log lines, so
    // whatever it logs cannot disturb that check.
    EXPECT_EQ(PantData{}.GetPant(0), nullptr);
}

}  // namespace
}  // namespace foundation_test
