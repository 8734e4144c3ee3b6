#pragma once
// One cell of the shop: an item's icon, its ownership state and the selection frame. Cells are pooled
// by the shop and reused for another item at every tab change, so nothing outside may keep one as
// standing for an item.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/foundation/player/ShopItemData.h"
#include "game/foundation/player/ShopItemState.h"

namespace MainGame::UI {

class ShopScreen;

class ShopItem final : public vl::Component {
public:
    using State = ::ShopItemState;

    std::vector<vl::Ref<vl::GameObject>> stateObjects;  // editor-set, indexed by State
    vl::Ref<vl::GameObject> lockIcon;                   // editor-set
    vl::Ref<vl::GameObject> checkIcon;                  // editor-set
    std::vector<vl::Color> colorBg;                     // editor-set, indexed by the shop's tab type
    vl::Ref<vl::Image> icon;                            // editor-set
    vl::Ref<vl::Image> bgIcon;                          // editor-set
    vl::Ref<vl::Image> bgIconSelect;                    // editor-set

    vl::Ref<ShopScreen> shop;
    std::int32_t id = 0;  // its index in the tab's list
    State state = State::Buy;
    std::int32_t Type = 0;  // the item's enumeration value
    std::string typeName;   // the item's member name: its stored key
    ShopItemData<> data;

    void Awake() override;

    template <class T>
    void SetData(std::int32_t index, const ShopItemData<T>& item, ShopScreen* owner) {
        SetData(index, static_cast<std::int32_t>(item.type), MainGame::EnumName(item.type), item, owner);
    }
    void SetData(std::int32_t index, std::int32_t type, std::string name, const ShopItemData<>& item,
                 ShopScreen* owner);
    void SetState(State s);
    void SetBgSelect(bool selected);
    // A tap: selects it in the shop, clicks, and punches its scale.
    void SelectButton();
};

}  // namespace MainGame::UI
