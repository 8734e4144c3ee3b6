#pragma once
// SelectLevel: a plain panel switcher; button i shows panel i alone, the close button hides them all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
class Button;
class GameObject;
}  // namespace vl

namespace MainGame::UI {

class SelectLevel final : public vl::Component {
public:
    std::vector<vl::Ref<vl::Button>> buttons;
    std::vector<vl::Ref<vl::GameObject>> panels;
    vl::Ref<vl::Button> closeButton;

    void Start() override;  // binds the buttons
    void ShowPanel(int index);
    void ClosePanel();

private:
    VL_FIELDS_ACCESS(SelectLevel);
};

}  // namespace MainGame::UI
