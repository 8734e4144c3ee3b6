#pragma once
// One tab of the shop: its outfit slot and the background shown while it is not the selected tab. A tap
// (the "Select" message from its button, or a button on its own object) selects it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/foundation/player/ShopType.h"

namespace MainGame::UI {

class ShopScreen;

class ShopBar final : public vl::Component {
public:
    vl::Ref<vl::GameObject> bg;         // editor-set: the unselected background
    ::ShopType type = ::ShopType::Pet;  // editor-set
    vl::Ref<ShopScreen> shop;

    void Awake() override;
    ::ShopType Type() const { return type; }
    void SetShop(ShopScreen* s);
    void Select();
    void Active(bool selected);  // the background shows only while not selected
};

}  // namespace MainGame::UI
