#pragma once
// CameraTargetFollow: a camera target that keeps its offset from the object it was placed under without
// turning with it. When it wakes it takes its parent as the object to follow and its local position as
// the offset, then detaches itself.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace vl {
class Transform;
}

namespace Tarvick::Components {

class CameraTargetFollow : public vl::Component {
public:
    enum class UpdateMode : std::int32_t {
        FixedUpdate = 0,  // every physics step
        LateUpdate = 1,   // every frame, after every per-frame update
    };

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    UpdateMode updateMode = UpdateMode::LateUpdate;  // editor-set

    vl::Transform* Target() const { return target.get(); }
    vl::Vector3 Offset() const { return offset; }

private:
    void Follow();

    vl::Ref<vl::Transform> target;
    vl::Vector3 offset;
};

VL_ENUM(CameraTargetFollow::UpdateMode, {"FixedUpdate", CameraTargetFollow::UpdateMode::FixedUpdate},
        {"LateUpdate", CameraTargetFollow::UpdateMode::LateUpdate});

}  // namespace Tarvick::Components
