/*
 * Hurts a damageable object when its collider enters the zone, by looking up IDamage on the
 * collider's own object and handing it DamagePoints.
 */
#include "game/character/health/DamageTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/character/health/IDamage.h"

namespace Tarvick::Components {

VL_COMPONENT(DamageTrigger, fields.Add("DamagePoints", &DamageTrigger::DamagePoints)
                                .Add("ignoreTag", &DamageTrigger::ignoreTag));

void DamageTrigger::OnTriggerEnter(vl::Collider* other) {
    if (!enabled() || !other) return;
    if (!ignoreTag.empty() && other->CompareTag(ignoreTag)) return;
    // An object without IDamage passes unharmed. Against Health the amount makes no difference, as
    // one call kills.
    if (IDamage* target = other->gameObject()->GetComponent<IDamage>()) target->Damage(DamagePoints);
}

}  // namespace Tarvick::Components
