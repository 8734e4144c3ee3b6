/*
 * Turns queued pointer, key, pause, focus and quit changes into the input state of one frame.
 * Queue stores each change with its target frame; BeginFrame, hooked to the start of the frame,
 * ages the touches, clears the one-frame flags and hands the due changes to Apply, which passes
 * pointers on to ApplyDown, ApplyMove and ApplyUp. The pointer and key queries read the State
 * behind S(), so an injected change stays invisible until BeginFrame has applied it. Cursor and
 * Handheld keep their values in that State too, and ResetAll restores its defaults when the engine
 * resets.
 */
#include "engine/input/Input.h"

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Handheld.h"

namespace vl {
namespace {

using input_detail::Kind;

// Lies below the lowest id Apply lets through (-3), so it can't match a finger or a mouse button.
constexpr int kNoTouch = -1000000;
// Codes 1 to 511 get a bit of their own; bit 0 stands for "no such key" and is never set.
constexpr std::size_t kKeySlots = 512;

// Which fields count depends on the kind: pointer kinds use pointerId, and position too for Down,
// Move and Up; key kinds use key; Pause and Focus use value.
struct Queued {
    Kind kind;
    int frame;
    int pointerId;
    Vector2 position;
    KeyCode key;
    bool value;
};

struct State {
    std::vector<Touch> touches;
    std::vector<float> touchChanged;  // unscaled time of each touch's last change, parallel to touches
    int primaryId = kNoTouch;         // the finger that drives mouse button 0
    // One-frame flags for the button 0 that the finger simulates, kept apart from mouseDown and
    // mouseUp so that simulateMouse can be tested when a query is made.
    bool primaryDown = false, primaryUp = false;

    Vector2 mousePosition;
    bool mousePresent = false;
    // Indexed by button; a pointer id maps to -id - 1, so -1, -2, -3 become 0, 1, 2.
    bool mouseHeld[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    bool simulateMouse = true;

    std::bitset<kKeySlots> keyHeld, keyDown, keyUp;

    std::vector<PointerInput> pointerInputs;
    // BeginFrame splits queue into due (the batch being applied) and keep (later frames).
    std::vector<Queued> queue, due, keep;  // reused every frame

    bool cursorVisible = true;
    CursorLockMode cursorLock = CursorLockMode::None;

    int vibrations = 0;
    float lastVibration = -1.f;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State s;
    return s;
}

std::string PointerName(int id) {
    if (id >= 0) return "finger " + std::to_string(id);
    if (id == MousePointer::kLeft) return "mouse left";
    if (id == MousePointer::kRight) return "mouse right";
    if (id == MousePointer::kMiddle) return "mouse middle";
    return "pointer " + std::to_string(id);
}

// Callers must treat 0 as no key: a code of 0, a negative one and one of 512 or more all land
// there.
std::size_t KeySlot(KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && static_cast<std::size_t>(k) < kKeySlots ? static_cast<std::size_t>(k) : 0;
}

// The index holds only until the next erase from the list. An id occurs at most once, because
// ApplyDown removes a lifted touch before adding the same id again.
int FindTouch(int id) {
    auto& t = S().touches;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].fingerId == id) return static_cast<int>(i);
    }
    return -1;
}

// A lifted touch stays listed until the next BeginFrame, so finding an id is not enough to call
// the finger down; this has to be checked as well.
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

void Push(PointerAction a, int id, Vector2 p) { S().pointerInputs.push_back({a, id, p}); }

