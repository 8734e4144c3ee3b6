#pragma once
// Ladder markers. `Ladder` names a ladder's climbing direction (its up climbs, its forward points out of
// the ladder toward the climber, its right runs across) and the highest and lowest points the character
// may reach. `LadderBound` takes those limits from its own collider's bounds instead; `LadderChild` sits on
// an extra collider of a ladder and points to it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace vl {
class Collider;
}

namespace Tarvick::Climbing {

class Ladder : public vl::Component {
public:
    virtual vl::Transform* TopLimit() const { return topLimit.get(); }
    virtual vl::Transform* BottomLimit() const { return bottomLimit.get(); }
    virtual vl::Transform* PositionAndDirection() const { return climbDirection.get(); }
    // World positions of the limits; zero when a limit is not set.
    virtual vl::Vector3 TopLimitPos() const;
    virtual vl::Vector3 BottomLimitPos() const;
    // Metres; 0 for a ladder whose limits are objects.
    virtual float Height() const { return 0.f; }
    virtual float Width() const { return 0.f; }
    bool CanClimbTop() const { return canClimbOnTop; }

    // Editor-set.
    vl::Ref<vl::Transform> climbDirection;
    vl::Ref<vl::Transform> topLimit;
    vl::Ref<vl::Transform> bottomLimit;
    bool canClimbOnTop = false;  // the character may climb off the top onto a floor

protected:
    VL_FIELDS_ACCESS(Ladder);
};

}  // namespace Tarvick::Climbing

// A ladder whose limits are its collider's world bounds: the top limit the maximum corner, the bottom
// limit the minimum corner.
class LadderBound : public Tarvick::Climbing::Ladder {
public:
    void Awake() override;

    vl::Vector3 TopLimitPos() const override;
    vl::Vector3 BottomLimitPos() const override;
    float Height() const override;  // the bounds' full height
    float Width() const override;   // the bounds' size along the climbing direction's right

private:
    VL_FIELDS_ACCESS(LadderBound);
    vl::Collider* Bounded() const;
    mutable vl::Ref<vl::Collider> _collider;
};

// On an extra collider of a ladder: the ladder it belongs to.
class LadderChild : public vl::Component {
public:
    vl::Ref<Tarvick::Climbing::Ladder> ladder;  // editor-set

private:
    VL_FIELDS_ACCESS(LadderChild);
};
