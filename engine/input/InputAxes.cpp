/*
 * Answers axis and button queries by name from two small key tables and a mouse movement sampled
 * once per frame. SampleMouse runs at frame begin just after Input has applied its changes and
 * stores the difference from the previous position; GetAxis scales that, while key axes and
 * buttons ask Input directly. Unknown names all end in ReportUnknown.
 */
#include "engine/input/InputAxes.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace vl {
namespace {

constexpr float kMouseScale = 0.1f;  // axis units per pixel of mouse movement

struct KeyAxis {
    std::string_view name;
    std::array<KeyCode, 2> negative, positive;
};
constexpr std::array<KeyAxis, 2> kKeyAxes{{
    {"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}},
    {"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}},
}};

struct NamedButton {
    std::string_view name;
    KeyCode key;
};
constexpr std::array<NamedButton, 7> kButtons{{
    {"Jump", KeyCode::Space},
    {"Walk", KeyCode::LeftControl},
    {"Roll", KeyCode::Q},
    {"Crouch", KeyCode::C},
    {"Crawl", KeyCode::X},
    {"Zoom", KeyCode::Mouse1},
    {"Interact", KeyCode::E},
}};

// `seen` stays false until the first sample, when there is no earlier position to subtract.
struct MouseState {
    Vector3 last;
    Vector2 delta;
    bool seen = false;
};
MouseState& Mouse() {
    static MouseState state;
    return state;
}

void SampleMouse() {
    MouseState& m = Mouse();
    const Vector3 now = Input::mousePosition();
    // Without the `seen` test the first sample would report the whole distance from the origin as
    // movement.
    m.delta = m.seen ? Vector2(now.x - m.last.x, now.y - m.last.y) : Vector2::zero;
    m.last = now;
    m.seen = true;
}

// Axes and buttons share this list, so a name reported by one kind of query stays silent in the
// other.
void ReportUnknown(std::string_view name) {
    static std::vector<std::string> reported;
    for (const std::string& r : reported)
        if (r == name) return;
    reported.emplace_back(name);
    LogErrorFormat("Input: no axis or button named \"{}\"", name);
}

const NamedButton* FindButton(std::string_view name) {
    for (const NamedButton& b : kButtons)
        if (b.name == name) return &b;
    ReportUnknown(name);
    return nullptr;
}

struct Registration {
    Registration() {
        // After the frame's input is applied, before anything reads it.
        Engine::AddHook(Phase::FrameBegin, HookOrder::kInput + 5, SampleMouse, "Input axes");
        Engine::AddResetHook([] { Mouse() = MouseState{}; });
    }
};
const Registration registration;

}  // namespace

// Each side counts once however many of its keys are held: A with LeftArrow gives -1, and adding D
// gives -1 + 1 = 0. Mouse axes aren't limited to that range: a move of 30 pixels reads 3.
float InputAxes::GetAxis(std::string_view name) {
    if (name == "Mouse X") return Mouse().delta.x * kMouseScale;
    if (name == "Mouse Y") return Mouse().delta.y * kMouseScale;
    for (const KeyAxis& axis : kKeyAxes) {
        if (axis.name != name) continue;
        float value = 0.f;
        for (KeyCode k : axis.negative)
            if (Input::GetKey(k)) {
                value -= 1.f;
                break;
            }
        for (KeyCode k : axis.positive)
            if (Input::GetKey(k)) {
                value += 1.f;
                break;
            }
        return value;
    }
    ReportUnknown(name);
    return 0.f;
}

// "Zoom" works here because Input::GetKey passes Mouse1 on to the mouse buttons.
bool InputAxes::GetButton(std::string_view name) {
    const NamedButton* b = FindButton(name);
    return b && Input::GetKey(b->key);
}

bool InputAxes::GetButtonDown(std::string_view name) {
    const NamedButton* b = FindButton(name);
    return b && Input::GetKeyDown(b->key);
}

bool InputAxes::GetButtonUp(std::string_view name) {
    const NamedButton* b = FindButton(name);
    return b && Input::GetKeyUp(b->key);
}

}  // namespace vl
