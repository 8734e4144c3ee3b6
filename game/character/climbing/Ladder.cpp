/*
 * Answers where a ladder ends and how large it is, from placed objects in the base class or from a
 * collider's bounds in LadderBound. Each LadderBound query goes through Bounded first and falls
 * back to the base limits, or to a size of 0, when there is no collider. The bounds are read on
 * every call, so the answers follow a ladder that moves.
 */
#include "game/character/climbing/Ladder.h"

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"

namespace Tarvick::Climbing {

VL_COMPONENT(Ladder, fields.Add("climbDirection", &Ladder::climbDirection)
                         .Add("topLimit", &Ladder::topLimit)
                         .Add("bottomLimit", &Ladder::bottomLimit)
                         .Add("canClimbOnTop", &Ladder::canClimbOnTop));

vl::Vector3 Ladder::TopLimitPos() const {
    vl::Transform* top = topLimit.get();
    return top ? top->position() : vl::Vector3::zero;
}

vl::Vector3 Ladder::BottomLimitPos() const {
    vl::Transform* bottom = bottomLimit.get();
    return bottom ? bottom->position() : vl::Vector3::zero;
}

}  // namespace Tarvick::Climbing

// The base fields are registered too, because Width needs climbDirection and the limit objects
// serve as the fallback.
VL_COMPONENT(LadderBound, fields.Base<Tarvick::Climbing::Ladder>());
VL_COMPONENT(LadderChild, fields.Add("ladder", &LadderChild::ladder));

void LadderBound::Awake() { _collider = GetComponent<vl::Collider>(); }

vl::Collider* LadderBound::Bounded() const {
    // Found again when the ladder was built in code after its collider, so Awake saw none.
    if (!_collider) _collider = GetComponent<vl::Collider>();
    return _collider.get();
}

// This is a corner of the box, not the middle of its top: a centre of (0, 2, 0) with extents (0.5,
// 2, 0.1) gives (0.5, 4, 0.1).
vl::Vector3 LadderBound::TopLimitPos() const {
    vl::Collider* collider = Bounded();
    return collider ? collider->bounds().max() : Ladder::TopLimitPos();
}

vl::Vector3 LadderBound::BottomLimitPos() const {
    vl::Collider* collider = Bounded();
    return collider ? collider->bounds().min() : Ladder::BottomLimitPos();
}

float LadderBound::Height() const {
    vl::Collider* collider = Bounded();
    // Extents are half sizes, so 1.5 gives a height of 3.
    return collider ? 2.f * collider->bounds().extents.y : 0.f;
}

float LadderBound::Width() const {
    vl::Collider* collider = Bounded();
    vl::Transform* direction = climbDirection.get();
    if (!collider || !direction) return 0.f;
    // The absolute value keeps the width positive when right points down a negative axis: (-1, 0,
    // 0) with a size of (0.6, 3, 0.2) gives 0.6.
    return std::abs(vl::Vector3::Dot(direction->right().normalized(), collider->bounds().size()));
}
