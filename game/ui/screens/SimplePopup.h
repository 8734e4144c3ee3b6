#pragma once
// SimplePopup: a message with a title and up to two buttons. The texts and actions are set after Show
// and before the queued show runs (BaseScreen::ShowPopupMessage).
#include <functional>
#include <optional>
#include <string>

#include "game/ui/screens/Popup.h"

namespace vl {
class Button;
class Text;
}  // namespace vl

namespace ScreenMgr {

class SimplePopup : public Popup {
public:
    std::optional<std::string> content;   // none: the content text is left as it is
    std::optional<std::string> title;     // none: the title is hidden
    std::optional<std::string> negative;  // none: the negative button is hidden
    std::optional<std::string> positive;  // none: "OK"
    std::function<void()> negativeAction, positiveAction;

    vl::Ref<vl::Text> contentMessage, titleMessage;
    vl::Ref<vl::Button> negativeButton, positiveButton;

    void OnShow() override;
};

}  // namespace ScreenMgr
