/*
 * Shows a chosen set of buttons by using each state's number as an index into buttonObjects.
 * SetState clears everything first, so the result never depends on what was shown before: Buy with
 * BuyWithAds leaves just entries 0 and 3 on.
 */
#include "game/ui/shop/ButtonState.h"

#include "engine/data/ComponentRegistry.h"

namespace MainGame::UI {

VL_COMPONENT(ButtonState, fields.Add("buttonObjects", &ButtonState::buttonObjects));

void ButtonState::SetState(std::initializer_list<State> states) {
    SetStateInvisible();
    for (State s : states) {
        const auto at = static_cast<std::size_t>(s);
        // A list shorter than the enumeration is allowed; states past its end are skipped.
        if (at < buttonObjects.size()) {
            if (vl::GameObject* go = buttonObjects[at].get()) go->SetActive(true);
        }
    }
}

void ButtonState::SetStateInvisible() {
    for (const vl::Ref<vl::GameObject>& button : buttonObjects) {
        if (vl::GameObject* go = button.get()) go->SetActive(false);
    }
}

bool ButtonState::IsShown(State state) const {
    const auto at = static_cast<std::size_t>(state);
    if (at >= buttonObjects.size()) return false;
    const vl::GameObject* go = buttonObjects[at].get();
    return go && go->activeSelf();
}

}  // namespace MainGame::UI
