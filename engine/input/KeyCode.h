#pragma once
// Keys the game reads. Numbers follow the conventional engine's key codes, so data that stores a key as
// a number reads the same.
#include <cstdint>
#include <string_view>

namespace vl {

enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // the phone's back key
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,  // the mouse buttons (left, right, middle)
};

// Accepts the key names of the input script and of Input::GetKey(name): "escape" (or "back"), "space",
// "left shift" (or "shift"), "right shift", "a".."z", "0".."9", "return" (or "enter"), "tab",
// "backspace", "delete", "up", "down", "left", "right", "left ctrl", "right ctrl", "left alt",
// "right alt", "mouse 0".."mouse 2", and the member names ("Escape", "Alpha1", "LeftShift"); any letter
// case. False for anything else.
bool KeyCodeFromName(std::string_view name, KeyCode& out);
// The short name ("escape", "a", "1", "left shift"); "none" for None, "" for a value with no name.
std::string_view KeyCodeName(KeyCode key);

}  // namespace vl
