#pragma once
// A scroll view: the content rectangle moves inside the viewport as the pointer drags it, keeps
// gliding after release (inertia) and springs back inside (elastic) or stops at the edges (clamped).
// Normalized positions run from 0 (left / bottom) to 1 (right / top).
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace vl {

class RectTransform;
template <class T>
class FieldList;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to pull the content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // the fraction of speed kept after one second
    float scrollSensitivity = 1;
    UIEvent<Vector2> onValueChanged;  // the normalized position, whenever the content moved

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void set_horizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void set_verticalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero; }
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);

    Vector2 velocity_;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    bool dragging_ = false;
    mutable Bounds2 viewBounds_, contentBounds_;
    Vector2 prevPosition_;
    Bounds2 prevViewBounds_, prevContentBounds_;
    bool hasPrev_ = false;
};

}  // namespace vl
