/*
 * Drives the shop from stored state: each item's state sits in UserData under its type name, and
 * cells and buttons are drawn from it. Showing the screen selects the first tab, which refills the
 * pooled cells. Selecting a cell previews it and picks the buttons to offer. The button handlers
 * write UserData first and then redraw through SelectItem, SelectBar or RedrawAfterAd, so a redraw
 * placed before the write would show the old state. Ad rewards arrive later in callbacks, which
 * carry the item's name rather than its cell. Awake has to run before a tab is selected, because
 * it sets up the cell pool.
 */
#include "game/ui/shop/ShopScreen.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/outfits/Skin.h"
#include "game/foundation/player/ShopManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/ISkin.h"
#include "game/foundation/ports/IToastUIScript.h"
#include "game/foundation/ports/IUIManager.h"

namespace MainGame::UI {

VL_COMPONENT(ShopScreen, fields.Base<ScreenMgr::BaseScreen>()
                             .Add("data", &ShopScreen::data)
                             .Add("itemPrefab", &ShopScreen::itemPrefab)
                             .Add("content", &ShopScreen::content)
                             .Add("shopBars", &ShopScreen::shopBars)
                             .Add("playerCoinTxt", &ShopScreen::playerCoinTxt)
                             .Add("coinTxt", &ShopScreen::coinTxt)
                             .Add("adsTxt", &ShopScreen::adsTxt)
                             .Add("unlockAllButton", &ShopScreen::unlockAllButton)
                             .Add("buttonState", &ShopScreen::buttonState));

namespace {

using Controllers::Interfaces::IGameManager;
using Controllers::Interfaces::IUIManager;
using Services::Interfaces::IAudioService;
using Services::Interfaces::IGameTrackingService;

// The number SetDataState stores. GetState casts it back to ShopItem::State, so the values of the
// two enums have to agree.
constexpr std::int32_t Code(ShopItemState s) { return static_cast<std::int32_t>(s); }

void Click() {
    if (IAudioService* audio = IAudioService::instance.get()) audio->PlaySfx(SoundFXData::ClickUI);
}

void Toast(const std::string& text) {
    if (auto* toast = BrimloLibs::ToastUI::IToastUIScript::Instance.get()) {
        toast->ShowToast(text);
    } else {
        // With no toast object the text goes to the log instead, so the message still leaves a
        // trace.
        vl::LogWarningFormat("ShopScreen: no toast to show \"{}\".", text);
    }
}

void TrackBuy(const std::string& typeName) {
    if (auto& tracking = IGameTrackingService::Instance) tracking->BuyItem(typeName);
}

// Null when there is no shop manager or it has no current skin; callers check before use.
ISkin* LobbySkin() {
    ShopManager* manager = ShopManager::Ins();
    return manager ? manager->currentSkin.get() : nullptr;
}

// The slot key and field of the tab, with the item stored there before.
template <class T>
void Equip(UserData& user, std::string_view key, T& slot, std::int32_t item) {
    // The old item has to be released while the slot still names it; after the next line the name
    // would be the new item's. With pet A in the slot and B being equipped, A is marked Bought and
    // then B goes into the slot.
    user.SetDataState(MainGame::EnumName(slot), Code(ShopItemState::Bought));
    user.SetEnumData(key, slot, static_cast<T>(item));
}

}  // namespace

// Binds handlers to the names used in the scene data, fills the pool that InitShopItems spawns
// from, and gives each tab its way back to this screen. Empty entries in shopBars are skipped.
void ShopScreen::Awake() {
    RegisterReceiver("BuyButton", &ShopScreen::BuyButton);
    RegisterReceiver("AdsButton", &ShopScreen::AdsButton);
    RegisterReceiver("AdsClaimButton", &ShopScreen::AdsClaimButton);
    RegisterReceiver("EquipButton", &ShopScreen::EquipButton);
    RegisterReceiver("UnlockAllItems", &ShopScreen::UnlockAllItems);
    RegisterReceiver("OnHide", &ShopScreen::CloseShop);
    miniPool.OnInit(itemPrefab.get(), 10, content.get());
    for (const vl::Ref<ShopBar>& bar : shopBars) {
        if (ShopBar* b = bar.get()) b->SetShop(this);
    }
}

void ShopScreen::OnEnable() {
    if (IGameManager* gm = IGameManager::Instance.get()) gm->ShowBanner(true);
}

// Starts on the first tab at each showing, whichever tab was open before. SelectBar also plays the
// click sound, so showing the screen is heard too.
void ShopScreen::OnShow() {
    if (!shopBars.empty()) SelectBar(shopBars.front().get());
    RefreshCoins();
}

void ShopScreen::OnAnimationIn() {
    // Uses the assigned group, else one found on the object, else a new one, and keeps it so that
    // OnAnimationOut can fade the same group.
    vl::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        group = GetComponent<vl::CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<vl::CanvasGroup>();
        canvasGroup = group;
    }
    // The start values are set before the tweens: from transparent at 0.8 scale, both reach 1
    // together in 0.3 s, and only then does the base step run.
    group->set_alpha(0.f);
    transform()->set_localScale(vl::Vector3::one * 0.8f);
    vl::Sequence in = vl::Tweens::Sequence();
    in.Append(vl::DOFade(group, 1.f, 0.3f)).Join(vl::DOScale(transform(), 1.f, 0.3f));
    in.AppendCallback([this] { BaseScreen::OnAnimationIn(); });
    in.SetTarget(this);
}

