/*
 * Walks the character slowly under a shortened capsule, and supplies the sphere cast that the
 * crawl uses as well. Each update looks at the input first and casts only once it is released. A
 * ceiling can prolong a crouch but not start one, because ReadyToRun asks for the input itself.
 */
#include "game/character/abilities/Crouch.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Crouch, fields.Base<AbstractAbility>()
                         .Add("obstaclesMask", &Crouch::obstaclesMask)
                         .Add("capsuleHeightOnCrouch", &Crouch::capsuleHeightOnCrouch)
                         .Add("speed", &Crouch::speed));

bool CeilingAbove(const vl::Vector3& feet, float radius, float length, vl::LayerMask mask, float minHeight) {
    vl::RaycastHit hit;
    if (!vl::Physics::SphereCast(feet, radius, vl::Vector3::up, hit, length, mask,
                                 vl::QueryTriggerInteraction::Ignore))
        return false;
    // Compares the contact point, not the distance travelled: with a minimum of 1, a contact at
    // 1.5 m is a ceiling and one at 0.8 m is not.
    return hit.point.y - feet.y > minHeight;
}

void Crouch::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    if (_capsule) {
        // Read before a crouch changes the capsule; without a capsule the header's sizes serve the
        // ceiling test.
        _defaultCapsuleHeight = _capsule->GetCapsuleHeight();
        _defaultCapsuleRadius = _capsule->GetCapsuleRadius();
    }
}

bool Crouch::ForcedCrouch() const {
    return CeilingAbove(transform()->position(), _defaultCapsuleRadius, _defaultCapsuleHeight, obstaclesMask,
                        capsuleHeightOnCrouch);
}

bool Crouch::ReadyToRun() { return _mover && _action && _mover->IsGrounded() && _action->crouch; }

void Crouch::OnStartAbility() {
    if (_capsule) _capsule->SetCapsuleSize(capsuleHeightOnCrouch, _defaultCapsuleRadius);
    // Clears the walk's horizontal speed; the 0.5 up only counts while gravity is off.
    if (_mover) _mover->Move(vl::Vector3(0.f, 0.5f, 0.f));
    SetAnimationState("Crouch", 0.25f);
}

void Crouch::UpdateAbility() {
    if (!_mover || !_action) return;
    if (!_action->crouch && !ForcedCrouch()) {
        StopAbility();
        // If the ability is still running after the stop, the crouched walk goes on this update.
        if (!IsAbilityRunning()) return;
    }
    _mover->Move(_action->move, speed, true);
}

void Crouch::OnStopAbility() {
    if (_capsule) _capsule->ResetCapsuleSize();
}

}  // namespace Tarvick::Abilities
