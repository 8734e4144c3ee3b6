#pragma once
// The bone map of a character model: which transform under the animator's object is which humanoid
// bone. The animator writes the animated (and IK-placed) pose of every mapped bone each frame, and
// GetBoneTransform hands the transforms out. A bone's rest pose, used while no clip poses it, is its
// pose relative to the animator's object when the animator binds (Rebind), or `restPosition` when the
// transform is missing.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

class Avatar {
public:
    struct Bone {
        bool mapped = false;
        std::string path;  // under the animator's object: "Armature/Hips/Spine"
        Vector3 restPosition;
        Quaternion restRotation;
    };

    explicit Avatar(std::string avatarName = "Avatar") : name(std::move(avatarName)) {}

    std::string name;
    bool isHuman = true;

    void SetBone(HumanBodyBones bone, std::string path, const Vector3& restPosition = Vector3::zero,
                 const Quaternion& restRotation = Quaternion::identity);
    const Bone& bone(HumanBodyBones b) const { return bones_[static_cast<std::size_t>(b)]; }
    bool isValid() const;  // at least one bone mapped

private:
    std::array<Bone, kHumanBoneCount> bones_{};
};

}  // namespace vl
