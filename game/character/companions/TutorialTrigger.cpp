/*
 * Counts the player's colliders in the trigger, and the count decides when the tutorial is hidden.
 */
#include "game/character/companions/TutorialTrigger.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace Tarvick::Components {

VL_COMPONENT(TutorialTrigger, fields.Add("targetTutorial", &TutorialTrigger::targetTutorial));

namespace {
constexpr const char* kPlayerTag = "Player";
}

void TutorialTrigger::OnTriggerEnter(vl::Collider* other) {
    if (!other || !other->CompareTag(kPlayerTag)) return;
    ++collidersInside;
    if (vl::GameObject* tutorial = targetTutorial.get()) tutorial->SetActive(true);
}

void TutorialTrigger::OnTriggerExit(vl::Collider* other) {
    if (!other || !other->CompareTag(kPlayerTag)) return;
    // Stops at zero, so an exit without a counted entry cannot upset later counts.
    if (collidersInside > 0) --collidersInside;
    // With two colliders inside, the first exit leaves 1 and the tutorial stays; the second hides
    // it.
    if (collidersInside > 0) return;
    if (vl::GameObject* tutorial = targetTutorial.get()) tutorial->SetActive(false);
}

}  // namespace Tarvick::Components
