#pragma once
// Base of the interactive widgets: interactable (and allowed by the canvas groups above), with a
// visual state (normal, highlighted, pressed, disabled) from the pointer. Headless the tint colour is
// only reported; the target graphic's own colour is left to game code.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEventData.h"

namespace vl {

class Graphic;
class RectTransform;
template <class T>
class FieldList;

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds; nothing fades headless
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition : std::uint8_t { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void OnDisable() override;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    // interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    // Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    SelectionState currentSelectionState() const;
    Color currentTintColor() const;  // the tint the transition would apply
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;

private:
    friend void VlDescribeFields(Selectable*, ::vl::FieldList<Selectable>&);
    bool interactable_ = true;
};

}  // namespace vl
