/*
 * Binds each button to the panel with the same position in the list and routes both showing and
 * closing through ShowPanel, which sets the state of the whole panel list each time.
 */
#include "game/ui/lobby/SelectLevel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace MainGame::UI {

VL_COMPONENT(SelectLevel, fields.Add("buttons", &SelectLevel::buttons)
                              .Add("panels", &SelectLevel::panels)
                              .Add("closeButton", &SelectLevel::closeButton));

void SelectLevel::Start() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // `i` is captured by value, so each listener keeps its own index after the loop moves on.
        if (vl::Button* b = buttons[i].get())
            b->onClick.AddListener(this, [this, i] { ShowPanel(static_cast<int>(i)); });
    }
    if (vl::Button* close = closeButton.get()) close->onClick.AddListener(this, [this] { ClosePanel(); });
}

void SelectLevel::ShowPanel(int index) {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // At most one panel matches; an index without a panel, such as the -1 from ClosePanel,
        // turns them all off.
        if (vl::GameObject* p = panels[i].get()) p->SetActive(static_cast<int>(i) == index);
    }
}

void SelectLevel::ClosePanel() { ShowPanel(-1); }

}  // namespace MainGame::UI
