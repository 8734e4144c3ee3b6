/*
 * Defines a small value type with its arithmetic, mostly inline and usable in constant
 * expressions. Operations that need square roots or trigonometry are ordinary functions, and the
 * longer ones are only declared here. Tolerances are built in: short vectors normalise to zero,
 * and equality accepts a small distance.
 */
#pragma once
// 2D vector (UI positions, touch deltas, texture coordinates).

#include "engine/math/Mathf.h"

namespace vl {

// Only declared, because Vector3.h includes this header. Code that converts from Vector3 must
// include Vector3.h.
struct Vector3;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z; defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    // Defined below the struct, since a constexpr object of this type needs the type to be
    // complete.
    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

    // Any index other than 0 selects y.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    // Cheaper than magnitude for comparing lengths, as long as the limit is squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Zero for vectors shorter than 1e-5, as the usual engine does.
    Vector2 normalized() const {
        float m = magnitude();
        // A NaN length fails this test as well and gives the zero vector.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    void Set(float x_, float y_) { x = x_, y = y_; }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    // s is a copy, so v *= v.x scales both components by the old x.
    constexpr Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // The free operator- is declared after the struct and is not visible here, so the difference
    // is spelled out.
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t outside 0..1 carries on past the ends: from 0 to 2 with t = 1.5 gives 3.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result can differ from both inputs: (1, 5) and (3, 2) give (1,
    // 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1). The length is kept.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Counter-clockwise positive, in (-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to);
    // currentVelocity is read and rewritten by each call that advances time, so the caller must
    // keep one variable per smoothed value.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Approximate: equal when closer than 1e-5 (squared distance under 1e-10).
constexpr bool operator==(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    // Not transitive: 0 equals 0.8e-5 and that equals 1.6e-5, yet 0 and 1.6e-5 differ. Do not rely
    // on it for hashing or sorting.
    return dx * dx + dy * dy < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity};

}  // namespace vl
