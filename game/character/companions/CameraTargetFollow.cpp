/*
 * Awake captures the parent and the offset once; after that the update chosen by updateMode copies
 * the position and leaves the rotation alone.
 */
#include "game/character/companions/CameraTargetFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Tarvick::Components {

VL_COMPONENT(CameraTargetFollow, fields.Add("updateMode", &CameraTargetFollow::updateMode));

void CameraTargetFollow::Awake() {
    vl::Transform* parent = transform()->parent();
    if (!parent) {
        vl::LogWarning(gameObject()->name() + ": CameraTargetFollow has no parent to follow", this);
        return;
    }
    target = parent;
    // Read before detaching, while it is still relative to the parent.
    offset = transform()->localPosition();
    transform()->SetParent(nullptr, true);
}

void CameraTargetFollow::FixedUpdate() {
    if (updateMode == UpdateMode::FixedUpdate) Follow();
}

void CameraTargetFollow::LateUpdate() {
    if (updateMode == UpdateMode::LateUpdate) Follow();
}

void CameraTargetFollow::Follow() {
    // The offset is added along world axes: a target at (5, 0, 2) with offset (0, 1.5, 0) gives
    // (5, 1.5, 2).
    if (vl::Transform* followed = target.get()) transform()->set_position(followed->position() + offset);
}

}  // namespace Tarvick::Components