void ShopScreen::OnAnimationOut() {
    vl::CanvasGroup* group = canvasGroup.get();
    // With nothing to fade, the base step runs at once; otherwise it waits for the end of the 0.5
    // s fade. Either way it has to be reached for the hiding to go on.
    if (!group) {
        BaseScreen::OnAnimationOut();
        return;
    }
    vl::DOFade(group, 0.f, 0.5f).OnComplete([this] { BaseScreen::OnAnimationOut(); }).SetTarget(this);
}

// Falls back to Pet while no tab is selected.
ShopScreen::ShopType ShopScreen::shopType() const {
    const ShopBar* bar = currentBar.get();
    return bar ? bar->Type() : ShopType::Pet;
}

// An item without a record counts as Buy, and so does every item while there is no user data. The
// cast does not check the stored number's range.
ShopItem::State ShopScreen::GetState(const std::string& typeName) {
    UserData* user = UserData::Ins();
    if (!user) return ShopItem::State::Buy;
    return static_cast<ShopItem::State>(user->GetDataState(typeName, Code(ShopItemState::Buy)));
}

// Switches tab and rebuilds its cells from stored state. Passing the current tab again is a plain
// refresh, which is how UnlockAllItems uses it. A null bar or missing catalogue leaves the list
// empty.
void ShopScreen::SelectBar(ShopBar* bar) {
    Click();
    if (ShopBar* old = currentBar.get()) old->Active(false);
    currentBar = bar;
    if (bar) bar->Active(true);

    // The old cells go back before new ones are spawned, and the equipped reference is dropped
    // with them because a reused cell may now show a different item.
    miniPool.Collect();
    itemEquiped = nullptr;
    if (data && bar) {
        // Each list holds a different item type, so each case instantiates its own InitShopItems.
        // Weapon has no list here and gives an empty tab.
        switch (bar->Type()) {
            case ShopType::Pet:
                InitShopItems(data->pets.ts, itemEquiped);
                break;
            case ShopType::Balo:
                InitShopItems(data->balos.ts, itemEquiped);
                break;
            case ShopType::Trail:
                InitShopItems(data->trails.ts, itemEquiped);
                break;
            case ShopType::Skin:
                InitShopItems(data->skins.ts, itemEquiped);
                break;
            case ShopType::Weapon:
                break;
        }
    }
    // Comes after the fill on purpose of order: filling selects the equipped cell, which sets the
    // buttons, and this call then overrides that until a cell is selected again.
    if (ButtonState* buttons = buttonState.get()) buttons->SetStateInvisible();
}

