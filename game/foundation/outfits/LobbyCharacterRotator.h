#pragma once
// Turns the lobby character about world up while the player drags across the middle of the screen. A
// drag starts only with a press inside the centre band, so the buttons along the sides never turn it.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class LobbyCharacterRotator final : public vl::Component {
public:
    float rotationSpeed = 5.f;      // degrees per pixel of drag per second of frame time
    float centerWidthRatio = 0.8f;  // share of the screen width, centred, where a drag may start; 1: all
    vl::Vector3 lastMousePosition;  // pixels
    bool isDragging = false;

    void Update() override;
};
