#include "game/character/health/CourseTargets.h"

#include "engine/core/GameObject.h"
#include "game/foundation/ports/IPlatform.h"
#include "game/foundation/ports/IPushZone.h"
#include "game/foundation/tools/Sensor_Collider.h"

namespace Tarvick::Components {

void RemoveTargetFromCourse(vl::GameObject* character) {
    if (!character) return;
    // In this order: a push zone lets go before the platform under it, and the sensors, which only forget
    // destroyed colliders, come last.
    for (IPushZone* zone : vl::FindObjectsOfType<IPushZone>()) zone->RemoveTarget(character);
    for (IPlatform* platform : vl::FindObjectsOfType<IPlatform>()) platform->RemoveTarget(character);
    for (Sensor_Collider* sensor : vl::FindObjectsOfType<Sensor_Collider>()) sensor->RemoveTarget(character);
}

}  // namespace Tarvick::Components
