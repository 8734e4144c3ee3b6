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
    vl::RaycastHit hit;
    if (!vl::Physics::Raycast(transform()->position() + vl::Vector3::up * kRayLift, vl::Vector3::down, hit,
                              kRayLength, vl::Physics::kAllLayers, vl::QueryTriggerInteraction::Ignore))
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