void ApplyMove(int id, Vector2 pos) {
    State& s = S();
    // The mouse moves with or without a button held, and any of its ids moves the one shared
    // position.
    if (id < 0) {
        s.mousePosition = pos;
        s.mousePresent = true;
        Push(PointerAction::Move, id, pos);
        return;
    }
    int i = FindTouch(id);
    if (i < 0 || IsOver(s.touches[i].phase)) {
        LogWarningFormat("Input: move of {}, which is not down; ignored", PointerName(id));
        return;
    }
    Touch& t = s.touches[i];
    float now = Time::unscaledTime();
    // Adds up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    // Began outlasts a move in the same frame, otherwise readers would miss the start of the
    // touch.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (s.touchChanged[i] < now) {  // a second change in one frame keeps the frame's delta time
        t.deltaTime = now - s.touchChanged[i];
        s.touchChanged[i] = now;
    }
    if (id == s.primaryId) s.mousePosition = pos;
    Push(PointerAction::Move, id, pos);
}

void ApplyDown(int id, Vector2 pos) {
    State& s = S();
    if (id < 0) {
        // Apply has already refused ids below -3, which keeps this index within 0..2.
        int b = -id - 1;
        if (s.mouseHeld[b]) {
            LogWarningFormat("Input: {} pressed while already down; taken as a move", PointerName(id));
            ApplyMove(id, pos);
            return;
        }
        s.mouseHeld[b] = s.mouseDown[b] = true;
        s.mousePosition = pos;
        s.mousePresent = true;
        Push(PointerAction::Down, id, pos);
        return;
    }
    int i = FindTouch(id);
    if (i >= 0 && !IsOver(s.touches[i].phase)) {
        LogWarningFormat("Input: {} pressed while already down; taken as a move", PointerName(id));
        ApplyMove(id, pos);
        return;
    }
    if (i >= 0) {  // lifted earlier in this frame: the new touch replaces it
        // Both vectors are erased at the same index and appended to together; otherwise the times
        // would belong to the wrong touches.
        s.touches.erase(s.touches.begin() + i);
        s.touchChanged.erase(s.touchChanged.begin() + i);
    }
    Touch t;
    t.fingerId = id;
    t.position = t.rawPosition = pos;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
    s.touchChanged.push_back(Time::unscaledTime());
    // Only a press can claim the primary role. When the primary finger lifts, a second finger
    // already down does not inherit it; the next finger to come down in a later frame does.
    if (s.primaryId == kNoTouch) {
        s.primaryId = id;
        s.primaryDown = true;
        s.mousePosition = pos;
    }
    Push(PointerAction::Down, id, pos);
}

// A null `pos` lifts the pointer where it last was. For a mouse button a cancel also sets mouseUp,
// and only the pushed action tells the two apart.
void ApplyUp(int id, const Vector2* pos, bool cancel) {
    State& s = S();
    PointerAction action = cancel ? PointerAction::Cancel : PointerAction::Up;
    if (id < 0) {
        int b = -id - 1;
        if (!s.mouseHeld[b]) {
            LogWarningFormat("Input: release of {}, which is not down; ignored", PointerName(id));
            return;
        }
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
        if (pos) s.mousePosition = *pos;
        Push(action, id, s.mousePosition);
        return;
    }
    int i = FindTouch(id);
    if (i < 0 || IsOver(s.touches[i].phase)) {
        LogWarningFormat("Input: release of {}, which is not down; ignored", PointerName(id));
        return;
    }
    Touch& t = s.touches[i];
    float now = Time::unscaledTime();
    if (pos) {
        t.deltaPosition += *pos - t.position;
        t.position = *pos;
    }
    // The touch is only marked here, and primaryId is kept, so this frame's readers still see how
    // it ended; BeginFrame removes it in the next frame.
    t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    if (s.touchChanged[i] < now) {  // a second change in one frame keeps the frame's delta time
        t.deltaTime = now - s.touchChanged[i];
        s.touchChanged[i] = now;
    }
    if (id == s.primaryId) {
        s.primaryUp = true;
        s.mousePosition = t.position;
    }
    Push(action, id, t.position);
}

