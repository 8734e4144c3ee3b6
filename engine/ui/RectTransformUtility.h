#pragma once
// Conversions between screen points and UI rectangles. `camera` is the canvas's event camera: null for
// a screen-space overlay canvas (whose world units are screen pixels).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {

class Camera;
class RectTransform;

namespace RectTransformUtility {
// Where the screen point's ray meets the rectangle's plane, in world space; false when it runs along
// the plane (or meets it behind the camera).
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
// The same in the rectangle's local space (its pivot at the origin); false also for a rectangle
// scaled to nothing.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
// Minimum edges inclusive, maximum edges exclusive.
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
}  // namespace RectTransformUtility

}  // namespace vl
