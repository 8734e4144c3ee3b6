#pragma once
// A button that hides the whole interface (for clean screenshots) and brings it back: the first click
// fades the listed canvases out and leaves the button invisible; the next shows them again with the
// button red, labelled "UI".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace vl {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace vl

namespace MainGame::UI {

class ShowHideUIBtn final : public vl::Component {
public:
    vl::Ref<vl::Button> button;
    vl::Ref<vl::Image> targetImage;
    vl::Ref<vl::Text> Text;
    bool isRed = true;  // the interface is shown: the next click hides it
    std::vector<vl::Ref<vl::Canvas>> canvases;

    void Awake() override;  // listens to the button
    void OnDestroy() override;
    void ToggleColor();  // the button's click handler

private:
    vl::ListenerId listener_ = 0;
};

}  // namespace MainGame::UI
