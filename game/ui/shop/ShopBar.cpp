/*
 * Passes a tap on the tab to the shop screen, handing over the tab itself. SetShop has to come
 * first, as Select does nothing without a shop.
 */
#include "game/ui/shop/ShopBar.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/shop/ShopScreen.h"

namespace MainGame::UI {

VL_COMPONENT(ShopBar, fields.Add("bg", &ShopBar::bg).Add("type", &ShopBar::type));

void ShopBar::Awake() {
    RegisterReceiver("Select", &ShopBar::Select);
    if (auto* button = GetComponent<vl::Button>()) button->onClick.AddListener(this, [this] { Select(); });
}

void ShopBar::SetShop(ShopScreen* s) { shop = s; }

void ShopBar::Select() {
    if (ShopScreen* s = shop.get()) s->SelectBar(this);
}

void ShopBar::Active(bool selected) {
    // Inverted: the object is the unselected look.
    if (vl::GameObject* go = bg.get()) go->SetActive(!selected);
}

}  // namespace MainGame::UI
