#pragma once
// Ledge: a marker on a climbable edge's collider object. It gives the climbing searches fixed grip points
// to snap to (each point's forward points out of the wall, toward the climber) and a few flags.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tarvick::Climbing {

class Ledge : public vl::Component {
public:
    // A grab point this far or nearer is always taken; further ones may be refused (GetClosestPoint).
    static constexpr float kSnapDistance = 0.25f;
    // A far grab point is refused when the hit face's normal and the point's forward agree above this.
    static constexpr float kSameFacing = 0.7f;

    void Awake() override;
    void Update() override;

    // The grab point nearest to `hitPoint`; null without grab points.
    vl::Transform* GetClosestPoint(const vl::Vector3& hitPoint) const;
    // The nearest grab point, except that one further than kSnapDistance that faces the same way as the
    // hit face (`normal`; a zero normal skips the test) is refused. A point tagged "LedgeLimit" is never
    // refused. Null when there is none or it is refused.
    vl::Transform* GetClosestPoint(const vl::Vector3& hitPoint, const vl::Vector3& normal) const;

    bool CanFreelyJump() const { return canFreelyJump; }

    // Editor-set.
    std::vector<vl::Ref<vl::Transform>> grabPoints;  // entries may be empty; empty ones are skipped
    bool canFreelyJump = false;                      // a side hop may leave this ledge into the air
    bool invisible = false;                          // the ledge's own renderers are switched off in play
    bool alwaysKeepRotation = false;                 // the ledge is turned back to its first rotation
    vl::Color grabPointColor{1, 0, 1, 1};            // editor drawing only
    vl::Color arrowColor{1, 0, 1, 1};
    float grabPointRadius = 0.1f;
    float arrowSize = 0.1f;

private:
    VL_FIELDS_ACCESS(Ledge);
    vl::Quaternion _startRotation = vl::Quaternion::identity;
};

}  // namespace Tarvick::Climbing
