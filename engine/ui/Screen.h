#pragma once
// The phone's screen as settings: size in pixels, dots per inch and the safe area (the part not under
// a notch or rounded corners). Screen coordinates start at the bottom-left corner.
#include "engine/math/Rect.h"

namespace vl {

class Screen {
public:
    static int width();   // pixels; 2400 by default
    static int height();  // pixels; 1080 by default
    static float dpi();   // 400 by default
    // In pixels; the whole screen unless set. SetResolution resets it to the whole screen.
    static Rect safeArea();

    // Sizes below 1 pixel are an error logged and ignored. Canvases follow at once.
    static void SetResolution(int width, int height);
    static void set_dpi(float dpi);           // must be positive and finite, else logged and ignored
    static void set_safeArea(const Rect& r);  // clipped to the screen (logged when it had to be)
    static void ResetToDefaults();            // Engine::Reset does it too
};

}  // namespace vl
