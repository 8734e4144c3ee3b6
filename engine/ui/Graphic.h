#pragma once
// Base of everything a canvas draws: a colour over the object's rectangle, and a raycast target that
// the event system hits (when raycastTarget is on).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace vl {

class Canvas;
class Camera;
class RectTransform;
template <class T>
class FieldList;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the nearest canvas above (or on) the object; null outside a canvas
    // The colour as it would be drawn: its alpha multiplied by the canvas groups' alpha.
    Color renderColor() const;
    // Whether the screen point falls on this graphic's rectangle and inside every enabled mask above it.
    // Seen through `camera` (null for screen-space overlay canvases).
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;
};

}  // namespace vl