void Apply(const Queued& q) {
    State& s = S();
    switch (q.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::UpInPlace:
        case Kind::Cancel:
            // This check protects the mouse arrays: an id of -4 would give button index 3, past
            // their end.
            if (q.pointerId < MousePointer::kMiddle) {
                LogWarningFormat("Input: no {} (mouse buttons are -1, -2, -3); ignored",
                                 PointerName(q.pointerId));
                return;
            }
            if (q.kind == Kind::Down)
                ApplyDown(q.pointerId, q.position);
            else if (q.kind == Kind::Move)
                ApplyMove(q.pointerId, q.position);
            else if (q.kind == Kind::Up)
                ApplyUp(q.pointerId, &q.position, false);
            else if (q.kind == Kind::UpInPlace)
                ApplyUp(q.pointerId, nullptr, false);
            else
                ApplyUp(q.pointerId, nullptr, true);
            return;
        case Kind::KeyDown: {
            std::size_t k = KeySlot(q.key);
            // A press of a key already held is dropped silently, so keyDown isn't raised a second
            // time.
            if (k == 0 || s.keyHeld[k]) return;
            s.keyHeld.set(k);
            s.keyDown.set(k);
            return;
        }
        case Kind::KeyUp: {
            std::size_t k = KeySlot(q.key);
            if (k == 0) return;
            if (!s.keyHeld[k]) {
                LogWarningFormat("Input: release of key '{}', which is not down; ignored",
                                 KeyCodeName(q.key));
                return;
            }
            // keyDown is left alone, so a press and release in one frame reports both.
            s.keyHeld.reset(k);
            s.keyUp.set(k);
            return;
        }
        case Kind::Pause:
            Application::SetPaused(q.value);
            return;
        case Kind::Focus:
            Application::SetFocused(q.value);
            return;
        case Kind::Quit:
            Application::Quit();
            return;
    }
}

// Start of a frame: what was lifted last frame goes, then the changes due now are applied in order.
void BeginFrame() {
    // Walks backwards because erasing shifts the later elements down; going forwards would skip
    // the one after each erased touch.
    State& s = S();
    for (std::size_t i = s.touches.size(); i-- > 0;) {
        if (IsOver(s.touches[i].phase)) {
            if (s.touches[i].fingerId == s.primaryId) s.primaryId = kNoTouch;
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.touchChanged.erase(s.touchChanged.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // The delta restarts from zero for this frame's moves, while deltaTime keeps the value
            // of the last change.
            s.touches[i].phase = TouchPhase::Stationary;
            s.touches[i].deltaPosition = Vector2::zero;
        }
    }
    s.primaryDown = s.primaryUp = false;
    for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    s.keyDown.reset();
    s.keyUp.reset();
    s.pointerInputs.clear();

    const int frame = Time::frameCount();
    s.due.clear();
    s.keep.clear();
    // Overdue changes count as due, and both lists keep the queue's order. In frame 12, entries
    // for 11, 13 and 12 give due = 11, 12 and keep = 13.
    for (const Queued& q : s.queue) (q.frame <= frame ? s.due : s.keep).push_back(q);
    s.queue.swap(s.keep);
    // Applying may run pause and focus hooks, which may inject more: those land in s.queue.
    for (std::size_t i = 0; i < s.due.size(); ++i) {
        // A copy, so nothing refers into s.due while hooks run inside Apply.
        Queued q = s.due[i];
        Apply(q);
    }
}

// Also drops changes still waiting in the queue, so nothing injected before the reset is carried
// over through it.
void ResetAll() {
    State& s = S();
    s.touches.clear();
    s.touchChanged.clear();
    s.primaryId = kNoTouch;
    s.primaryDown = s.primaryUp = false;
    s.mousePosition = Vector2::zero;
    s.mousePresent = false;
    for (int b = 0; b < 3; ++b) s.mouseHeld[b] = s.mouseDown[b] = s.mouseUp[b] = false;
    s.simulateMouse = true;
    s.keyHeld.reset();
    s.keyDown.reset();
    s.keyUp.reset();
    s.pointerInputs.clear();
    s.queue.clear();
    s.cursorVisible = true;
    s.cursorLock = CursorLockMode::None;
    s.vibrations = 0;
    s.lastVibration = -1.f;
}

// The constructor of the file-scope constant below installs the hooks during static
// initialisation, so no explicit set-up call is needed.
struct Registration {
    Registration() {
        Engine::AddHook(Phase::FrameBegin, HookOrder::kInput, BeginFrame, "Input");
        Engine::AddResetHook(ResetAll);
    }
};
const Registration registration;

// primaryId outlives the lift until the next BeginFrame, hence the test of the phase as well.
bool PrimaryHeld() {
    const State& s = S();
    if (s.primaryId == kNoTouch) return false;
    int i = FindTouch(s.primaryId);
    return i >= 0 && !IsOver(s.touches[i].phase);
}

// `k` is meaningful only on true; the callers rely on && to leave it unread otherwise.
bool KeyByName(std::string_view name, KeyCode& k) {
    if (KeyCodeFromName(name, k)) return true;
    LogErrorFormat("Input: unknown key name '{}'", name);
    return false;
}

// The next frame: the one that starts after the current frame (or after the last one, between frames).
int NextFrame() { return Time::frameCount() + 1; }

}  // namespace

