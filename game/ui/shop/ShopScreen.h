#pragma once
// The outfit shop: four tabs (pets, wings, trails, skins) of cells, each item bought with coins or
// unlocked by a rewarded ad, equipped into its slot, and previewed on the lobby character without
// storing anything. Closing it asks for an interstitial, goes back to the lobby and puts the stored
// outfit back on the lobby character.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/foundation/player/ShopData.h"
#include "game/foundation/player/ShopItemState.h"
#include "game/foundation/player/ShopType.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/pools/MiniPool.h"
#include "game/foundation/tools/EnumNames.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/shop/ButtonState.h"
#include "game/ui/shop/ShopBar.h"
#include "game/ui/shop/ShopItem.h"

namespace MainGame::UI {

class ShopScreen final : public ScreenMgr::BaseScreen {
public:
    using ShopType = ::ShopType;

    std::shared_ptr<const ShopData> data;     // editor-set: the catalogue
    vl::Ref<ShopItem> itemPrefab;             // editor-set: the cell template (inactive)
    vl::Ref<vl::Transform> content;           // editor-set: the cells' container
    std::vector<vl::Ref<ShopBar>> shopBars;   // editor-set: the tabs, the first shown first
    vl::Ref<vl::Text> playerCoinTxt;          // editor-set
    vl::Ref<vl::Text> coinTxt;                // editor-set: the selected item's price
    vl::Ref<vl::Text> adsTxt;                 // editor-set: the coins one ad gives for it
    vl::Ref<vl::GameObject> unlockAllButton;  // editor-set
    vl::Ref<ButtonState> buttonState;         // editor-set
    MiniPool<ShopItem> miniPool;

    vl::Ref<ShopBar> currentBar;
    vl::Ref<ShopItem> currentItem;  // the selected cell
    vl::Ref<ShopItem> itemEquiped;  // the cell of the current tab's equipped item

    ShopScreen() { showAfterBeforeScreensDone = true; }

    void Awake() override;
    void OnEnable() override;
    void OnShow() override;
    void OnAnimationIn() override;
    void OnAnimationOut() override;

    ShopType shopType() const;

    void SelectBar(ShopBar* bar);
    void SelectItem(ShopItem* item);
    static ShopItem::State GetState(const std::string& typeName);

    void BuyButton();
    void AdsButton();
    void AdsClaimButton();
    void EquipButton();
    void UnlockAllItems();
    // The close button ("OnHide" in data). The screen manager's OnHide stays the empty base step.
    void CloseShop();

    template <class T>
    void InitShopItems(const std::vector<ShopItemData<T>>& items, vl::Ref<ShopItem>& equiped) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ShopItem::State s = GetState(MainGame::EnumName(items[i].type));
            ShopItem* cell = miniPool.Spawn();
            if (!cell) return;  // the pool has logged why
            cell->SetData(static_cast<std::int32_t>(i), items[i], this);
            cell->SetState(s);
            if (s == ShopItem::State::Equipped) {
                SelectItem(cell);
                equiped = cell;
            }
        }
    }
    // Every item of the list becomes owned; an equipped one stays equipped.
    template <class T>
    static void UnlockList(const std::vector<ShopItemData<T>>& items) {
        for (const ShopItemData<T>& item : items) {
            const std::string name = MainGame::EnumName(item.type);
            if (GetState(name) == ShopItem::State::Equipped) continue;
            if (UserData* user = UserData::Ins())
                user->SetDataState(name, static_cast<std::int32_t>(ShopItem::State::Bought));
        }
    }

private:
    void RefreshCoins();
    // The cell now showing the item named `typeName`, if the current tab shows it.
    ShopItem* CellOf(const std::string& typeName);
    // Redraws the item's cell after an ad bought or paid for it, wherever the selection went meanwhile.
    void RedrawAfterAd(const std::string& typeName);
    vl::Routine ReWearNextFrame();
};

}  // namespace MainGame::UI
