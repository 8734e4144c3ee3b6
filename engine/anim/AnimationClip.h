#pragma once
// An animation clip as data: its length, whether it loops, the root's motion, float curves that drive
// animator parameters of the same name, events, and the poses of body parts relative to the root.
// Every curve in a clip runs over normalised time 0..1, so changing `length` retimes the whole clip.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

// Three curves for the axes of a vector; an absent axis evaluates to 0.
struct Vector3Curve {
    AnimationCurve x, y, z;
    std::uint8_t axes = 0;  // bit 0 x, bit 1 y, bit 2 z: which curves are present

    bool empty() const { return axes == 0; }
    void Set(int axis, AnimationCurve curve);
    Vector3 Evaluate(float t) const;
    // A straight line from `from` at 0 to `to` at 1 on the axes where they differ (all three when both are
    // 0).
    static Vector3Curve Linear(const Vector3& from, const Vector3& to);
    static Vector3Curve Constant(const Vector3& value);
};

// The pose of one body part relative to the root: position in metres and rotation as Euler degrees.
struct ClipPose {
    HumanBodyBones bone = HumanBodyBones::Hips;
    Vector3Curve position;
    Vector3Curve rotation;  // Euler angles in degrees (empty: identity)
};

struct ClipEvent {
    float time = 0;  // normalised, 0..1
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "Clip", float length = 1.f);

    std::string name;
    float length = 1.f;  // seconds of one pass; 0 makes a single pose
    bool loop = false;

    // Root motion: where the root is at each moment of the clip, in the clip's start frame (metres;
    // +z forward), and how it has turned (Euler degrees). Empty curves: the clip does not move the root.
    Vector3Curve rootPosition;
    Vector3Curve rootRotation;
    bool hasRootMotion() const { return !rootPosition.empty() || !rootRotation.empty(); }
    // Moves the root straight by `distance` (and turns it by `yawDegrees`) at a constant rate.
    void SetLinearRootMotion(const Vector3& distance, float yawDegrees = 0.f);

    // Float curves by name; each drives the animator parameter of that name while the clip plays.
    const std::vector<std::pair<std::string, AnimationCurve>>& curves() const { return curves_; }
    void SetCurve(std::string curveName, AnimationCurve curve);  // replaces a curve of the same name
    int FindCurve(std::string_view curveName) const;             // index in curves(), or -1

    const std::vector<ClipEvent>& events() const { return events_; }
    void AddEvent(ClipEvent event);  // kept in time order

    const std::vector<ClipPose>& poses() const { return poses_; }
    void SetPose(ClipPose pose);  // replaces the pose of the same bone
    void SetPose(HumanBodyBones bone, const Vector3& position, const Vector3& eulerDegrees = Vector3::zero);
    const ClipPose* FindPose(HumanBodyBones bone) const {
        const int i = poseIndex_[static_cast<int>(bone)];
        return i < 0 ? nullptr : &poses_[static_cast<std::size_t>(i)];
    }

    // Root pose at clip time t (0..1).
    void SampleRoot(float t, Vector3& position, Quaternion& rotation) const;

    // Empty when the clip is usable; else what is wrong with it ("length: -1 is negative").
    std::string Validate() const;

private:
    std::vector<std::pair<std::string, AnimationCurve>> curves_;
    std::vector<ClipEvent> events_;
    std::vector<ClipPose> poses_;
    std::array<std::int8_t, kHumanBoneCount> poseIndex_;
};

}  // namespace vl
