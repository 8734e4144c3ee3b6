#include "game/character/abilities/Dance.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Dance, fields.Base<AbstractAbility>()
                        .Add("triggerName", &Dance::triggerName)
                        .Add("groundLayer", &Dance::groundLayer));

bool Dance::OnDanceFloor() const {
    if (groundLayer.value == 0) return false;
    const vl::Vector3 origin = transform()->position() + vl::Vector3::up * kRayLift;
    // The floor must be the nearest thing under the feet, of any layer; but with no floor anywhere along
    // the ray it cannot be, and a ray that tests only the floors' layers finds that out without the
    // narrow-phase tests of the ground and the character's own capsule, the usual answer off the floors.
    if (!vl::Physics::Raycast(origin, vl::Vector3::down, kRayLength, groundLayer,
                              vl::QueryTriggerInteraction::Ignore))
        return false;
    vl::RaycastHit hit;
    if (!vl::Physics::Raycast(origin, vl::Vector3::down, hit, kRayLength, vl::Physics::kAllLayers,
                              vl::QueryTriggerInteraction::Ignore))
        return false;
    return hit.collider && groundLayer.Contains(hit.collider->gameObject()->layer());
}

bool Dance::ReadyToRun() { return !_hasPlayedDance && OnDanceFloor(); }

void Dance::OnStartAbility() {
    _hasPlayedDance = true;
    if (_animator && !triggerName.empty()) {
        _animator->ResetTrigger(triggerName);
        _animator->SetTrigger(triggerName);
    }
}

void Dance::UpdateAbility() {
    if (!OnDanceFloor()) StopAbility();
}

void Dance::OnStopAbility() { _hasPlayedDance = false; }

}  // namespace Tarvick::Abilities
