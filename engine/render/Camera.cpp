/*
 * Projects points between world, viewport and screen space, and keeps the list of enabled cameras
 * that main() and allCameras() read. World points go through viewport space on their way to
 * pixels, and ScreenToWorldPoint takes the same two stages backwards, so the perspective and
 * orthographic maths sits only in the two viewport/world functions. OnEnable and OnDisable
 * maintain the list, and its order decides which tagged camera main() returns. The setter and
 * Awake both hold the field of view within kMinFov..kMaxFov.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ScreenSize.h"

namespace vl {

namespace {
// Both ends stay short of 0 and 180 degrees: the tangent of the half angle is a divisor in
// WorldToViewportPoint, and it would be 0 at one end and grow without bound at the other.
constexpr float kMinFov = 1e-5f;
constexpr float kMaxFov = 179.f;

// Holds plain pointers and owns no camera, so each one must leave the list in OnDisable. As a
// function-local static it is built on first use, whatever the static initialisation order.
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A point on the camera plane would project to infinity: keep it finite and on its side.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    // Zero counts as in front: 0 becomes 1e-7, while -1e-9 becomes -1e-7.
    return std::fabs(z) < kTiny ? (z < 0.f ? -kTiny : kTiny) : z;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Live()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Live(); }

void Camera::set_fieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        LogErrorFormat(this, "Camera on '{}': field of view is not a number; kept {}", gameObject()->name(),
                       fieldOfView_);
        return;
    }
    fieldOfView_ = Mathf::Clamp(degrees, kMinFov, kMaxFov);
}

int Camera::pixelWidth() const { return ScreenSize::width(); }
int Camera::pixelHeight() const { return ScreenSize::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform* t = transform();
    const Vector3 c = Quaternion::Inverse(t->rotation()) * (position - t->position());
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
        return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
    }
    const float z = SafeDepth(c.z);
    // The half height of the view at the point's depth: at 60 degrees and z = 10 it is about 5.77,
    // so c.y = 5.77 lands on viewport y = 1. Behind the camera it is negative, which mirrors x and
    // y through the centre.
    halfH = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f) * z;
    halfW = halfH * aspect();
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    // In perspective a depth of 0 shrinks the view to nothing, so every x, y then gives the
    // camera's own position.
    const float halfH =
        orthographic ? orthographicSize : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f) * v.z;
    const float halfW = halfH * aspect();
    const Vector3 c((v.x * 2.f - 1.f) * halfW, (v.y * 2.f - 1.f) * halfH, v.z);
    return t->position() + t->rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    return {p.x * static_cast<float>(pixelWidth()), p.y * static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

void Camera::Awake() {
    // The registered field is bound directly to fieldOfView_ and so bypasses the setter; this
    // applies the same range. A value of 200 becomes 179, and a non-finite one becomes 60.
    if (!std::isfinite(fieldOfView_) || fieldOfView_ < kMinFov || fieldOfView_ > kMaxFov) {
        const float fov = std::isfinite(fieldOfView_) ? Mathf::Clamp(fieldOfView_, kMinFov, kMaxFov) : 60.f;
        LogWarningFormat(this, "Camera on '{}': field of view {} outside 1e-5..179; using {}",
                         gameObject()->name(), fieldOfView_, fov);
        fieldOfView_ = fov;
    }
}

void Camera::OnEnable() { Live().push_back(this); }

void Camera::OnDisable() { std::erase(Live(), this); }

VL_COMPONENT(Camera, fields.Add("fieldOfView", &Camera::fieldOfView_)
                         .Add("nearClipPlane", &Camera::nearClipPlane)
                         .Add("farClipPlane", &Camera::farClipPlane)
                         .Add("orthographic", &Camera::orthographic)
                         .Add("orthographicSize", &Camera::orthographicSize)
                         .Add("depth", &Camera::depth));

}  // namespace vl
