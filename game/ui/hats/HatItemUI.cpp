/*
 * Draws one hat row from the state passed to Setup and reports button clicks through OnHatClicked.
 * The row decides nothing about buying or wearing; a changed state needs another Setup.
 */
#include "game/ui/hats/HatItemUI.h"

#include <string>

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(HatItemUI, fields.Add("iconImage", &HatItemUI::iconImage)
                            .Add("priceText", &HatItemUI::priceText)
                            .Add("lockIcon", &HatItemUI::lockIcon)
                            .Add("actionButton", &HatItemUI::actionButton));

void HatItemUI::Setup(std::shared_ptr<const HatData> data, bool owned, bool equipped) {
    hatData = std::move(data);
    isOwned = owned;
    isEquipped = equipped;
    if (!hatData) return;
    if (vl::Image* icon = iconImage.get()) icon->set_sprite(hatData->previewIcon);
    if (vl::Button* button = actionButton.get()) {
        // Without this, a second Setup would make one click raise the event twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] {
            if (hatData) OnHatClicked.Invoke(*hatData);
        });
    }

    std::string text;
    bool interactable = true;
    if (owned && equipped) {
        text = "<color=green>Đang dùng</color>";
        // The hat being worn offers no action, so its button is disabled.
        interactable = false;
    } else if (owned) {
        text = "Đã mua";
    } else {
        // A price of 300 reads "300 vàng".
        text = std::to_string(hatData->price) + " vàng";
    }
    if (vl::GameObject* lock = lockIcon.get()) lock->SetActive(!owned);
    if (vl::Text* price = priceText.get()) price->set_text(text);
    if (vl::Button* button = actionButton.get()) button->set_interactable(interactable);
}
