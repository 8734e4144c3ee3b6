#pragma once
// A curve of keyframes evaluated with cubic Hermite segments (value plus in/out slopes per key), used for
// tween easing, speed ramps and other designer-tuned shapes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vl {

// What a curve does before its first key and after its last.
enum class WrapMode : std::uint8_t {
    Clamp,         // hold the end value
    Loop,          // repeat the keyed span
    PingPong,      // repeat it, every other pass backwards
    Once,          // as Clamp for curves (clips read it as "play once")
    ClampForever,  // as Clamp for curves
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope (value per unit of time) arriving at the key; infinite makes a step
    float outTangent = 0;  // slope leaving the key; infinite makes a step

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
public:
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    // Keys are sorted by time; of keys sharing a time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // 0 for an empty curve, the key's value for a single key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces all keys (sorted as by the constructor).
    void SetKeys(std::vector<Keyframe> keys);
    std::size_t length() const { return keys_.size(); }
    const Keyframe& operator[](std::size_t index) const { return keys_[index]; }

    // Inserts in time order; returns the key's index, or -1 (and changes nothing) when a key already has
    // that time or the time is not finite.
    int AddKey(const Keyframe& key);
    // With tangents smoothed through the neighbours (the curve's slope there, as a designer expects).
    int AddKey(float time, float value);
    // Replaces the key at index and re-sorts; returns its new index, or index unchanged when another key has
    // the new time (the key is then left as it was).
    int MoveKey(int index, const Keyframe& key);
    // Out-of-range indices are ignored.
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }
    // Sets both tangents of the key to the slope between its neighbours (flat at the first and last key).
    void SmoothTangents(int index);

    // Time of the first and last key (0 for an empty curve).
    float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd); a single key when the times match.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat-tangent ease between the two keys; a single key when the times match.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // For loaders that must reject rather than repair data: the index of the first key whose time is not
    // finite or not strictly after the previous key's, or -1 when the list is usable as it stands.
    static int FindUnorderedKey(const std::vector<Keyframe>& keys);

private:
    float EvaluateInside(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace vl
