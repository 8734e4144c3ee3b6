#pragma once
// Named axes and buttons over the keyboard and mouse, for a desktop controller. The names and their keys
// are listed in engine/README.md ("Input"); an unknown name is an error logged once and reads 0 / false.
// Axes are raw: a key axis is -1, 0 or 1 at once, with no smoothing.
#include <string_view>

namespace vl {

class InputAxes {
public:
    // "Horizontal", "Vertical": -1..1 from their keys (both held: 0). "Mouse X", "Mouse Y": the mouse
    // position's movement this frame in pixels x 0.1.
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);      // held
    static bool GetButtonDown(std::string_view name);  // pressed this frame
    static bool GetButtonUp(std::string_view name);    // released this frame
};

}  // namespace vl
