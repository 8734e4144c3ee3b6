/*
 * Keeps a list of keys with finite, strictly increasing times and evaluates it as a piecewise
 * cubic. SetKeys, AddKey and MoveKey each preserve that order, which the binary searches in AddKey
 * and EvaluateInside rely on. Evaluate first brings a time outside the keyed span back into it or
 * settles on an end value, then EvaluateInside finds the segment and blends it. Linear, EaseInOut
 * and Constant only choose keys and tangents for that same path.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace vl {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // NaN times must go before the sort: they compare false with everything, so ByTime would no
    // longer be a valid ordering.
    keys.erase(
        std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return !std::isfinite(k.time); }),
        keys.end());
    // Stable, so "the first of keys sharing a time" means first in the caller's order.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

int AnimationCurve::FindUnorderedKey(const std::vector<Keyframe>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time)) return static_cast<int>(i);
        // Negated so that equal times are reported too: times 0, 1, 1 give 2.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) return static_cast<int>(i);
    }
    return -1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // The first key not earlier than the new one is both the insertion point and the only place an
    // equal time can be.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    if (index >= 0) SmoothTangents(index);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= static_cast<int>(keys_.size()) || !std::isfinite(key.time)) return index;
    // Looks for a clash before erasing, so a refused move loses nothing and the AddKey below is
    // not turned away. Moving the first of times 0, 1, 2 to 1.5 returns 1.
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i)
        if (i != index && keys_[i].time == key.time) return index;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    int n = static_cast<int>(keys_.size());
    if (index < 0 || index >= n) return;
    float slope = 0.0f;
    if (index > 0 && index < n - 1) {
        const Keyframe& prev = keys_[index - 1];
        const Keyframe& next = keys_[index + 1];
        // Neighbours (0, 0) and (2, 4) give slope 2, whatever the key's own value.
        slope = (next.value - prev.value) / (next.time - prev.time);
    }
    keys_[index].inTangent = slope;
    keys_[index].outTangent = slope;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Even positive infinity yields the first key's value, not the last.
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    float t0 = keys_.front().time, t1 = keys_.back().time, span = t1 - t0;
    // Returns true when time was folded into the span and still needs evaluating, false when the
    // end value holds. With keys from 1 to 3, Loop turns 3.5 into 1.5 and PingPong turns it into
    // 2.5.
    auto wrap = [&](WrapMode mode, const Keyframe& end) -> bool {
        switch (mode) {
            case WrapMode::Loop:
                time = t0 + Mathf::Repeat(time - t0, span);
                return true;
            case WrapMode::PingPong:
                time = t0 + Mathf::PingPong(time - t0, span);
                return true;
            default:
                time = end.time;
                return false;
        }
    };
    if (time < t0) {
        if (!wrap(preWrapMode, keys_.front())) return keys_.front().value;
    } else if (time > t1) {
        // Time exactly at t1 is not wrapped, so a looping curve still reaches its last value
        // there.
        if (!wrap(postWrapMode, keys_.back())) return keys_.back().value;
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // First key strictly after time; the segment is the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    // Tangents are per unit of time but s runs from 0 to 1, so they are scaled by the segment's
    // length.
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    // An infinite tangent on either side is a step: hold the earlier value until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights: with flat tangents, s = 0.25 takes 0.84375 of a and 0.15625 of b.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // These keys have zero tangents, which makes both ends flat.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

}  // namespace vl
