/*
 * Moves the finger icon along a figure eight from one coroutine, which starts when the hint is
 * enabled or shown and stops when it is disabled or hidden. Several entry points may call
 * StartMoving for a single showing; its check for a running routine turns the extra calls into
 * no-ops. The phase t is kept between showings, so the finger goes on from where it stopped.
 */
#include "game/ui/hud/JoystickTutorial.h"

#include <cmath>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace MainGame::UI {

VL_COMPONENT(JoystickTutorial, fields.Add("fingerIcon", &JoystickTutorial::fingerIcon)
                                   .Add("amplitude", &JoystickTutorial::amplitude)
                                   .Add("infinityCenter", &JoystickTutorial::infinityCenter)
                                   .Add("speed", &JoystickTutorial::speed)
                                   .Add("t", &JoystickTutorial::t));

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void JoystickTutorial::Awake() { IJoystickTutorial::Instance = vl::Ref<IJoystickTutorial>(this, this); }

void JoystickTutorial::OnEnable() {
    gameObject()->SetActive(true);
    StartMoving();
}

// The first enable has already started the routine; this keeps it at one.
void JoystickTutorial::Start() { StartMoving(); }

void JoystickTutorial::OnDisable() {
    StopMoving();
    // Disabled alone (its object still active), the hint hides as well.
    if (!enabled() && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void JoystickTutorial::ShowTutorial() {
    gameObject()->SetActive(true);
    StartMoving();
}

void JoystickTutorial::HideTutorial() {
    StopMoving();
    gameObject()->SetActive(false);
}

bool JoystickTutorial::moving() const {
    const vl::Coroutine* c = routine_.get();
    return c && c->running();
}

void JoystickTutorial::StartMoving() {
    // Nothing is started while the object or a parent is inactive; OnEnable starts the routine
    // once the object becomes active.
    if (moving() || !gameObject()->activeInHierarchy()) return;
    routine_ = vl::StartCoroutine(this, Move());
}

void JoystickTutorial::StopMoving() {
    vl::StopCoroutine(routine_.get());
    routine_ = nullptr;
}

vl::Routine JoystickTutorial::Move() {
    while (true) {
        t += vl::Time::deltaTime() * speed;
        // 2 pi and 0 are the same point of the figure, so only the last step's small overshoot is
        // lost.
        if (t > kTwoPi) t = 0.f;
        if (vl::RectTransform* finger = fingerIcon.get()) {
            // With amplitude 100, t = pi/2 gives (100, 0) from the centre and t = pi/4 about (71,
            // 50), so the figure is half as high as it is wide.
            const float s = std::sin(t);
            finger->set_anchoredPosition(
                {infinityCenter.x + amplitude * s, infinityCenter.y + amplitude * s * std::cos(t)});
        }
        co_await vl::NextFrame{};
    }
}

}  // namespace MainGame::UI
