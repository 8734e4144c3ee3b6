#pragma once
// TutorialTrigger: shows its tutorial object while the player's character ("Player" tag) is inside the
// trigger, and hides it when the character has left.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Tarvick::Components {

class TutorialTrigger : public vl::Component {
public:
    void OnTriggerEnter(vl::Collider* other) override;
    void OnTriggerExit(vl::Collider* other) override;

    vl::Ref<vl::GameObject> targetTutorial;  // editor-set

private:
    int collidersInside = 0;  // of the player; a character may bring more than one collider
};

}  // namespace Tarvick::Components
