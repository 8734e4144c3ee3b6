/*
 * Switches a character between animation and physics. The health's OnDead and OnRevive both lead
 * to SetRagdoll, which flips the animator, bodies and colliders together; the subscriptions last
 * from OnEnable to OnDisable.
 */
#include "game/character/health/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/health/Health.h"

namespace Tarvick::Components {

VL_COMPONENT(Ragdoll, fields.Add("health", &Ragdoll::health)
                          .Add("animator", &Ragdoll::animator)
                          .Add("bodies", &Ragdoll::bodies)
                          .Add("colliders", &Ragdoll::colliders));

void Ragdoll::OnEnable() {
    if (!health) health = GetComponentInParent<Health>(true);
    if (!animator) animator = GetComponentInParent<vl::Animator>(true);
    Health* character = health.get();
    if (!character) return;
    // Only subscribes: the limbs keep the state they were set up with until the first event.
    onDead = character->OnDead.Subscribe(this, [this] { SetRagdoll(true); });
    onRevive = character->OnRevive.Subscribe(this, [this] { SetRagdoll(false); });
}

void Ragdoll::OnDisable() {
    onDead.Disconnect();
    onRevive.Disconnect();
}

void Ragdoll::SetRagdoll(bool on) {
    // The animator goes off before the bodies turn dynamic, so that it does not pose limbs that
    // physics is about to move. Empty references are skipped.
    if (vl::Animator* anim = animator.get()) anim->set_enabled(!on);
    for (const auto& body : bodies) {
        if (vl::Rigidbody* rb = body.get()) rb->set_isKinematic(!on);
    }
    for (const auto& collider : colliders) {
        if (vl::Collider* c = collider.get()) c->set_enabled(on);
    }
}

}  // namespace Tarvick::Components
