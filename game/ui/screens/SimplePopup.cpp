/*
 * Fills the popup from its optional values when it is shown, and wires each button to run its
 * action and then hide the popup. The texts, and whether there is a negative button, are read once
 * in OnShow, so changing them later has no effect on what is displayed.
 */
#include "game/ui/screens/SimplePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ScreenMgr {

VL_COMPONENT(SimplePopup, fields.Base<Popup>()
                              .Add("contentMessage", &SimplePopup::contentMessage)
                              .Add("titleMessage", &SimplePopup::titleMessage)
                              .Add("negativeButton", &SimplePopup::negativeButton)
                              .Add("positiveButton", &SimplePopup::positiveButton));

namespace {
// The label of a button: the first text under it.
void Label(vl::Button* button, const std::string& text) {
    if (vl::Text* label = button->GetComponentInChildren<vl::Text>(true)) label->set_text(text);
}
}  // namespace

void SimplePopup::OnShow() {
    if (content)
        if (vl::Text* text = contentMessage.get()) text->set_text(*content);
    if (vl::Text* text = titleMessage.get()) {
        // Without a title the whole text object is switched off, so the template's own text does
        // not show through.
        if (title)
            text->set_text(*title);
        else
            text->gameObject()->SetActive(false);
    }
    if (vl::Button* button = positiveButton.get()) {
        Label(button, positive.value_or("OK"));
        // The action is read at the click, not here, and runs before the hide begins. An empty one
        // leaves a button that just closes the popup.
        button->onClick.AddListener(this, [this] {
            if (positiveAction) positiveAction();
            HideScreen();
        });
    }
    if (vl::Button* button = negativeButton.get()) {
        // Here no text means no button, unlike the positive button, which falls back to "OK".
        if (!negative) {
            button->gameObject()->SetActive(false);
        } else {
            Label(button, *negative);
            button->onClick.AddListener(this, [this] {
                if (negativeAction) negativeAction();
                HideScreen();
            });
        }
    }
}

}  // namespace ScreenMgr
