#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a handle and dragged by the
// pointer. Every change raises onValueChanged, except SetValueWithoutNotify.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vl {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;    // stretched from the start up to the value
    Ref<RectTransform> handleRect;  // moved to the value
    UIEvent<float> onValueChanged;

    void Awake() override;
    void OnEnable() override;

    float minValue() const { return minValue_; }
    void set_minValue(float v);
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void set_direction(Direction d);

    // Clamped to the range (rounded with wholeNumbers). A min above max is an error logged naming the
    // object; the value then stays between the two.
    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    friend void VlDescribeFields(Slider*, ::vl::FieldList<Slider>&);
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void CheckRange();
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool MayDrag(const PointerEventData& eventData) const;
    int axis() const;
    bool reversed() const;

    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0;
    Vector2 offset_;
    bool rangeErrorLogged_ = false;
};

}  // namespace vl
