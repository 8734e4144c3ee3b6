// The hat shop: its own gold wallet and hats under "Gold", "OwnedHats" and "CurrentHat", the rows it
// draws, buying and wearing by taps, and the spawner that puts the worn hat on a model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/tools/EnumNames.h"
#include "game/ui/hats/HatItemUI.h"
#include "game/ui/hats/HatShopUI.h"
#include "game/ui/hats/HatSpawner.h"
#include "tests/game/ui/UITest.h"

using namespace vl;

namespace ui_test {
namespace {

// Runs the hat shop and the hat spawner against a temporary preference store. Hat() builds records
// in memory, SetUp writes a row template, and Shop() assembles the screen, whose start reads the
// store and draws one row per hat. Purchases and changes of hat go from a row's button to the
// store and then back into redrawn rows, so rows must be fetched again after a click. Stored
// values must be written before the shop or spawner starts, since that is when they are read.
std::shared_ptr<const HatData> Hat(HatID id, int price, std::shared_ptr<const Template> model = nullptr) {
    auto hat = std::make_shared<HatData>();
    hat->id = id;
    hat->hatName = MainGame::EnumName(id);
    hat->price = price;
    hat->hatPrefab = std::move(model);
    return hat;
}

class HatShop : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        PlayerPrefs::OpenTemporary();
        // The numbers in the fields are ids inside this template: 11 is the Text on Price, 2 the
        // Lock object and 13 the Button component.
        assets.Write("UI/HatRow.json", R"({"$type": "Template", "root": {"name": "HatRow",
            "components": [{"type": "RectTransform"},
                           {"type": "HatItemUI", "fields": {"priceText": 11, "lockIcon": 2, "actionButton": 13}}],
            "children": [{"id": 2, "name": "Lock", "components": [{"type": "RectTransform"}]},
                         {"name": "Price", "components": [{"type": "RectTransform"}, {"id": 11, "type": "Text"}]},
                         {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                           {"id": 13, "type": "Button"}]}]}})");
    }
    void TearDown() override {
        PlayerPrefs::Close();
        UITest::TearDown();
    }

    HatShopUI* Shop() {
        GameObject* go = GameObject::Create("HatShop");
        // Kept inactive while its fields are filled, so that the shop does not start with an empty
        // list and no row template.
        go->SetActive(false);
        auto* shop = go->AddComponent<HatShopUI>();
        // The prices cover three cases against the starting 500 gold: free and owned, affordable
        // at 200, and too dear at 600.
        shop->hatList = {Hat(HatID::CowboyHat, 0), Hat(HatID::WizardHat, 200), Hat(HatID::VikingHelmet, 600)};
        shop->itemPrefab = Resources::LoadTemplate("UI/HatRow");
        shop->shopContentParent = GameObject::Create("Content")->transform();
        go->SetActive(true);
        Frame();  // Start loads and fills
        return shop;
    }
    // The rows now shown, in order.
    static std::vector<HatItemUI*> Rows(HatShopUI* shop) {
        std::vector<HatItemUI*> rows;
        Transform* parent = shop->shopContentParent.get();
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* go = parent->GetChild(i)->gameObject();
            // Rows replaced by a redraw can remain as inactive children until the frame ends, and
            // counting them would shift the indices.
            if (go->activeSelf()) rows.push_back(go->GetComponent<HatItemUI>());
        }
        return rows;
    }
    static std::string PriceOf(HatItemUI* row) { return row->priceText->text(); }
    static void Click(HatItemUI* row) { row->actionButton->onClick.Invoke(); }
};

TEST_F(HatShop, FirstRunHas500GoldAndWearsTheCowboyHat) {
    HatShopUI* shop = Shop();
    EXPECT_EQ(shop->gold, 500);
    EXPECT_EQ(shop->ownedHats, std::vector<HatID>{HatID::CowboyHat});
    EXPECT_EQ(shop->currentHat, HatID::CowboyHat);

    auto rows = Rows(shop);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(PriceOf(rows[0]), "<color=green>Đang dùng</color>");
    EXPECT_FALSE(rows[0]->actionButton->interactable());
    EXPECT_FALSE(rows[0]->lockIcon->activeSelf());
    EXPECT_EQ(PriceOf(rows[1]), "200 vàng");
    // The lock marks a hat that is not owned, not one that is too dear: 200 is within the 500
    // gold, and the button works.
    EXPECT_TRUE(rows[1]->lockIcon->activeSelf());
    EXPECT_TRUE(rows[1]->actionButton->interactable());
}