namespace input_detail {
// A frame already past is applied at the next BeginFrame. Changes that fall due together run in
// the order they were queued, not by frame number.
void Queue(Kind kind, int frame, int pointerId, Vector2 position, KeyCode key, bool value) {
    S().queue.push_back({kind, frame, pointerId, position, key, value});
}
}  // namespace input_detail

// ---- Input ----
int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// Returns a copy. A bad index gives a default Touch with fingerId 0 and phase Began, so compare
// the index with touchCount first.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        LogErrorFormat("Input.GetTouch: index {} is out of range ({} touches)", index, t.size());
        return {};
    }
    return t[static_cast<std::size_t>(index)];
}

// A view of the live list: don't hold it past the frame, as BeginFrame erases from and adds to the
// vector.
std::span<const Touch> Input::touches() { return S().touches; }

Vector3 Input::mousePosition() { return Vector3(S().mousePosition); }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetMouseButton(int button) {
    if (button < 0 || button > 2) return false;
    const State& s = S();
    return s.mouseHeld[button] || (button == 0 && s.simulateMouse && PrimaryHeld());
}
bool Input::GetMouseButtonDown(int button) {
    if (button < 0 || button > 2) return false;
    const State& s = S();
    return s.mouseDown[button] || (button == 0 && s.simulateMouse && s.primaryDown);
}
bool Input::GetMouseButtonUp(int button) {
    if (button < 0 || button > 2) return false;
    const State& s = S();
    return s.mouseUp[button] || (button == 0 && s.simulateMouse && s.primaryUp);
}
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
// The primary finger is tracked whether this is on or off, so a switch during a touch shows in the
// button queries at once.
void Input::set_simulateMouseWithTouches(bool on) { S().simulateMouse = on; }

// Mouse0..Mouse2 become buttons 0..2 by subtraction, which needs the three codes to be
// consecutive. They go through GetMouseButton and so include the simulated button.
bool Input::GetKey(KeyCode key) {
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::Mouse0) && k <= static_cast<int>(KeyCode::Mouse2))
        return GetMouseButton(k - static_cast<int>(KeyCode::Mouse0));
    return S().keyHeld[KeySlot(key)] && KeySlot(key) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::Mouse0) && k <= static_cast<int>(KeyCode::Mouse2))
        return GetMouseButtonDown(k - static_cast<int>(KeyCode::Mouse0));
    return S().keyDown[KeySlot(key)] && KeySlot(key) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::Mouse0) && k <= static_cast<int>(KeyCode::Mouse2))
        return GetMouseButtonUp(k - static_cast<int>(KeyCode::Mouse0));
    return S().keyUp[KeySlot(key)] && KeySlot(key) != 0;
}
bool Input::GetKey(std::string_view name) {
    KeyCode k;
    return KeyByName(name, k) && GetKey(k);
}
bool Input::GetKeyDown(std::string_view name) {
    KeyCode k;
    return KeyByName(name, k) && GetKeyDown(k);
}
bool Input::GetKeyUp(std::string_view name) {
    KeyCode k;
    return KeyByName(name, k) && GetKeyUp(k);
}
// Through button 0 a finger on the screen counts as a key while simulateMouse is on.
bool Input::anyKey() {
    return S().keyHeld.any() || GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}
