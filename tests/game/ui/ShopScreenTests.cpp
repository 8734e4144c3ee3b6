// The shop screen built in code as its template builds it: tabs, cells from the pool, the action buttons
// by state, buying, rewarded-ad coins and claims, equipping, unlocking all, and the close that re-wears
// the stored outfit on the lobby character.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/ReactiveProperty.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/outfits/Skin.h"
#include "game/foundation/player/ShopManager.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/pools/SimplePool.h"
#include "game/foundation/ports/IToastUIScript.h"
#include "game/ui/shop/ShopScreen.h"
#include "tests/game/ui/UITest.h"
#include "tests/support/FakeGameManager.h"

using namespace vl;
using MainGame::UI::ButtonState;
using MainGame::UI::ShopBar;
using MainGame::UI::ShopItem;
using MainGame::UI::ShopScreen;
using B = ButtonState::State;

namespace ui_test {
namespace {

// Exercises the shop screen on an object tree assembled by hand, with a temporary store and a fake
// game manager in place of real ads. A test selects a cell, presses an action by calling its
// method, and then reads the stored values, the visible buttons and the toasts recorded here.
// Rewarded ads stay pending in the fake until EndAd runs their callback, so a test can act between
// the request and the reward. In the store an item's state is 1 when owned and 2 when equipped.
class ShopToasts : public BrimloLibs::ToastUI::IToastUIScript,
                   public BrimloLibs::ToastUI::IToastUIWithAnchor,
                   public vl::Component {
public:
    std::vector<std::string> shown;
    void SetAnchorNoResizeByType(BrimloLibs::ToastUI::ToastAnchor, vl::Vector2) override {}
    void SetAnchorNoResize(vl::Vector2, vl::Vector2) override {}
    void ShowToast(const std::string& text) override { shown.push_back(text); }
    void ShowToast(const std::string& text, float) override { shown.push_back(text); }
    void ShowToast(const std::string& text, vl::Color) override { shown.push_back(text); }
    // Returns the toast itself, whose anchor setters do nothing, so code that positions a toast
    // before showing it runs without any layout.
    BrimloLibs::ToastUI::IToastUIWithAnchor& GetOrAddAnchor() override { return *this; }
};

class Shop : public UITest {
protected:
    // The store, asset root, user data, service instances and lobby character are all in place
    // before MakeShop, because showing the shop already uses them.
    void SetUp() override {
        UITest::SetUp();
        PlayerPrefs::OpenTemporary();
        // Saved before the ASSERT below: TearDown runs even when SetUp stops early, and it
        // restores this value.
        oldRoot = Resources::Root();
        Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        user = UserData::Ins();
        ASSERT_NE(user, nullptr);
        user->OnInitData();
        // The Ref is built from an engine object and an interface pointer. Since gm is a plain
        // member of the fixture, the Services object is given as the first; the toast component
        // below fills both places.
        MainGame::Controllers::Interfaces::IGameManager::Instance =
            vl::Ref<MainGame::Controllers::Interfaces::IGameManager>(host(), &gm);
        toasts = GameObject::Create("Toast")->AddComponent<ShopToasts>();
        BrimloLibs::ToastUI::IToastUIScript::Instance =
            vl::Ref<BrimloLibs::ToastUI::IToastUIScript>(toasts, toasts);
        LobbyCharacter();
        shop = MakeShop();
    }
    // The service instances are static and gm dies with the fixture, so they are cleared here to
    // keep the next test from reaching a dead object.
    void TearDown() override {
        MainGame::Controllers::Interfaces::IGameManager::Instance.reset();
        BrimloLibs::ToastUI::IToastUIScript::Instance.reset();
        Resources::SetRoot(oldRoot);
        PlayerPrefs::Close();
        UITest::TearDown();
    }
    vl::Object* host() {
        if (!hostObject) hostObject = GameObject::Create("Services");
        return hostObject;
    }

    // The lobby character: a Skin dressed from pooled models of the items the catalogue below names.
    void LobbyCharacter() {
        // The models sit under an inactive parent, so they act as prefabs and never become active
        // in the scene themselves.
        GameObject* shelf = GameObject::Create("Models");
        shelf->SetActive(false);
        // The tag is a null pointer that is never read; only its type matters, as it tells the
        // lambda which component to add.
        auto model = [&](PoolType type, auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            auto* unit = GameObject::Create("Model", shelf->transform())->AddComponent<T>();
            unit->poolType = type;
            // Registering by pool type is what lets the skin obtain a model for each item the
            // tests preview or wear.
            SimplePool::RegisterPrefab(type, unit);
        };
        for (PoolType t : {PoolType::get_character1, PoolType::get_character2})
            model(t, (SkinCharacter*)nullptr);
        for (PoolType t : {PoolType::get_pet1, PoolType::get_pet2}) model(t, (Pet*)nullptr);
        GameObject* lobby = GameObject::Create("LobbyCharacter");
        skin = lobby->AddComponent<Skin>();
        ShopManager::Ins()->currentSkin = vl::Ref<ISkin>(skin, skin);
        skin->OnInit();
    }

