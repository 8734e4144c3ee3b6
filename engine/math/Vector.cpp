/*
 * Holds the longer 2D and 3D vector operations: stepping towards a target, angles, projection,
 * spherical blending and smoothing. The functions keep no state; SmoothDamp carries its velocity
 * in a variable the caller owns and passes back on the next call. Input too short to have a
 * direction is caught before a division and gets a fallback that differs per function.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {

namespace {
constexpr float kSqrZero = 1e-15f;  // below this squared length a vector has no usable direction
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sq = d.sqrMagnitude();
    // Squaring loses the sign, so a negative delta is excluded here and moves away from the target
    // below. From (0, 0) to (3, 4) with delta 2 the result is (1.2, 1.6).
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // inNormal must be unit length. (1, -1) against (0, 1) gives (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kSqrZero) return 0.0f;
    // Rounding can push the cosine just past 1, where acos has no result.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float a = Angle(from, to);
    // The sign comes from the 2D cross product; >= makes exactly opposite vectors +180.
    return from.x * to.y - from.y * to.x >= 0.0f ? a : -a;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Runs the 3D version with z at 0, so the velocity has to be copied out again afterwards.
    Vector3 v(currentVelocity);
    Vector3 r = Vector3::SmoothDamp(Vector3(current), Vector3(target), v, smoothTime, maxSpeed, deltaTime);
    currentVelocity = Vector2(v);
    return Vector2(r);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kSqrZero) return 0.0f;
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    Vector3 c = Cross(from, to);
    // Only the sign is used, so axis need not be unit length; an axis perpendicular to the cross
    // product gives a positive angle.
    float s = axis.x * c.x + axis.y * c.y + axis.z * c.z;
    return s >= 0.0f ? a : -a;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon || sq < kSqrZero) return zero;
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 * (2, 0, 0) = (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sq = planeNormal.sqrMagnitude();
    // Without a plane to project on, v comes back unchanged, whereas Project returns zero.
    if (sq < kSqrZero) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

namespace {

// Some unit vector perpendicular to a unit vector.
Vector3 AnyPerpendicular(const Vector3& n) {
    Vector3 p = Vector3::Cross(n, Vector3::up);
    // n is too close to vertical for up to work, so right cannot be parallel to it.
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::right);
    return p.normalized();
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 ua = a / la, ub = b / lb;
    float length = la + (lb - la) * t;
    float d = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    float theta = std::acos(d);
    if (theta < 1e-5f) return LerpUnclamped(ua, ub, t).normalized() * length;
    // The cross product serves only to detect opposite directions. ortho is the part of ub at
    // right angles to ua, so cos and sin of the angle sweep from ua at t = 0 to ub at t = 1.
    Vector3 axis = Cross(ua, ub);
    // Opposite directions: any great circle will do; pick one through a perpendicular.
    Vector3 ortho = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(ua) : (ub - ua * d).normalized();
    float angle = theta * t;
    return (ua * std::cos(angle) + ortho * std::sin(angle)) * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 uc = current / lc, ut = target / lt;
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    float d = Mathf::Clamp(Dot(uc, ut), -1.0f, 1.0f);
    float theta = std::acos(d);
    // Close enough to reach the target direction in this step; the length still obeys its own
    // limit.
    if (theta <= maxRadiansDelta || theta < 1e-6f) return ut * length;
    Vector3 axis = Cross(uc, ut);
    Vector3 ortho = axis.sqrMagnitude() < 1e-12f ? AnyPerpendicular(uc) : (ut - uc * d).normalized();
    float angle = maxRadiansDelta;
    return (uc * std::cos(angle) + ortho * std::sin(angle)) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target_, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negated test so that NaN also returns here. The velocity stays as it was.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target_;
    Vector3 originalTo = target_;
    float maxChange = maxSpeed * smoothTime;
    // The cap applies to the length of the change, so diagonal moves are not faster than straight ones.
    change = ClampMagnitude(change, maxChange);
    // When the change was capped, this is a nearer, temporary target; originalTo keeps the real
    // one for the overshoot test.
    Vector3 target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    Vector3 output = target + (change + temp) * k;
    // Past the target along the direction of travel: stop there.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // output has just been set to originalTo, so the velocity becomes zero and the next call
        // starts from rest.
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.normalized();
    if (normal.sqrMagnitude() == 0.0f) normal = forward;
    // The normal must be settled first, since the tangent is bent to fit it. Normal (0, 2, 0) with
    // tangent (1, 1, 0) becomes (0, 1, 0) and (1, 0, 0).
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent.sqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

}  // namespace vl
