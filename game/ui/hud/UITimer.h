#pragma once
// The run timer's text on the HUD, rewritten every frame from the map's timer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {
class Text;
}

namespace MainGame::UI {

class UITimer final : public vl::Component {
public:
    vl::Ref<vl::Text> timerText;

    void Update() override;  // a map without a timer leaves the text as it is
};

}  // namespace MainGame::UI