    // The root stays inactive until every field is set, so no component wakes up half wired.
    // OnShow is called by hand because no screen manager is involved.
    ShopScreen* MakeShop() {
        GameObject* root = GameObject::Create("ShopScreen");
        root->SetActive(false);
        auto* s = root->AddComponent<ShopScreen>();
        auto catalogue = std::make_shared<ShopData>();
        // The last two numbers are cost and ads. Pet 1 costs 200 and an ad pays 50 coins towards
        // it; pet 2 has ads 0, and there the ad gives the item itself.
        catalogue->pets.ts = {Item(PetType::get_pet1, 200, 50), Item(PetType::get_pet2, 100, 0)};
        catalogue->skins.ts = {Item(SkinType::get_character1, 0, 50),
                               Item(SkinType::get_character2, 300, 50)};
        s->data = catalogue;

        GameObject* cell = GameObject::Create("Cell", root->transform());
        cell->SetActive(false);
        s->itemPrefab = cell->AddComponent<ShopItem>();
        s->content = GameObject::Create("Content", root->transform())->transform();
        // Tests pick tabs by position, so this order matters: index 0 is Pet and index 3 is Skin.
        for (ShopType t : {ShopType::Pet, ShopType::Balo, ShopType::Trail, ShopType::Skin}) {
            auto* bar = GameObject::Create(std::string(MainGame::EnumName(t)), root->transform())
                            ->AddComponent<ShopBar>();
            bar->type = t;
            s->shopBars.emplace_back(bar);
        }
        auto* buttons = GameObject::Create("Buttons", root->transform())->AddComponent<ButtonState>();
        // Listed in the same order as the states in Shown(); keep the two in step.
        for (const char* n : {"Buy", "Equip", "Equiped", "BuyWithAds", "Claim"})
            buttons->buttonObjects.emplace_back(GameObject::Create(n, buttons->transform()));
        s->buttonState = buttons;
        s->unlockAllButton = GameObject::Create("UnlockAll", root->transform());
        root->SetActive(true);
        s->OnShow();
        return s;
    }
    template <class T>
    static ShopItemData<T> Item(T type, int cost, int ads) {
        ShopItemData<T> d;
        d.type = type;
        d.cost = cost;
        d.ads = ads;
        return d;
    }
    // Cells follow catalogue order, so 0 and 1 are the first and second item of the open tab. They
    // are pooled: after a tab change the same pointer may show another item. The index is not
    // checked.
    ShopItem* Cell(int i) { return shop->miniPool.listActives[static_cast<std::size_t>(i)].get(); }
    // Collects the visible buttons in a fixed order so a test can compare the whole set; an empty
    // result means no action is offered.
    std::vector<B> Shown() {
        std::vector<B> shown;
        for (B b : {B::Buy, B::Equip, B::Equiped, B::BuyWithAds, B::BuyWithAdsClaim})
            if (shop->buttonState->IsShown(b)) shown.push_back(b);
        return shown;
    }
    void SetCoins(int coins) { user->SetIntData(UserData::Key_Coin, user->coin, coins); }
    // Finishes the i-th rewarded ad requested so far. at() throws if there was no such request,
    // and the entry stays in the list, so a second call would pay out again.
    void EndAd(std::size_t i = 0) { gm.rewards.at(i).second(); }

