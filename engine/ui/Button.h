#pragma once
// A button: a click with the primary pointer button while it is interactable raises onClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vl {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace vl
