/*
 * Fills a reusable shop cell and passes its taps to the shop. SetData changes the item but neither
 * the ownership state nor the selection frame, so a reused cell keeps those until SetState and
 * SetBgSelect are called.
 */
#include "game/ui/shop/ShopItem.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/ui/shop/ShopScreen.h"

namespace MainGame::UI {

VL_COMPONENT(ShopItem, fields.Add("stateObjects", &ShopItem::stateObjects)
                           .Add("lockIcon", &ShopItem::lockIcon)
                           .Add("checkIcon", &ShopItem::checkIcon)
                           .Add("colorBg", &ShopItem::colorBg)
                           .Add("icon", &ShopItem::icon)
                           .Add("bgIcon", &ShopItem::bgIcon)
                           .Add("bgIconSelect", &ShopItem::bgIconSelect));

void ShopItem::Awake() {
    RegisterReceiver("SelectButton", &ShopItem::SelectButton);
    if (auto* button = GetComponent<vl::Button>())
        button->onClick.AddListener(this, [this] { SelectButton(); });
}

void ShopItem::SetData(std::int32_t index, std::int32_t type, std::string name, const ShopItemData<>& item,
                       ShopScreen* owner) {
    id = index;
    shop = owner;
    Type = type;
    typeName = std::move(name);
    // Reads typeName because name has just been moved from.
    gameObject()->set_name(typeName);  // what a tap by path names
    data = item;
    if (vl::Image* image = icon.get()) image->set_sprite(item.icon);
    if (vl::Image* bg = bgIcon.get(); bg && owner) {
        // The colour follows the owner's current tab, not the item, so the owner's tab must be set
        // before this call. A tab past the end of colorBg leaves the colour unchanged.
        const auto tab = static_cast<std::size_t>(owner->shopType());
        if (tab < colorBg.size()) bg->color = colorBg[tab];
    }
}

void ShopItem::SetState(State s) {
    // All are switched off first, since the cell may still show another item's state.
    for (const vl::Ref<vl::GameObject>& object : stateObjects) {
        if (vl::GameObject* go = object.get()) go->SetActive(false);
    }
    const auto at = static_cast<std::size_t>(s);
    if (at < stateObjects.size()) {
        if (vl::GameObject* go = stateObjects[at].get()) go->SetActive(true);
    }
    vl::GameObject* lock = lockIcon.get();
    vl::GameObject* check = checkIcon.get();
    switch (s) {
        case State::Buy:
            if (lock) lock->SetActive(true);
            if (check) check->SetActive(false);
            break;
        case State::Bought:
        // An owned item shows neither icon; the check mark is kept for the equipped one.
        case State::Selecting:
            if (lock) lock->SetActive(false);
            if (check) check->SetActive(false);
            break;
        case State::Equipped:
            if (lock) lock->SetActive(false);
            if (check) check->SetActive(true);
            break;
        // Leaves both icons as they were.
        case State::BuyWithADS:
            break;
    }
    state = s;
}

// The frame and the plain background swap, so one replaces the other.
void ShopItem::SetBgSelect(bool selected) {
    if (vl::Image* frame = bgIconSelect.get()) frame->gameObject()->SetActive(selected);
    if (vl::Image* bg = bgIcon.get()) bg->gameObject()->SetActive(!selected);
}

void ShopItem::SelectButton() {
    // The shop is told first; the sound and the punch follow even when the cell has no shop.
    if (ShopScreen* s = shop.get()) s->SelectItem(this);
    if (auto* audio = Services::Interfaces::IAudioService::instance.get())
        audio->PlaySfx(SoundFXData::ClickUI);
    // A punch swings around the scale it starts from. Resetting to one keeps a quick second tap
    // from starting at a half-finished swing and leaving the cell at the wrong size.
    transform()->set_localScale(vl::Vector3::one);
    vl::DOPunchScale(transform(), vl::Vector3(0.15f, 0.15f, 0.15f), 0.3f, 10, 1.f);
}

}  // namespace MainGame::UI
