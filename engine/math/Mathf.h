#pragma once
// Scalar helpers with the conventional game-engine semantics; angles in degrees unless the name says
// radians. Everything cheap is inline: these run in every component's Update.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace vl::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as the usual engine constant; Approximately uses its own floor.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

namespace math::detail {
// Min and Max of a list: the first value that none beats; an empty list gives 0, as the usual engine does.
template <class T, class Beats>
constexpr T Extreme(std::initializer_list<T> values, Beats beats) {
    if (values.size() == 0) return T(0);
    T m = *values.begin();
    for (T v : values) m = beats(v, m) ? v : m;
    return m;
}
}  // namespace math::detail
constexpr float Min(std::initializer_list<float> values) {
    return math::detail::Extreme(values, [](float a, float b) { return a < b; });
}
constexpr float Max(std::initializer_list<float> values) {
    return math::detail::Extreme(values, [](float a, float b) { return a > b; });
}
constexpr int Min(std::initializer_list<int> values) {
    return math::detail::Extreme(values, [](int a, int b) { return a < b; });
}
constexpr int Max(std::initializer_list<int> values) {
    return math::detail::Extreme(values, [](int a, int b) { return a > b; });
}

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// Mixed argument types (Clamp(speed, 0, 1) with a float speed, Min of a double and a float) resolve to the
// float forms instead of being ambiguous between the int and float overloads.
template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;
template <Arithmetic A, Arithmetic B>
requires(!(std::is_same_v<A, float> &&
           std::is_same_v<B, float>)&&!(std::is_same_v<A, int> &&
                                        std::is_same_v<B, int>)) constexpr float Min(A a, B b) {
    return Min(static_cast<float>(a), static_cast<float>(b));
}
template <Arithmetic A, Arithmetic B>
requires(!(std::is_same_v<A, float> &&
           std::is_same_v<B, float>)&&!(std::is_same_v<A, int> &&
                                        std::is_same_v<B, int>)) constexpr float Max(A a, B b) {
    return Max(static_cast<float>(a), static_cast<float>(b));
}
template <Arithmetic V, Arithmetic L, Arithmetic H>
requires(!(std::is_same_v<V, float> && std::is_same_v<L, float> &&
           std::is_same_v<H, float>)&&!(std::is_same_v<V, int> && std::is_same_v<L, int> &&
                                        std::is_same_v<H, int>)) constexpr float Clamp(V value, L min,
                                                                                       H max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
}
inline float Abs(double v) { return std::fabs(static_cast<float>(v)); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float p) { return std::exp(p); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(double d) { return std::isfinite(d); }
inline bool IsNaN(float f) { return std::isnan(f); }

// Half-way values go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). std::nearbyint follows the
// current rounding mode, which the engine never changes from round-to-nearest-even.
inline float Round(float f) { return std::nearbyint(f); }
// Out-of-range and NaN inputs saturate (NaN gives 0) instead of being undefined.
inline int SaturateToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}
inline int RoundToInt(float f) { return SaturateToInt(std::nearbyint(f)); }
inline int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
inline int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// 0 when a == b (no division by zero).
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length): Repeat(-1, 3) = 2.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes 0 -> length -> 0 as t grows by 2 * length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// Interpolates along the shortest way round; t clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to; t clamped.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline float Gamma(float value, float absmax, float gamma) {
    bool negative = value < 0.0f;
    float absval = std::fabs(value);
    if (absval > absmax) return negative ? -absval : absval;
    float result = std::pow(absval / absmax, gamma) * absmax;
    return negative ? -result : result;
}

// True when a and b differ by less than a millionth of the larger magnitude (with a floor near zero).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 8.0f * FLT_MIN);
}

// Critically damped spring towards target: smoothTime is roughly the time to get there (seconds, floored
// at 0.0001), maxSpeed caps the speed (units per second), deltaTime is the step. Never overshoots the
// target; velocity is the caller's state between calls. A step of zero or less changes nothing. Pass
// Mathf::Infinity as maxSpeed for no cap (deltaTime is explicit: there is no hidden global time).
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// SmoothDamp for angles in degrees, along the shortest way round.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Smooth 2D gradient noise in [0, 1]; the same inputs always give the same value. Integer lattice
// points give 0.5.
float PerlinNoise(float x, float y);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace vl::Mathf