// Moves the highlight, then sets buttons, preview and prices for the item. Handlers also call it
// with the cell already selected: that cell is then both previous and new, so it is redrawn from
// its fresh stored state and highlighted again. Null only clears the selection.
void ShopScreen::SelectItem(ShopItem* item) {
    if (ShopItem* previous = currentItem.get()) {
        previous->SetBgSelect(false);
        previous->SetState(GetState(previous->typeName));
    }
    currentItem = item;
    if (!item) return;
    item->SetBgSelect(true);

    const ShopItem::State s = GetState(item->typeName);
    UserData* user = UserData::Ins();
    // Set per item by AdsButton once its ad has paid out, so the coin ad is no longer offered for
    // that item.
    const bool seen = user && user->GetBoolData("ads_seen_" + item->typeName, false);
    if (ButtonState* buttons = buttonState.get()) {
        using B = ButtonState::State;
        switch (s) {
            case ShopItem::State::Equipped:
                buttons->SetState({B::Equiped});
                break;
            case ShopItem::State::Bought:
                buttons->SetState({B::Equip});
                break;
            case ShopItem::State::Buy:
                // The item's ads value picks the offer. At 0 or below the item is claimed by
                // watching an ad; at 50 it shows Buy with the coin ad beside it, and Buy alone
                // once that ad was seen.
                if (item->data.ads <= 0) {
                    buttons->SetState({B::BuyWithAdsClaim});
                } else if (seen) {
                    buttons->SetState({B::Buy});
                } else {
                    buttons->SetState({B::Buy, B::BuyWithAds});
                }
                break;
            case ShopItem::State::Selecting:
            case ShopItem::State::BuyWithADS:
                break;
        }
    }

    // Type is a number within the tab's own enum, so the tab has to go with it to identify the
    // item.
    if (ISkin* skin = LobbySkin()) skin->TryCloth(shopType(), item->Type);
    if (vl::Text* price = coinTxt.get()) price->set_text(std::to_string(item->data.cost));
    if (vl::Text* ads = adsTxt.get()) ads->set_text(std::to_string(item->data.ads));
}

// Buys the selected item with coins. A balance of 500 and a cost of 300 leave 200, and a cost
// equal to the balance leaves 0. With too few coins nothing happens beyond the click sound.
void ShopScreen::BuyButton() {
    Click();
    ShopItem* item = currentItem.get();
    UserData* user = UserData::Ins();
    if (!item || !user) return;
    if (user->coin < item->data.cost) return;
    // The item first: a kill between the two writes then leaves the coins rather than losing the item.
    user->SetDataState(item->typeName, Code(ShopItemState::Bought));
    user->SetIntData(UserData::Key_Coin, user->coin, user->coin - item->data.cost);  // flushes both
    RefreshCoins();
    TrackBuy(item->typeName);
    SelectItem(item);
}

// Pays coins for a watched ad; the item itself stays unbought.
void ShopScreen::AdsButton() {
    Click();
    ShopItem* item = currentItem.get();
    IGameManager* gm = IGameManager::Instance.get();
    if (!item || !gm) return;
    // The item as it is at the tap: a tap meanwhile may select another cell, or a tab change reuse this one.
    const std::string typeName = item->typeName;
    const std::int32_t ads = item->data.ads;
    // The ad can outlast the screen, so the callback holds a reference it can test instead of a
    // bare this. The coins are paid even when the screen is gone.
    vl::Ref<ShopScreen> self(this);
    gm->ShowReward(
        "shop_reward_gold",
        [self, typeName, ads] {
            UserData* user = UserData::Ins();
            if (!user) return;
            user->SetIntData(UserData::Key_Coin, user->coin, user->coin + ads);
            Toast(fmt::format("+{0} Gold from Ads", ads));
            // Has to precede the redraw, since SelectItem reads this flag to drop the ad button.
            user->SetBoolData("ads_seen_" + typeName, true);
            if (ShopScreen* shop = self.get()) {
                shop->RefreshCoins();
                shop->RedrawAfterAd(typeName);
            }
        },
        nullptr, BrimloLibs::ToastUI::ToastAnchor::Center, vl::Vector2::zero);
}

// Unlocks the item itself for a watched ad, with no coins involved. It ends up Bought, and
// equipping it is a separate step.
void ShopScreen::AdsClaimButton() {
    Click();
    ShopItem* item = currentItem.get();
    IGameManager* gm = IGameManager::Instance.get();
    if (!item || !gm) return;
    const std::string typeName = item->typeName;
    vl::Ref<ShopScreen> self(this);
    gm->ShowReward(
        "shop_reward_skin",
        [self, typeName] {
            if (UserData* user = UserData::Ins()) user->SetDataState(typeName, Code(ShopItemState::Bought));
            TrackBuy(typeName);
            if (ShopScreen* shop = self.get()) shop->RedrawAfterAd(typeName);
        },
        nullptr, BrimloLibs::ToastUI::ToastAnchor::Center, vl::Vector2::zero);
}

