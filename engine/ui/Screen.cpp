/*
 * Holds the simulated screen's size, dpi and safe area in one static state that the accessors
 * share. Setters reject unusable values with a logged error and keep the old ones; changes of
 * resolution or dpi then update the canvases at once.
 */
#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {
namespace {

// A phone held sideways, as the game is played.
constexpr int kDefaultWidth = 2400;
constexpr int kDefaultHeight = 1080;
constexpr float kDefaultDpi = 400;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    bool safeAreaSet = false;
    Rect safeArea;
};

ScreenState& S() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

Rect Screen::safeArea() {
    const ScreenState& s = S();
    // Until one is set, the safe area is the full screen and follows the resolution.
    if (!s.safeAreaSet) return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    return s.safeArea;
}

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        LogErrorFormat("Screen: resolution {} x {} is not a screen; kept {} x {}", width, height, S().width,
                       S().height);
        return;
    }
    S().width = width;
    S().height = height;
    // A safe area set earlier was clipped to the old size, so it is dropped.
    S().safeAreaSet = false;
    ui::detail::UpdateCanvases();
}

void Screen::set_dpi(float dpi) {
    // Written as a negation so that NaN is rejected too.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        LogErrorFormat("Screen: dpi {:.6f} must be positive; kept {:.6f}", dpi, S().dpi);
        return;
    }
    S().dpi = dpi;
    ui::detail::UpdateCanvases();
}

void Screen::set_safeArea(const Rect& r) {
    ScreenState& s = S();
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
        LogError("Screen: safe area with values that are not finite; ignored");
        return;
    }
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // On a screen 2400 wide, an area from x = -100 to 500 becomes 0 to 500.
    Rect c = Rect::MinMaxRect(Mathf::Clamp(r.xMin(), 0.f, w), Mathf::Clamp(r.yMin(), 0.f, h),
                              Mathf::Clamp(r.xMax(), 0.f, w), Mathf::Clamp(r.yMax(), 0.f, h));
    // Both sides are built from edges, so rounding in the width does not pass for clipping.
    if (c != Rect::MinMaxRect(r.xMin(), r.yMin(), r.xMax(), r.yMax()))
        LogWarning("Screen: safe area reaches outside the screen; clipped to it");
    s.safeArea = c;
    s.safeAreaSet = true;
}

void Screen::ResetToDefaults() { S() = ScreenState{}; }

}  // namespace vl
