/*
 * Keeps one table slot per humanoid bone and reports whether any slot is filled.
 */
#include "engine/anim/Avatar.h"

namespace vl {

void Avatar::SetBone(HumanBodyBones b, std::string path, const Vector3& restPosition,
                     const Quaternion& restRotation) {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kHumanBoneCount) return;
    // A repeat call for the same bone replaces its whole entry, rest pose included.
    bones_[static_cast<std::size_t>(i)] = Bone{true, std::move(path), restPosition, restRotation};
}

bool Avatar::isValid() const {
    for (const Bone& b : bones_) {
        if (b.mapped) return true;
    }
    return false;
}

}  // namespace vl
