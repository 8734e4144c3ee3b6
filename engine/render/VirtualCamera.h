#pragma once
// A virtual camera: a pose and a lens the main camera can take. Of the virtual cameras that are active
// and enabled, the one of highest Priority is live and drives the main camera (see CameraBrain.h);
// equal priorities go to the one enabled last.
//
// Pose: without Follow the camera keeps its own transform's pose. With Follow it sits at the target's
// position + target rotation * followOffset, then cameraDistance metres behind the target along the
// target's forward, and takes the target's rotation (the target's rotation is the view's orientation).
// With LookAt it turns to face that target. Either way it writes the pose to its own transform.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

class Transform;

struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.f;  // vertical, degrees
};

class VirtualCamera final : public Component {
public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    Vector3 followOffset{};      // metres, in the Follow target's frame (x right, y up, z forward)
    float cameraDistance = 0.f;  // metres behind the Follow target; 0 sits on the offset point
    float fieldOfView = 60.f;    // vertical, degrees; the main camera takes it (clamped to 1e-5..179)

    // Live: the one driving the main camera now (also while blending towards it).
    bool IsLive() const;
    // The pose worked out at the last camera update (its transform's pose before the first).
    const CameraState& State() const { return state_; }
    // Works out the pose now from Follow and LookAt and writes it to the transform.
    void UpdateCameraState();

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: every active and enabled virtual camera, and when each was enabled.
    static const std::vector<VirtualCamera*>& ActiveCameras();
    std::uint64_t activation() const { return activation_; }

private:
    CameraState state_;
    bool hasState_ = false;
    std::uint64_t activation_ = 0;
};

}  // namespace vl
