/*
 * Answers width and height from an installed pair of functions, or from a stored fixed size when
 * there is none.
 */
#include "engine/render/ScreenSize.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vl::ScreenSize {

namespace {
int fixedWidth = 2400;
int fixedHeight = 1080;
int (*sourceWidth)() = nullptr;
int (*sourceHeight)() = nullptr;
const bool kResetHook = [] {
    // Restores the fixed size alone; an installed source stays and goes on deciding the result.
    Engine::AddResetHook([] {
        fixedWidth = 2400;
        fixedHeight = 1080;
    });
    return true;
}();
}  // namespace

int width() { return sourceWidth ? sourceWidth() : fixedWidth; }
int height() { return sourceHeight ? sourceHeight() : fixedHeight; }

void SetSize(int w, int h) {
    if (w < 1 || h < 1) {
        LogErrorFormat("ScreenSize: {} x {} is not a screen size; kept {} x {}", w, h, fixedWidth,
                       fixedHeight);
        return;
    }
    fixedWidth = w;
    fixedHeight = h;
}

void SetSource(int (*w)(), int (*h)()) {
    // Both or neither, so width and height cannot come from different places.
    if (!w || !h) w = h = nullptr;
    sourceWidth = w;
    sourceHeight = h;
}

}  // namespace vl::ScreenSize
