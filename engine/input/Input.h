#pragma once
// Touches, the mouse and keys as the game reads them, frame by frame. Nothing reads a device: every
// press comes from InputSimulator (tests, the input script, the runner) and takes effect at the start
// of the next frame (FrameBegin, HookOrder::kInput), before the event system and every Update.
//
// Pointer ids: 0 and up are fingers; MousePointer::kLeft/kRight/kMiddle (-1, -2, -3) are the mouse
// buttons, which share one mouse position.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin at the bottom-left corner
    Vector2 rawPosition;    // where the finger came down
    Vector2 deltaPosition;  // movement since the previous frame
    float deltaTime = 0;    // unscaled seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1;
};

namespace MousePointer {
constexpr int kLeft = -1;
constexpr int kRight = -2;
constexpr int kMiddle = -3;
}  // namespace MousePointer

enum class PointerAction : std::uint8_t { Down, Move, Up, Cancel };

// One pointer change applied this frame, in the order it was injected. The event system reads these.
struct PointerInput {
    PointerAction action;
    int pointerId;
    Vector2 position;
};

class Input {
public:
    // Fingers down this frame (and those lifted this frame, with phase Ended or Canceled), in the
    // order they came down. A finger that comes down and is lifted in the same frame is reported once,
    // with phase Ended.
    static int touchCount();
    static Touch GetTouch(int index);  // an index outside 0..touchCount-1 is an error logged
    static std::span<const Touch> touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    // The mouse. With simulateMouseWithTouches (on by default) the first finger down also drives
    // button 0 and the mouse position, as on a phone.
    static Vector3 mousePosition();
    static bool mousePresent();                  // a mouse pointer was ever injected
    static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    static bool simulateMouseWithTouches();
    static void set_simulateMouseWithTouches(bool on);

    // Keys: held, pressed this frame, released this frame. A press and release in one frame reads as
    // down and up, not held. Mouse0..Mouse2 read the mouse buttons.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name (see KeyCodeFromName); an unknown name is an error logged and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // Every pointer change of this frame, fingers and mouse, in order.
    static std::span<const PointerInput> pointerInputs();
};

// Injection. Each call takes effect at the start of the next frame (calls made inside a frame wait for
// the following one); calls between two frames apply in call order. A move, release or cancel of a
// pointer that is not down is a warning logged and ignored (a mouse move is a hover and always counts).
class InputSimulator {
public:
    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    static void PointerUp(int pointerId);  // where the pointer last was
    static void PointerCancel(int pointerId);
    // Down in the next frame, up in the frame after.
    static void Tap(int pointerId, Vector2 position);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void PressKey(KeyCode key);  // down in the next frame, up in the frame after

    // Application::SetPaused / SetFocused at the start of the next frame.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    static int pendingCount();  // injected changes not yet applied
    static void Clear();        // drops them; Engine::Reset also forgets every pointer and key
};

enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

// The system cursor's state as the game sets it; headless it only records it.
class Cursor {
public:
    static bool visible();
    static void set_visible(bool v);
    static CursorLockMode lockState();
    static void set_lockState(CursorLockMode mode);
};

namespace input_detail {
// For the input script player: queue a change for the frame numbered `frame` (Time::frameCount).
enum class Kind : std::uint8_t { Down, Move, Up, UpInPlace, Cancel, KeyDown, KeyUp, Pause, Focus, Quit };
void Queue(Kind kind, int frame, int pointerId = 0, Vector2 position = {}, KeyCode key = KeyCode::None,
           bool value = false);
}  // namespace input_detail

}  // namespace vl
