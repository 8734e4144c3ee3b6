/*
 * Polls the mouse each frame: a press inside the band starts a drag, and movement since the last
 * frame becomes a turn until release.
 */
#include "game/foundation/outfits/LobbyCharacterRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

VL_COMPONENT(LobbyCharacterRotator, fields.Add("rotationSpeed", &LobbyCharacterRotator::rotationSpeed)
                                        .Add("centerWidthRatio", &LobbyCharacterRotator::centerWidthRatio));

void LobbyCharacterRotator::Update() {
    if (vl::Input::GetMouseButtonDown(0)) {
        const float x = vl::Input::mousePosition().x;
        const auto width = static_cast<float>(vl::Screen::width());
        // With a ratio of 0.8 and a width of 1000, the band runs from 100 to 900, both ends
        // included.
        const float left = (0.5f - centerWidthRatio / 2.f) * width;
        const float right = (0.5f + centerWidthRatio / 2.f) * width;
        if (x >= left && x <= right) {
            isDragging = true;
            lastMousePosition = vl::Input::mousePosition();
        }
    }
    if (vl::Input::GetMouseButtonUp(0)) isDragging = false;

    if (isDragging) {
        const vl::Vector3 now = vl::Input::mousePosition();
        const float dx = now.x - lastMousePosition.x;
        // Negated, so a drag to the right gives a negative angle: 10 pixels at speed 5 and a 0.02
        // s frame is -1 degree.
        transform()->Rotate(vl::Vector3::up, -dx * rotationSpeed * vl::Time::deltaTime(), vl::Space::World);
        lastMousePosition = now;
    }
}