    game_test::FakeGameManager gm;
    GameObject* hostObject = nullptr;
    ShopToasts* toasts = nullptr;
    UserData* user = nullptr;
    Skin* skin = nullptr;
    ShopScreen* shop = nullptr;
    std::string oldRoot;
};

TEST_F(Shop, AnAdItemOffersOnlyTheClaim) {
    shop->SelectItem(Cell(1));
    EXPECT_EQ(Shown(), std::vector<B>{B::BuyWithAdsClaim});
    shop->AdsClaimButton();
    ASSERT_EQ(gm.rewards.size(), 1u);
    EXPECT_EQ(gm.rewards[0].first, "shop_reward_skin");
    EndAd();
    // The default of -1 tells a missing key from a stored 0. Here 1 means owned but not worn,
    // which is why Equip is the next action.
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet2", -1), 1);
    EXPECT_EQ(Shown(), std::vector<B>{B::Equip});
}

TEST_F(Shop, OneAdGivesItsCoinsThenTheItemOffersBuyOnly) {
    SetCoins(10);
    shop->SelectItem(Cell(0));
    // Buy is offered with 10 coins against a cost of 200; the price is only tested when the button
    // is pressed.
    EXPECT_EQ(Shown(), (std::vector<B>{B::Buy, B::BuyWithAds}));
    shop->AdsButton();
    ASSERT_EQ(gm.rewards.size(), 1u);
    EXPECT_EQ(gm.rewards[0].first, "shop_reward_gold");
    EndAd();
    // The 10 coins held plus the 50 from the ad.
    EXPECT_EQ(PlayerPrefs::GetInt("user_cash", -1), 60);
    EXPECT_EQ(PlayerPrefs::GetInt("ads_seen_get_pet1", -1), 1);
    EXPECT_EQ(toasts->shown, std::vector<std::string>{"+50 Gold from Ads"});
    EXPECT_EQ(Shown(), std::vector<B>{B::Buy});
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet1", 0), 0);  // the coins, not the item
}

// The reward must go to the item chosen when the ad was requested. Reading the current cell or
// selection when the ad ends would unlock the skin instead of pet 2.
TEST_F(Shop, AnAdEndingAfterATabChangeActsOnTheTappedItem) {
    shop->SelectItem(Cell(1));
    shop->AdsClaimButton();
    shop->SelectBar(shop->shopBars[3].get());  // the cell now shows a skin
    shop->SelectItem(Cell(1));
    EndAd();
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet2", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("get_character2", 0), 0);
}

// The price check includes equality: 200 coins against a cost of 200 buys the pet and leaves 0.
TEST_F(Shop, BuyingAtExactlyTheCostLeavesNoCoins) {
    SetCoins(200);
    shop->SelectItem(Cell(0));
    shop->BuyButton();
    EXPECT_EQ(PlayerPrefs::GetInt("user_cash", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet1", -1), 1);
    EXPECT_EQ(Shown(), std::vector<B>{B::Equip});
}

TEST_F(Shop, TooFewCoinsBuyNothing) {
    SetCoins(199);
    shop->SelectItem(Cell(0));
    shop->BuyButton();
    EXPECT_EQ(PlayerPrefs::GetInt("user_cash", -1), 199);
    // A refused purchase writes no state at all, not even a 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("get_pet1"));
}

TEST_F(Shop, EquippingASkinMovesTheSlotAndTheTabSelectsItAgain) {
    shop->SelectBar(shop->shopBars[3].get());
    // Made owned before the cell is selected, as only an owned item can be equipped.
    user->SetDataState("get_character2", 1);
    shop->SelectItem(Cell(1));
    shop->EquipButton();
    // One skin is worn at a time: the old one drops from 2 to 1, the new one rises from 1 to 2,
    // and PlayerSkin stores its enum value.
    EXPECT_EQ(PlayerPrefs::GetInt("get_character1", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("get_character2", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkin", -1), static_cast<int>(SkinType::get_character2));
    EXPECT_EQ(Cell(1)->state, ShopItem::State::Equipped);

    // Leaving the tab and coming back refills the pooled cells, so the selection has to be found
    // again from what was stored.
    shop->SelectBar(shop->shopBars[0].get());
    shop->SelectBar(shop->shopBars[3].get());
    // An equipped item shows no button, not even the one named Equiped.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(shop->currentItem.get(), Cell(1));
    EXPECT_EQ(shop->itemEquiped.get(), Cell(1));
    EXPECT_EQ(skin->currentskinCharacter->poolType, PoolType::get_character2);  // previewed
}

TEST_F(Shop, ClosingReWearsTheStoredOutfitOneFrameAfterTakingItOff) {
    shop->SelectItem(Cell(0));  // previews pet 1, stored nowhere
    // Proves the preview put a pet on; without it the last check could pass with nothing ever
    // worn.
    ASSERT_NE(skin->currentPet.get(), nullptr);
    shop->CloseShop();
    EXPECT_EQ(gm.inters, std::vector<std::string>{"CloseShop"});
    // The outfit comes off at once and returns a frame later, so both sides of Frame() are
    // checked.
    EXPECT_EQ(skin->currentskinCharacter.get(), nullptr);
    Frame();
    ASSERT_NE(skin->currentskinCharacter.get(), nullptr);
    EXPECT_EQ(skin->currentskinCharacter->poolType, PoolType::get_character1);
    // The previewed pet was never equipped, so it does not come back with the stored outfit.
    EXPECT_EQ(skin->petType, PetType::Pet_None);
}

TEST_F(Shop, UnlockAllOwnsEveryItemAndKeepsTheEquippedOne) {
    user->SetDataState("get_pet1", 2);
    shop->UnlockAllItems();
    // Unlocking must not write 1 over a 2, or the worn pet would lose its equipped state.
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet1", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("get_pet2", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("get_character2", -1), 1);
    EXPECT_EQ(toasts->shown, std::vector<std::string>{"All items unlocked!"});
    EXPECT_FALSE(shop->unlockAllButton->activeSelf());
}

}  // namespace
}  // namespace ui_test
