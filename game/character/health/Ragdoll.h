#pragma once
// Ragdoll: at death the animator lets go and the limbs' bodies and colliders take over; at revive the
// reverse. The bodies and colliders are the template's; while alive they should be kinematic and off.
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {
class Animator;
class Collider;
class Rigidbody;
}  // namespace vl

namespace Tarvick::Components {

class Health;

class Ragdoll : public vl::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // On: animator off, bodies dynamic, colliders on. Off: the reverse.
    void SetRagdoll(bool on);

    // Editor-set.
    vl::Ref<Health> health;          // the character's; the nearest one up the hierarchy when not set
    vl::Ref<vl::Animator> animator;  // the nearest one up the hierarchy when not set
    std::vector<vl::Ref<vl::Rigidbody>> bodies;
    std::vector<vl::Ref<vl::Collider>> colliders;

private:
    vl::Connection onDead;
    vl::Connection onRevive;
};

}  // namespace Tarvick::Components
