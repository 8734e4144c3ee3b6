#pragma once
// Keeps a pet hovering beside its player: a fixed world-space offset (not turned with the player), bobbing
// up and down, always looking at the player's head height.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class PetFollower final : public vl::Component {
public:
    vl::Ref<vl::Transform> player;  // editor-set; without it the pet stays where it is
    float distance = 2.f;           // metres from the player on the ground plane
    float height = 1.5f;            // metres above the player's origin
    float angleOffset = 180.f;      // degrees about world up; 0 puts the pet along world +z
    float floatAmplitude = 0.2f;    // metres of bobbing
    float floatFrequency = 2.f;     // radians of bobbing per second
    float timeCounter = 0.f;        // seconds followed so far

    void Update() override;
};
