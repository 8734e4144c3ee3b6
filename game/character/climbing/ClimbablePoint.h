#pragma once
// A place to hang on a ledge, as the climbing searches find it.
#include "engine/physics/Physics.h"

namespace Tarvick::Climbing {

struct ClimbablePoint {
    vl::RaycastHit horizontalHit;  // on the ledge's face; its normal points out of the wall
    vl::RaycastHit verticalHit;    // on the ledge's top
    float factor = 0.f;            // sort key; each search says what it holds
};

// Which way an outer corner is taken.
enum class CornerSide : int { Right = 0, Left = 1 };

}  // namespace Tarvick::Climbing
