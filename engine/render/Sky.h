#pragma once
// The map's sky. Only its time of day is modelled: 0 is the start of the day cycle, 1 its end; the
// run timer moves it back and forth.
#include "engine/core/Component.h"

namespace vl {

template <class T>
class FieldList;

class Sky final : public Component {
public:
    float timeOfDay() const { return timeOfDay_; }
    void set_timeOfDay(float value);  // clamped to 0..1; non-finite is refused with an error

    void Awake() override;

private:
    friend void VlDescribeFields(Sky*, FieldList<Sky>&);
    float timeOfDay_ = 0.f;
};

}  // namespace vl
