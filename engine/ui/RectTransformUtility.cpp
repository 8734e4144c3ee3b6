/*
 * Turns a screen point into a ray, meets it with the plane of a rectangle, and carries the hit
 * into local space for the containment test. Each step builds on the one before and passes its
 * failure on as false, leaving the output unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace vl::RectTransformUtility {
namespace {

bool ScreenRay(const Camera* camera, Vector2 p, Vector3& origin, Vector3& direction) {
    if (!camera) {
        origin = Vector3(p.x, p.y, 0);
        direction = Vector3::forward;
        return true;
    }
    origin = camera->ScreenToWorldPoint(Vector3(p.x, p.y, 0));
    // Two points under the same pixel, at depths 0 and 1, give the direction; if they coincide
    // there is no ray.
    direction = (camera->ScreenToWorldPoint(Vector3(p.x, p.y, 1)) - origin).normalized();
    return direction.sqrMagnitude() > 0;
}

}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    if (!rect) return false;
    Vector3 origin, dir;
    if (!ScreenRay(camera, screenPoint, origin, dir)) return false;
    const Vector3 normal = rect->rotation() * Vector3::forward;
    const float denom = Vector3::Dot(dir, normal);
    // The ray is almost parallel to the plane, and the division below would blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // Distance along the ray: a plane 10 ahead, met head-on, gives 10 / 1 = 10.
    const float t = Vector3::Dot(rect->position() - origin, normal) / denom;
    // An overlay's "ray" is the line through the pixel: UI at any depth is under it.
    if (camera && t < 0) return false;
    worldPoint = origin + dir * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Matrix4x4& m = rect->localToWorldMatrix();
    // A zero scale on an axis makes the matrix impossible to invert.
    if (std::fabs(m.determinant()) < 1e-12f) return false;
    localPoint = m.inverse().MultiplyPoint3x4(world).xy();
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    return camera ? camera->WorldToScreenPoint(worldPoint).xy() : worldPoint.xy();
}

}  // namespace vl::RectTransformUtility