bool Input::anyKeyDown() {
    return S().keyDown.any() || GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}
// Valid until the next BeginFrame, which clears the list before refilling it.
std::span<const PointerInput> Input::pointerInputs() { return S().pointerInputs; }

// ---- InputSimulator ----
void InputSimulator::PointerDown(int id, Vector2 p) { input_detail::Queue(Kind::Down, NextFrame(), id, p); }
void InputSimulator::PointerMove(int id, Vector2 p) { input_detail::Queue(Kind::Move, NextFrame(), id, p); }
void InputSimulator::PointerUp(int id, Vector2 p) { input_detail::Queue(Kind::Up, NextFrame(), id, p); }
void InputSimulator::PointerUp(int id) { input_detail::Queue(Kind::UpInPlace, NextFrame(), id); }
void InputSimulator::PointerCancel(int id) { input_detail::Queue(Kind::Cancel, NextFrame(), id); }
// Called in frame 10, it queues the press for 11 and the release for 12, so the pointer reads as
// held during frame 11.
void InputSimulator::Tap(int id, Vector2 p) {
    input_detail::Queue(Kind::Down, NextFrame(), id, p);
    input_detail::Queue(Kind::Up, NextFrame() + 1, id, p);
}
void InputSimulator::KeyDown(KeyCode key) { input_detail::Queue(Kind::KeyDown, NextFrame(), 0, {}, key); }
void InputSimulator::KeyUp(KeyCode key) { input_detail::Queue(Kind::KeyUp, NextFrame(), 0, {}, key); }
// The extra frame lets GetKey see the key held; with both changes in one frame only GetKeyDown and
// GetKeyUp would.
void InputSimulator::PressKey(KeyCode key) {
    input_detail::Queue(Kind::KeyDown, NextFrame(), 0, {}, key);
    input_detail::Queue(Kind::KeyUp, NextFrame() + 1, 0, {}, key);
}
// Goes through the same queue as pointers and keys, so it keeps its place among them.
void InputSimulator::SetPaused(bool paused) {
    input_detail::Queue(Kind::Pause, NextFrame(), 0, {}, KeyCode::None, paused);
}
void InputSimulator::SetFocused(bool focused) {
    input_detail::Queue(Kind::Focus, NextFrame(), 0, {}, KeyCode::None, focused);
}
// Counts single changes, so a Tap adds two, and includes those queued for later frames.
int InputSimulator::pendingCount() { return static_cast<int>(S().queue.size()); }
// Undoes nothing already applied: if a press has taken effect and its queued release is dropped
// here, the pointer or key stays down.
void InputSimulator::Clear() { S().queue.clear(); }

// ---- Cursor ----
bool Cursor::visible() { return S().cursorVisible; }
void Cursor::set_visible(bool v) { S().cursorVisible = v; }
CursorLockMode Cursor::lockState() { return S().cursorLock; }
void Cursor::set_lockState(CursorLockMode mode) { S().cursorLock = mode; }

// ---- Handheld ----
void Handheld::Vibrate() {
    State& s = S();
    ++s.vibrations;
    s.lastVibration = Time::unscaledTime();
    LogFormat("Handheld: vibrate ({})", s.vibrations);
}
int Handheld::vibrationCount() { return S().vibrations; }
float Handheld::lastVibrationTime() { return S().lastVibration; }
// Restores -1 as the time too, so "none yet" can be told from a vibration at time 0.
void Handheld::ResetVibrationCount() {
    S().vibrations = 0;
    S().lastVibration = -1.f;
}

}  // namespace vl