TEST_F(HatShop, BuyingDoesNotWearAndASecondTapWears) {
    HatShopUI* shop = Shop();
    // Taken before the purchase, so that the rise checked below comes from the purchase writing
    // the store out.
    const int flushes = PlayerPrefs::SaveCount();
    Click(Rows(shop)[1]);

    // The price comes off once: 500 - 200 = 300. The fallback of -1 would show that the key was
    // never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 300);
    // Owned hats are stored as enum names joined by commas, with the new one added at the end.
    EXPECT_EQ(PlayerPrefs::GetString("OwnedHats"), "CowboyHat,WizardHat");
    EXPECT_EQ(PlayerPrefs::GetString("CurrentHat"), "CowboyHat");
    EXPECT_GT(PlayerPrefs::SaveCount(), flushes);
    // The purchase redrew the list, so the rows fetched before it are no longer the ones on show.
    auto rows = Rows(shop);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(PriceOf(rows[1]), "Đã mua");
    EXPECT_FALSE(rows[1]->lockIcon->activeSelf());

    Click(rows[1]);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentHat"), "WizardHat");
    // Wearing an owned hat costs nothing, so the gold stays at 300.
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 300);
    rows = Rows(shop);
    EXPECT_EQ(PriceOf(rows[1]), "<color=green>Đang dùng</color>");
    EXPECT_EQ(PriceOf(rows[0]), "Đã mua");
    // The replaced rows need a frame to be removed; then three children remain, not three for each
    // redraw.
    Frame();
    EXPECT_EQ(shop->shopContentParent->childCount(), 3);  // the replaced rows are gone
}

TEST_F(HatShop, APriceAboveTheGoldChangesNothing) {
    HatShopUI* shop = Shop();
    Click(Rows(shop)[2]);
    EXPECT_EQ(shop->gold, 500);
    // The key must still be absent: a refused purchase writes nothing, and the starting 500 is not
    // stored either.
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
    EXPECT_EQ(PriceOf(Rows(shop)[2]), "600 vàng");
    EXPECT_TRUE(Rows(shop)[2]->lockIcon->activeSelf());
}

TEST_F(HatShop, StoredNamesThatAreNoHatAreSkipped) {
    // Written before Shop(), because the start of the shop loads them.
    PlayerPrefs::SetString("OwnedHats", "CowboyHat,TopHat,VikingHelmet");
    PlayerPrefs::SetString("CurrentHat", "TopHat");
    HatShopUI* shop = Shop();
    // TopHat names no hat and is dropped, while the names on either side of it keep their order.
    EXPECT_EQ(shop->ownedHats, (std::vector<HatID>{HatID::CowboyHat, HatID::VikingHelmet}));
    // An unknown current hat falls back to the cowboy hat, just as on the first run.
    EXPECT_EQ(shop->currentHat, HatID::CowboyHat);
    EXPECT_EQ(PriceOf(Rows(shop)[2]), "Đã mua");
}

TEST_F(HatShop, TheSpawnerPutsTheWornHatOnItsAttachPoint) {
    assets.Write("Models/Wizard.json", R"({"$type": "Template", "root": {"name": "Wizard"}})");
    PlayerPrefs::SetString("CurrentHat", "WizardHat");
    GameObject* head = GameObject::Create("Head");
    // A height other than zero, so that a hat left at the origin would fail the position check.
    head->transform()->set_position({0.f, 1.8f, 0.f});
    GameObject* go = GameObject::Create("Spawner");
    // Inactive until its list and attach point are set, for the same reason as the shop.
    go->SetActive(false);
    auto* spawner = go->AddComponent<HatSpawner>();
    // The worn hat is second and the first has no model, so the spawner must choose by id and not
    // by position in the list.
    spawner->hatDatas = {Hat(HatID::CowboyHat, 0),
                         Hat(HatID::WizardHat, 200, Resources::LoadTemplate("Models/Wizard"))};
    spawner->hatAttachPoint = head->transform();
    go->SetActive(true);
    Frame();
    ASSERT_EQ(head->transform()->childCount(), 1);
    Transform* hat = head->transform()->GetChild(0);
    EXPECT_EQ(hat->gameObject()->name(), "Wizard(Clone)");
    // A world height equal to the head's 1.8 means that the hat sits on the attach point without
    // an offset.
    EXPECT_NEAR(hat->position().y, 1.8f, 1e-5f);
}

}  // namespace
}  // namespace ui_test
