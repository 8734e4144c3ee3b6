#pragma once
// A camera: where the player looks from. Headless it draws nothing but answers the projections the
// game asks for (world to screen and back). It looks along its transform's forward (+z); screen pixels
// run from (0, 0) at the bottom left to (width, height), viewport coordinates from 0 to 1.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace vl {

template <class T>
class FieldList;

class Camera final : public Component {
public:
    // The first active and enabled camera tagged "MainCamera", in the order cameras became active;
    // null when there is none.
    static Camera* main();
    // Every active and enabled camera, in the order they became active.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void set_fieldOfView(float degrees);                // clamped to 1e-5..179; non-finite refused
    float nearClipPlane = 0.3f;                         // metres
    float farClipPlane = 1000.f;                        // metres
    bool orthographic = false;
    float orthographicSize = 5.f;  // metres: half the view's height
    float depth = 0.f;             // draw order among cameras (kept, not used)

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the screen

    // x, y in pixels; z the distance in front of the camera along its forward (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // The inverse: z is the distance in front of the camera at which the point is wanted.
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void VlDescribeFields(Camera*, FieldList<Camera>&);
    float fieldOfView_ = 60.f;
};

}  // namespace vl