// Puts the selected item in its tab's slot. With pet A equipped and B selected, A becomes Bought,
// playerPet becomes B and B becomes Equipped, in storage and on the cells.
void ShopScreen::EquipButton() {
    Click();
    ShopItem* item = currentItem.get();
    UserData* user = UserData::Ins();
    if (!item || !user) return;
    user->SetDataState(item->typeName, Code(ShopItemState::Equipped));
    switch (shopType()) {
        case ShopType::Pet:
            Equip(*user, UserData::Key_Player_Pet, user->playerPet, item->Type);
            break;
        case ShopType::Balo:
            Equip(*user, UserData::Key_Player_Balo, user->playerBalo, item->Type);
            break;
        case ShopType::Trail:
            Equip(*user, UserData::Key_Player_Trail, user->playerTrail, item->Type);
            break;
        case ShopType::Skin:
            Equip(*user, UserData::Key_Player_Skin, user->playerSkin, item->Type);
            break;
        case ShopType::Weapon:
            break;
    }
    // Equip changed only the old item's record, so its cell is updated here. The comparison keeps
    // an item equipped twice from being drawn as Bought.
    if (ShopItem* old = itemEquiped.get(); old && old != item) old->SetState(ShopItem::State::Bought);
    itemEquiped = item;
    // Again: the slot's old item may be this one, just set to Bought above.
    user->SetDataState(item->typeName, Code(ShopItemState::Equipped));
    item->SetState(ShopItem::State::Equipped);
    SelectItem(item);
}

void ShopScreen::UnlockAllItems() {
    Click();
    if (data) {
        UnlockList(data->skins.ts);
        UnlockList(data->balos.ts);
        UnlockList(data->trails.ts);
        UnlockList(data->pets.ts);
    }
    // Refills the open tab after the records are written, so its cells show the new states; other
    // tabs read them when they are opened.
    SelectBar(currentBar.get());
    Toast("All items unlocked!");
    if (vl::GameObject* button = unlockAllButton.get()) button->SetActive(false);
}

// The lobby opens from the interstitial's callback, or directly when there is no game manager. The
// outfit is restored without waiting for the ad.
void ShopScreen::CloseShop() {
    if (auto& tracking = IGameTrackingService::Instance) tracking->ShopClose();
    Click();
    if (IGameManager* gm = IGameManager::Instance.get()) {
        gm->ShowInter("CloseShop", [] {
            if (IUIManager* ui = IUIManager::Instance.get()) ui->OpenScreenLobby();
        });
    } else if (IUIManager* ui = IUIManager::Instance.get()) {
        ui->OpenScreenLobby();
    }
    vl::StartCoroutine(this, ReWearNextFrame());
}

// Takes the previewed clothes off, lets a frame pass, then dresses the character from its data.
vl::Routine ShopScreen::ReWearNextFrame() {
    ISkin* skin = LobbySkin();
    // TakeOffClothes is called on the concrete Skin; a null or other ISkin makes the cast null and
    // skips this step.
    if (auto* dressed = dynamic_cast<Skin*>(skin)) dressed->TakeOffClothes();
    co_await vl::NextFrame{};
    // Looked up again because the skin from before the wait may have been replaced or destroyed
    // during that frame.
    if (ISkin* again = LobbySkin()) {
        again->OnTakeClothsData();
        again->WearClothes();
    }
}

void ShopScreen::RefreshCoins() {
    UserData* user = UserData::Ins();
    if (vl::Text* coins = playerCoinTxt.get(); coins && user) coins->set_text(std::to_string(user->coin));
}

ShopItem* ShopScreen::CellOf(const std::string& typeName) {
    // Only the first index entries count as in use, capped by the list's size: index 4 with 10
    // entries searches 0 to 3.
    const std::size_t n = std::min(static_cast<std::size_t>(miniPool.index), miniPool.listActives.size());
    for (std::size_t i = 0; i < n; ++i) {
        ShopItem* cell = miniPool.listActives[i].get();
        if (cell && cell->typeName == typeName) return cell;
    }
    return nullptr;
}

void ShopScreen::RedrawAfterAd(const std::string& typeName) {
    ShopItem* cell = CellOf(typeName);
    // No cell means another tab is open; the new state is already stored and is read when the
    // item's tab is next filled.
    if (!cell) return;
    // The selected cell needs its buttons redrawn too, which SelectItem does; another cell only
    // needs its own state, and the selection stays put.
    if (cell == currentItem.get()) {
        SelectItem(cell);
    } else {
        cell->SetState(GetState(typeName));
    }
}

}  // namespace MainGame::UI
