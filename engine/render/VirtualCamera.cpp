/*
 * Computes a virtual camera's pose from its targets and keeps the list of enabled cameras.
 * OnEnable and OnDisable maintain that list, and UpdateCameraState stores the pose that State
 * returns.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/CameraBrain.h"

namespace vl {

namespace {
std::vector<VirtualCamera*>& Active() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
std::uint64_t activations = 0;
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::ActiveCameras() { return Active(); }

bool VirtualCamera::IsLive() const { return CameraBrain::ActiveVirtualCamera() == this; }

void VirtualCamera::UpdateCameraState() {
    Transform* t = transform();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    bool placed = false;
    if (Transform* f = Follow.get()) {
        const Quaternion fr = f->rotation();
        // With an unrotated target at the origin, offset (0, 2, 0) and distance 10 give (0, 2,
        // -10).
        pos = f->position() + fr * followOffset - (fr * Vector3::forward) * cameraDistance;
        rot = fr;
        placed = true;
    }
    if (Transform* l = LookAt.get()) {
        const Vector3 d = l->position() - pos;
        // A target within about 1e-5 of the camera gives no usable direction, so the rotation so
        // far is kept.
        if (d.sqrMagnitude() > 1e-10f) rot = Quaternion::LookRotation(d);
        placed = true;
    }
    if (placed) t->SetPositionAndRotation(pos, rot);
    state_ = CameraState{pos, rot, fieldOfView};
    hasState_ = true;
}

void VirtualCamera::OnEnable() {
    // Re-enabling takes a new, higher number, which is what ranks cameras of equal priority by
    // latest enabling.
    activation_ = ++activations;
    Active().push_back(this);
    // After the first update, a re-enabled camera keeps its last computed pose until the next one.
    if (!hasState_) state_ = CameraState{transform()->position(), transform()->rotation(), fieldOfView};
}

void VirtualCamera::OnDisable() { std::erase(Active(), this); }

VL_COMPONENT(VirtualCamera, fields.Add("Priority", &VirtualCamera::Priority)
                                .Add("Follow", &VirtualCamera::Follow)
                                .Add("LookAt", &VirtualCamera::LookAt)
                                .Add("followOffset", &VirtualCamera::followOffset)
                                .Add("cameraDistance", &VirtualCamera::cameraDistance)
                                .Add("fieldOfView", &VirtualCamera::fieldOfView));

}  // namespace vl
