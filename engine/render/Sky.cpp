/*
 * Holds one number and keeps it within 0..1 on both ways in: the setter for code, and Awake for
 * values that came from data.
 */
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
        LogErrorFormat(this, "Sky on '{}': time of day is not a number; kept {}", gameObject()->name(),
                       timeOfDay_);
        return;
    }
    timeOfDay_ = Mathf::Clamp01(value);
}

void Sky::Awake() {
    if (std::isfinite(timeOfDay_) && timeOfDay_ >= 0.f && timeOfDay_ <= 1.f) return;
    // A finite value goes to the nearer end, so 1.4 becomes 1 and -0.2 becomes 0; NaN or infinity
    // becomes 0.
    const float fixed = std::isfinite(timeOfDay_) ? Mathf::Clamp01(timeOfDay_) : 0.f;
    LogWarningFormat(this, "Sky on '{}': time of day {} outside 0..1; using {}", gameObject()->name(),
                     timeOfDay_, fixed);
    timeOfDay_ = fixed;
}

VL_COMPONENT(Sky, fields.Add("timeOfDay", &Sky::timeOfDay_));

}  // namespace vl
