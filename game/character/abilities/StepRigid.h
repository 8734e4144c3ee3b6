#pragma once
// StepRigid: lifts a rigid-body character up small steps while it walks. Each frame of the ground
// ability it probes forward and to either side of forward: where a ray at foot height meets a step and
// one at the highest step height does not, the body is lifted and carried onto it.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
class Rigidbody;
class Transform;
}  // namespace vl

namespace Tarvick {
class AbilityScheduler;
}

namespace Tarvick::Components {

class StepRigid : public vl::Component {
public:
    static constexpr float kSideProbe = 0.3f;  // share of right added to / taken from forward

    void Awake() override;
    void Update() override;

    // Editor-set.
    vl::Ref<AbilityScheduler> ability;
    float stepCheckDistance = 0.5f;  // metres the probes reach
    float stepSmooth = 10.f;         // metres per second of lift while a step is found
    vl::LayerMask stepLayerMask;
    vl::Ref<vl::Transform> lowerOrigin;  // at foot height
    vl::Ref<vl::Transform> upperOrigin;  // at the highest step height

protected:
    VL_FIELDS_ACCESS(StepRigid);

    vl::Rigidbody* _rigidbody = nullptr;
};

}  // namespace Tarvick::Components
