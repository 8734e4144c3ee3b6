#include "engine/render/Sky.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace vl {

void Sky::set_timeOfDay(float value) {
    if (!std::isfinite(value)) {
        LogError("Sky on '" + gameObject()->name() + "': time of day is not a number; kept " +
                     std::to_string(timeOfDay_),
                 this);
        return;
    }
    timeOfDay_ = Mathf::Clamp01(value);
}

void Sky::Awake() {
    if (std::isfinite(timeOfDay_) && timeOfDay_ >= 0.f && timeOfDay_ <= 1.f) return;
    const float fixed = std::isfinite(timeOfDay_) ? Mathf::Clamp01(timeOfDay_) : 0.f;
    LogWarning("Sky on '" + gameObject()->name() + "': time of day " + std::to_string(timeOfDay_) +
                   " outside 0..1; using " + std::to_string(fixed),
               this);
    timeOfDay_ = fixed;
}

VL_COMPONENT(Sky, fields.Add("timeOfDay", &Sky::timeOfDay_));

}  // namespace vl
