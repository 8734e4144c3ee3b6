#pragma once
// The move zone's hint: a finger drawing a figure eight around `infinityCenter` while the hint is shown.
// Showing and hiding the hint activates and deactivates its object; one routine moves the finger.
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/foundation/ports/IJoystickTutorial.h"

namespace vl {
class RectTransform;
}  // namespace vl

namespace MainGame::UI {

class JoystickTutorial final : public vl::Component, public IJoystickTutorial {
public:
    vl::Ref<vl::RectTransform> fingerIcon;
    float amplitude = 100.f;       // anchored units from the centre to the loops' far ends
    vl::Vector2 infinityCenter{};  // anchored position of the figure's crossing point
    float speed = 1.f;             // radians of phase per second
    float t = 0.f;                 // the phase, 0 .. 2 pi

    void Awake() override;  // publishes IJoystickTutorial::Instance
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ShowTutorial() override;
    void HideTutorial() override;

    bool moving() const;  // the routine runs

private:
    void StartMoving();
    void StopMoving();
    vl::Routine Move();
    vl::Ref<vl::Coroutine> routine_;
};

}  // namespace MainGame::UI
