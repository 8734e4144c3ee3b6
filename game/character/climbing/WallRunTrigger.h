#pragma once
// WallRunTrigger: marks a wall that a jumping character may run along. It sits on a trigger volume in the
// wall-run layer beside the wall and says where the wall's surface is, which way the run goes and whether
// the run is to the right (the run animation is then mirrored).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace Tarvick::Climbing {

class WallRunTrigger : public vl::Component {
public:
    // A point on the wall whose forward axis points out of the wall; null when unset.
    vl::Transform* WallContact() const { return wallContact.get(); }
    // The run direction (the forward axis of `wallMovementDirection`); zero when unset.
    vl::Vector3 WallMoveDirection() const {
        const vl::Transform* direction = wallMovementDirection.get();
        return direction ? direction->forward() : vl::Vector3::zero;
    }
    bool IsRightMove() const { return isRightMove; }

protected:
    VL_FIELDS_ACCESS(WallRunTrigger);

    vl::Ref<vl::Transform> wallContact;
    vl::Ref<vl::Transform> wallMovementDirection;
    bool isRightMove = false;
};

}  // namespace Tarvick::Climbing
