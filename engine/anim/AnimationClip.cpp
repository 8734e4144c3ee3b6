/*
 * Holds what a clip is made of: curves per axis, named curves, events in time order and at most
 * one pose per bone, along with the name tables for bones and body parts. The setters keep the
 * containers in order as data arrives, so lookups and sampling need no finishing step. Validate is
 * a separate pass that the setters do not call; it returns the first problem as text, or an empty
 * string. Times in events are fractions of the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vl {

namespace {
// The position of a name is the numeric value of its HumanBodyBones entry, and both lookups cast
// between the two, so the order must follow the enum.
const char* const kBoneNames[kHumanBoneCount] = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",        "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",     "RightToes"};

// Indexed by AvatarMaskBodyPart in the same way. The loop in BodyPartFromName counts to 7, so a
// new part needs both changed.
const char* const kPartNames[] = {"Root", "Body", "Head", "LeftLeg", "RightLeg", "LeftArm", "RightArm"};

std::string FormatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Returns an empty string when every key's value is finite, otherwise a message such as
// "curves.Speed: key at 0.5 has no finite value".
std::string CheckCurve(const AnimationCurve& c, const std::string& where) {
    for (const Keyframe& k : c.keys()) {
        if (!std::isfinite(k.value))
            return where + ": key at " + FormatFloat(k.time) + " has no finite value";
    }
    return {};
}
}  // namespace

// On failure out is left untouched, so callers must test the result before using it. The match is
// exact, including case.
bool HumanBoneFromName(std::string_view name, HumanBodyBones& out) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (name == kBoneNames[i]) {
            out = static_cast<HumanBodyBones>(i);
            return true;
        }
    }
    return false;
}

const char* HumanBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    // Values outside the table, negative ones included, give "LastBone" instead of reading past
    // its end.
    return i >= 0 && i < kHumanBoneCount ? kBoneNames[i] : "LastBone";
}

bool BodyPartFromName(std::string_view name, AvatarMaskBodyPart& out) {
    for (int i = 0; i < 7; ++i) {
        if (name == kPartNames[i]) {
            out = static_cast<AvatarMaskBodyPart>(i);
            return true;
        }
    }
    return false;
}

AvatarMaskBodyPart BodyPartOf(HumanBodyBones bone) {
    using B = HumanBodyBones;
    switch (bone) {
        case B::LeftUpperLeg:
        case B::LeftLowerLeg:
        case B::LeftFoot:
        case B::LeftToes:
            return AvatarMaskBodyPart::LeftLeg;
        case B::RightUpperLeg:
        case B::RightLowerLeg:
        case B::RightFoot:
        case B::RightToes:
            return AvatarMaskBodyPart::RightLeg;
        case B::LeftShoulder:
        case B::LeftUpperArm:
        case B::LeftLowerArm:
        case B::LeftHand:
            return AvatarMaskBodyPart::LeftArm;
        case B::RightShoulder:
        case B::RightUpperArm:
        case B::RightLowerArm:
        case B::RightHand:
            return AvatarMaskBodyPart::RightArm;
        case B::Neck:
        case B::Head:
            return AvatarMaskBodyPart::Head;
        // Hips, spine and chest end here, as does a value outside the enum. No bone maps to Root.
        default:
            return AvatarMaskBodyPart::Body;
    }
}

// ---------------------------------------------------------------- Vector3Curve
void Vector3Curve::Set(int axis, AnimationCurve curve) {
    switch (axis) {
        case 0:
            x = std::move(curve);
            break;
        case 1:
            y = std::move(curve);
            break;
        default:
            z = std::move(curve);
            // Any axis other than 0 or 1 is stored as z, and axis is set to 2 so the bit below
            // marks the curve that was written: Set(5, c) sets bit 4.
            axis = 2;
            break;
    }
    axes |= static_cast<std::uint8_t>(1u << axis);
}

// An axis without its bit counts as 0, and its curve is not evaluated.
Vector3 Vector3Curve::Evaluate(float t) const {
    return {(axes & 1u) ? x.Evaluate(t) : 0.f, (axes & 2u) ? y.Evaluate(t) : 0.f,
            (axes & 4u) ? z.Evaluate(t) : 0.f};
}

Vector3Curve Vector3Curve::Linear(const Vector3& from, const Vector3& to) {
    Vector3Curve c;
    const bool all = from == Vector3::zero && to == Vector3::zero;
    for (int a = 0; a < 3; ++a) {
        // Axes that stay at 0 are left unset: from (0, 0, 0) to (0, 0, 2) sets z alone, so axes is
        // 4. When everything is zero all three are set, which keeps a deliberate zero curve apart
        // from one that was not given.
        if (all || from[a] != to[a] || from[a] != 0.f)
            c.Set(a, AnimationCurve::Linear(0.f, from[a], 1.f, to[a]));
    }
    return c;
}

Vector3Curve Vector3Curve::Constant(const Vector3& value) {
    Vector3Curve c;
    for (int a = 0; a < 3; ++a) c.Set(a, AnimationCurve({Keyframe(0.f, value[a])}));
    return c;
}

// ---------------------------------------------------------------- AnimationClip
AnimationClip::AnimationClip(std::string name_, float length_) : name(std::move(name_)), length(length_) {
    // -1 means the bone has no pose; zero would point at the first entry of poses_.
    poseIndex_.fill(-1);
}

void AnimationClip::SetLinearRootMotion(const Vector3& distance, float yawDegrees) {
    rootPosition = Vector3Curve::Linear(Vector3::zero, distance);
    // Clears any earlier rotation, so a yaw of 0 leaves the curve without axes and SampleRoot
    // returns identity.
    rootRotation = Vector3Curve();
    if (yawDegrees != 0.f) rootRotation.Set(1, AnimationCurve::Linear(0.f, 0.f, 1.f, yawDegrees));
}

void AnimationClip::SetCurve(std::string curveName, AnimationCurve curve) {
    for (auto& entry : curves_) {
        if (entry.first == curveName) {
            // Replaced in place, and new names go at the end, so an index from FindCurve stays
            // good when curves are added or changed.
            entry.second = std::move(curve);
            return;
        }
    }
    curves_.emplace_back(std::move(curveName), std::move(curve));
}

int AnimationClip::FindCurve(std::string_view curveName) const {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (curves_[i].first == curveName) return static_cast<int>(i);
    }
    return -1;
}

void AnimationClip::AddEvent(ClipEvent event) {
    // upper_bound finds the spot after events of the same time: adding 0.5 to 0.2, 0.5, 0.8 puts
    // it third, so equal times keep the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SetPose(ClipPose pose) {
    const int b = static_cast<int>(pose.bone);
    if (b < 0 || b >= kHumanBoneCount) return;
    if (poseIndex_[b] >= 0) {
        // A second pose for a bone takes over the slot of the first, so poses_ holds no more
        // entries than there are bones and its indices fit in an int8_t.
        poses_[static_cast<std::size_t>(poseIndex_[b])] = std::move(pose);
        return;
    }
    poseIndex_[b] = static_cast<std::int8_t>(poses_.size());
    poses_.push_back(std::move(pose));
}

void AnimationClip::SetPose(HumanBodyBones bone, const Vector3& position, const Vector3& eulerDegrees) {
    ClipPose p;
    p.bone = bone;
    p.position = Vector3Curve::Constant(position);
    // A zero rotation is left unset, while the position is set on all axes even when zero.
    if (eulerDegrees != Vector3::zero) p.rotation = Vector3Curve::Constant(eulerDegrees);
    SetPose(std::move(p));
}

void AnimationClip::SampleRoot(float t, Vector3& position, Quaternion& rotation) const {
    position = rootPosition.empty() ? Vector3::zero : rootPosition.Evaluate(t);
    // The angles are evaluated per axis and converted afterwards, so a yaw running from 0 to 360
    // in a straight line makes a full turn, passing 180 at half time.
    rotation = rootRotation.empty() ? Quaternion::identity : Quaternion::Euler(rootRotation.Evaluate(t));
}

std::string AnimationClip::Validate() const {
    // Tested before the sign because NaN compares false with everything and would pass the test
    // for negative.
    if (!std::isfinite(length)) return "length: not a finite number";
    if (length < 0.f) return "length: " + FormatFloat(length) + " is negative";
    static const char* const axis[3] = {"x", "y", "z"};
    auto checkVec = [](const Vector3Curve& c, const std::string& where) -> std::string {
        const AnimationCurve* cs[3] = {&c.x, &c.y, &c.z};
        for (int a = 0; a < 3; ++a) {
            if (!(c.axes & (1u << a))) continue;
            std::string e = CheckCurve(*cs[a], where + "." + axis[a]);
            if (!e.empty()) return e;
        }
        return {};
    };
    if (auto e = checkVec(rootPosition, "rootMotion.position"); !e.empty()) return e;
    if (auto e = checkVec(rootRotation, "rootMotion.rotation"); !e.empty()) return e;
    for (const auto& [n, c] : curves_) {
        if (auto e = CheckCurve(c, "curves." + n); !e.empty()) return e;
    }
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const ClipEvent& ev = events_[i];
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The index in the message counts in time order, which may differ from the order the
        // events were added in.
        if (!(ev.time >= 0.f && ev.time <= 1.f))
            return "events[" + std::to_string(i) + "].time: " + FormatFloat(ev.time) + " is outside 0..1";
        if (ev.functionName.empty()) return "events[" + std::to_string(i) + "].function: empty";
    }
    for (const ClipPose& p : poses_) {
        const std::string where = std::string("poses.") + HumanBoneName(p.bone);
        if (auto e = checkVec(p.position, where + ".position"); !e.empty()) return e;
        if (auto e = checkVec(p.rotation, where + ".rotation"); !e.empty()) return e;
    }
    return {};
}

}  // namespace vl
