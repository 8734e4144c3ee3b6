// The bundled shop data: every outfit model has a pool under its item number, the lobby rig dresses its
// character from the stored outfit, the shop screen fills its first tab with cells named after the
// items, and the hat records load.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/outfits/Skin.h"
#include "game/foundation/player/ShopData.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/pools/PoolDatabaseSO.h"
#include "game/foundation/pools/SimplePool.h"
#include "game/foundation/tools/EnumNames.h"
#include "game/ui/hats/HatData.h"
#include "game/ui/shop/ShopScreen.h"
#include "tests/game/ui/UITest.h"

namespace ui_test {
namespace {

// Checks that the shipped shop data agrees with itself and with the code that reads it. The
// fixture opens a temporary preference store and points resources at the real assets, and the
// tests then load data records or instantiate whole templates. The links they follow are numbers
// and names: an item's enum value must match a pool key, a cell's object name must match its item,
// and a hat's file name must match its id. Changing one side of such a pair without the other
// fails here.
class BundledShop : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The store is open before a test instantiates the rig or the shop, so what they read is
        // an empty temporary store and not a player's saved one.
        vl::PlayerPrefs::OpenTemporary();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    }
    void TearDown() override {
        vl::PlayerPrefs::Close();
        UITest::TearDown();
    }
};

TEST_F(BundledShop, EveryCatalogueItemHasAModelUnderItsNumberAndAnIcon) {
    auto database = vl::Resources::Load<PoolDatabaseSO>("Data/OutfitPoolDatabase");
    auto catalogue = vl::Resources::Load<ShopData>("Data/ShopData");
    ASSERT_TRUE(database && catalogue);
    // The lambda is generic because the lists hold different item types. A failed ASSERT returns
    // from the lambda alone, so the remaining lists are still checked.
    auto check = [&](const auto& list) {
        for (const auto& item : list.ts) {
            // Item and pool types are separate enums joined by number, so a new item needs the
            // same value in PoolType.
            const auto key = static_cast<PoolType>(static_cast<std::int32_t>(item.type));
            bool found = false;
            for (const auto& e : database->poolElements) {
                // An entry without a prefab is passed over and does not count as found. The loop
                // has no break, so a second entry under the same key is checked too.
                if (e.type != key || !e.prefab) continue;
                vl::GameObject* go = vl::Instantiate(e.prefab);
                ASSERT_NE(go, nullptr);
                auto* unit = go->GetComponent<GameUnit>();
                ASSERT_NE(unit, nullptr) << MainGame::EnumName(item.type);
                // The number is held twice, on the database entry and on the model's own unit, and
                // the two must agree.
                EXPECT_EQ(unit->poolType, key) << MainGame::EnumName(item.type);
                found = true;
            }
            EXPECT_TRUE(found) << MainGame::EnumName(item.type);
            EXPECT_NE(item.icon, nullptr) << MainGame::EnumName(item.type);
        }
    };
    check(catalogue->pets);
    check(catalogue->balos);
    check(catalogue->trails);
    check(catalogue->skins);
}

TEST_F(BundledShop, TheLobbyRigDressesItsCharacterFromTheStoredOutfit) {
    vl::GameObject* rig = vl::Instantiate(vl::Resources::LoadTemplate("UI/LobbyShopRig"));
    ASSERT_NE(rig, nullptr);
    // The rig gets one frame to start and dress the character before its parts are read.
    Frame();
    auto* skin = rig->GetComponentInChildren<Skin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->currentskinCharacter.get(), nullptr);
    // Nothing was stored, so this is the outfit given when the store is empty.
    EXPECT_EQ(skin->currentskinCharacter->poolType, PoolType::get_character1);
    EXPECT_NE(skin->wings.get(), nullptr);
    EXPECT_EQ(skin->trailPoints.size(), 2u);
    EXPECT_NE(skin->rootAnimator->avatar(), nullptr);
}

TEST_F(BundledShop, TheShopScreenShowsThePetTabWithCellsNamedAfterTheirItems) {
    vl::GameObject* ui = vl::Instantiate(vl::Resources::LoadTemplate("UI/LobbyUI"));
    ASSERT_NE(ui, nullptr);
    auto* lobbyManager = ui->GetComponent<ScreenMgr::ScreenManager>();
    ASSERT_NE(lobbyManager, nullptr);
    auto* shop = lobbyManager->Show<MainGame::UI::ShopScreen>({});
    ASSERT_NE(shop, nullptr);
    Seconds(1.f);
    EXPECT_TRUE(shop->IsShowing());
    EXPECT_EQ(shop->shopType(), ShopType::Pet);
    // A fatal check, because the next line reads the first active cell and needs one to exist.
    ASSERT_GE(shop->miniPool.index, 1);
    EXPECT_EQ(shop->miniPool.listActives[0]->gameObject()->name(), "get_pet1");
    // The cell must also be found by name under the content transform, not just be listed in the
    // pool.
    EXPECT_NE(shop->content->Find("get_pet1"), nullptr);
}

TEST_F(BundledShop, TheThreeHatsLoad) {
    for (const char* name : {"CowboyHat", "WizardHat", "VikingHelmet"}) {
        auto hat = vl::Resources::Load<HatData>(std::string("Data/Hats/") + name);
        ASSERT_NE(hat, nullptr) << name;
        // The id's enum name is compared with the file name, so a record saved under another hat's
        // name fails.
        EXPECT_EQ(MainGame::EnumName(hat->id), name);
        EXPECT_NE(hat->hatPrefab, nullptr);
        EXPECT_NE(hat->previewIcon, nullptr);
    }
}

}  // namespace
}  // namespace ui_test
