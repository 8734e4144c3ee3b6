// The game's data enumerations as data and the store see them: each member's name reads back as its
// value and its value as its name, and the stored numbers stay where saved games expect them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/audio/MusicClipData.h"
#include "game/foundation/audio/SoundFXData.h"
#include "game/foundation/player/BaloType.h"
#include "game/foundation/player/PetType.h"
#include "game/foundation/player/PoolType.h"
#include "game/foundation/player/ShopItemState.h"
#include "game/foundation/player/ShopType.h"
#include "game/foundation/player/SkinType.h"
#include "game/foundation/player/TrailType.h"
#include "game/foundation/player/WeaponType.h"
#include "game/foundation/pools/ParticlePool.h"

namespace foundation_test {
namespace {

// One enumeration: its registered name, how many members it has, and a few members pinned to their number.
struct EnumCase {
    // The table the engine uses to turn names into numbers and back for this enumeration.
    const vl::EnumInfo* info;
    const char* name;
    // An exact count, so adding or removing a member fails the test until the row is updated.
    std::size_t members;
    std::vector<std::pair<const char*, std::int64_t>> pinned;
};

// The null pointer just carries the type, so that overload resolution picks the VlEnumInfo of E;
// no value of E is needed.
template <class E>
const vl::EnumInfo* Info() {
    return &VlEnumInfo(static_cast<E*>(nullptr));
}

TEST(EnumNames, EveryMemberRoundTripsAndTheStoredNumbersStay) {
    // Numbers need not run on without gaps. SkinType holds characters 1 to 28 at 11 to 38, then
    // continues at 124, because PoolType uses the numbers between for other items. Both give
    // get_character1 the value 11, so a change to one has to be matched in the other.
    const std::vector<EnumCase> cases = {
        {Info<PoolType>(),
         "PoolType",
         130,
         {{"None", 0},
          {"Bot", 1},
          {"get_character1", 11},
          {"ACC_Book", 71},
          {"get_wing32", 106},
          {"FlyCoin", 122},
          {"FlySpin", 123},
          {"get_character34", 129}}},
        {Info<SkinType>(),
         "SkinType",
         34,
         {{"get_character1", 11}, {"get_character28", 38}, {"get_character29", 124}}},
        {Info<PetType>(), "PetType", 33, {{"Pet_None", 0}, {"get_pet1", 39}, {"get_pet32", 70}}},
        {Info<BaloType>(), "BaloType", 28, {{"WingsNone", 0}, {"get_wing1", 75}, {"get_wing27", 101}}},
        {Info<TrailType>(), "TrailType", 11, {{"Trail_None", 0}, {"get_trail1", 107}, {"get_trail10", 116}}},
        {Info<WeaponType>(), "WeaponType", 9, {{"W_Hammer_1", 2}, {"W_Candy_1", 5}, {"W_Boomerang_3", 10}}},
        {Info<ShopType>(), "ShopType", 5, {{"Pet", 0}, {"Skin", 3}, {"Weapon", 4}}},
        {Info<ShopItemState>(),
         "ShopItemState",
         5,
         {{"Buy", 0}, {"Bought", 1}, {"Equipped", 2}, {"BuyWithADS", 4}}},
        {Info<MusicClipData>(), "MusicClipData", 3, {{"CoolandRock", 0}, {"RockandPlay", 2}}},
        {Info<SoundFXData>(), "SoundFXData", 9, {{"CheckPoint", 0}, {"WinGame", 8}}},
        {Info<ParticleType>(), "ParticleType", 6, {{"Hit_1", 0}, {"LevelUp_3", 5}}},
    };
    for (const EnumCase& c : cases) {
        // Adds the enumeration's name to failures inside the loop, which otherwise show just a
        // member.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.info->name, c.name);
        EXPECT_EQ(c.info->members.size(), c.members);
        std::set<std::string> names;
        std::set<std::int64_t> values;
        for (const auto& [name, value] : c.info->members) {
            names.insert(name);
            values.insert(value);
            std::int64_t read = -1;
            EXPECT_TRUE(c.info->ValueOf(name, read) && read == value) << name;
            // NameOf can give null, and comparing a std::string with a null pointer is undefined,
            // so the pointer is tested first.
            const char* back = c.info->NameOf(value);
            EXPECT_TRUE(back && name == back) << name;
        }
        // Sets drop duplicates: if two of 34 members shared a number, values would hold 33 and the
        // count would not match.
        EXPECT_EQ(names.size(), c.members) << "member names are unique";
        EXPECT_EQ(values.size(), c.members) << "member numbers are unique";
        // The round trip above still passes if two members swap numbers, since each table stays
        // consistent with itself. These fixed pairs catch that, and with it a shift from a member
        // inserted in the middle.
        for (const auto& [name, number] : c.pinned) {
            std::int64_t read = -1;
            EXPECT_TRUE(c.info->ValueOf(name, read)) << name;
            EXPECT_EQ(read, number) << name;
        }
    }
}

}  // namespace
}  // namespace foundation_test
