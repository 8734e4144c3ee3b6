/*
 * Helps a rigid-body character over low steps by moving the body directly while Locomotion is the
 * current ability. Update casts pairs of rays, low and high, in three directions; the first
 * direction blocked low but clear high moves the body up and along it.
 */
#include "game/character/abilities/StepRigid.h"

#include <array>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/abilities/Locomotion.h"

namespace Tarvick::Components {

VL_COMPONENT(StepRigid, fields.Add("ability", &StepRigid::ability)
                            .Add("stepCheckDistance", &StepRigid::stepCheckDistance)
                            .Add("stepSmooth", &StepRigid::stepSmooth)
                            .Add("stepLayerMask", &StepRigid::stepLayerMask)
                            .Add("lowerOrigin", &StepRigid::lowerOrigin)
                            .Add("upperOrigin", &StepRigid::upperOrigin));

void StepRigid::Awake() {
    _rigidbody = GetComponent<vl::Rigidbody>();
    // An editor-set scheduler is kept; the lookup only fills an empty reference.
    if (!ability) ability = GetComponent<AbilityScheduler>();
}

void StepRigid::Update() {
    AbilityScheduler* scheduler = ability.get();
    vl::Transform* lower = lowerOrigin.get();
    vl::Transform* upper = upperOrigin.get();
    if (!_rigidbody || !scheduler || !lower || !upper) return;
    // The cast also yields null when no ability is current, so that case returns here too.
    if (!dynamic_cast<Abilities::Locomotion*>(scheduler->CurrentAbility())) return;

    const vl::Vector3 forward = transform()->forward();
    const vl::Vector3 right = transform()->right();
    // The side probes lean about 17 degrees off forward (0.3 across for 1 ahead), and normalising
    // below gives all three the same reach.
    const std::array<vl::Vector3, 3> probes{forward, forward + right * kSideProbe,
                                            forward - right * kSideProbe};
    for (const vl::Vector3& direction : probes) {
        const vl::Vector3 d = direction.normalized();
        if (!vl::Physics::Raycast(lower->position(), d, stepCheckDistance, stepLayerMask,
                                  vl::QueryTriggerInteraction::Ignore))
            continue;
        // A hit at the upper origin as well means the obstacle is taller than a step, so this
        // direction is passed over.
        if (vl::Physics::Raycast(upper->position(), d, stepCheckDistance, stepLayerMask,
                                 vl::QueryTriggerInteraction::Ignore))
            continue;
        // The push follows the probe that found the step, not always straight ahead, and covers
        // half the probe's reach: 0.25 m by default.
        _rigidbody->set_position(_rigidbody->position() +
                                 vl::Vector3::up * (stepSmooth * vl::Time::fixedDeltaTime()) +
                                 d * (stepCheckDistance * 0.5f));
        // Stops at the first match, so several probes meeting the same step cannot add up their
        // lifts in one frame.
        return;
    }
}

}  // namespace Tarvick::Components
