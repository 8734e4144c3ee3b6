#pragma once
// Clipping for hit tests: a graphic under an enabled mask is hit only inside the mask's rectangle (a
// scroll view's viewport keeps rows scrolled out of sight from taking touches). Nothing is drawn
// headless, so the two kinds differ only in name and in Mask's showMaskGraphic flag.
#include "engine/core/Component.h"

namespace vl {

class RectMask2D : public Component {
public:
    void Awake() override;
};

class Mask : public Component {
public:
    bool showMaskGraphic = true;
    void Awake() override;
};

// Marks a canvas as hit by the event system. Every canvas is hit without one; a canvas carrying a
// disabled one is not.
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;  // kept for data
};

}  // namespace vl
