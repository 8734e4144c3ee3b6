/*
 * Builds, converts and blends rotations held as quaternions. Slerp, Lerp and RotateTowards only
 * work out a blend factor and hand over to the unclamped versions. Those finish by normalising, as
 * the direction-based builders do on their general path, so rounding does not pile up over
 * repeated blends and a vanishing result becomes identity.
 */
#include "engine/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace vl {

namespace {

// Rotation whose matrix has the given orthonormal columns (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    glm::mat3 m(r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z);
    glm::quat q = glm::quat_cast(m);
    // glm's quaternion constructor takes w first by default and this one takes it last, so members
    // are passed by name.
    return Quaternion(q.x, q.y, q.z, q.w).normalized();
}

float WrapDegrees(double deg) {
    // floor rounds down for negative angles too: -30 gives 330, and 725 gives 5.
    float r = static_cast<float>(deg - 360.0 * std::floor(deg / 360.0));
    // A tiny negative angle rounds up to exactly 360 in float; report it as 0.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Composed in closed form from yaw(y) * pitch(x) * roll(z); computed in double so that whole-degree
    // angles land on exact values.
    double hx = x * (M_PI / 360.0), hy = y * (M_PI / 360.0), hz = z * (M_PI / 360.0);
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below hold only for unit length, so it is divided out first; a
    // quaternion too short for that reports zero angles.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Elements of the rotation matrix R = Ry * Rx * Rz (row, column).
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m20 = 2 * (qx * qz - qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    // m12 = -sin(pitch); m10, m11 = cos(pitch) * (sin, cos)(roll); m02, m22 = cos(pitch) * (sin, cos)(yaw).
    double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // cosPitch is never negative, so pitch stays within +-90 before wrapping. Euler(100, 0, 0)
    // reads back as (80, 180, 180), which is the same rotation.
    double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only yaw - roll (or yaw + roll) is defined; put it all in yaw.
        roll = 0;
        // With roll at 0 these entries are the sine and cosine of yaw. Pitch 90, yaw 30, roll 10
        // reads back as yaw 20.
        yaw = std::atan2(-m20, m00);
    }
    constexpr double k = 180.0 / M_PI;
    return {WrapDegrees(pitch * k), WrapDegrees(yaw * k), WrapDegrees(roll * k)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-12) return identity;
    double half = angle * (M_PI / 360.0);
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    double cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    double s = std::sqrt(1.0 - cosHalf * cosHalf);
    angle = static_cast<float>(2.0 * std::acos(cosHalf) * (180.0 / M_PI));
    // Near w = 1 or w = -1 the axis cannot be recovered. The second would read as 360 degrees,
    // which is no turn either, so both report 0.
    if (s < 1e-6) {
        axis = Vector3::right;
        angle = 0.0f;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 a = fromDirection.normalized(), b = toDirection.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half turn about any perpendicular, preferring up so horizontal flips stay level.
        Vector3 axis = Vector3::Cross(a, Vector3::right);
        // The first cross product vanishes when a lies along right, and no direction is parallel
        // to both right and up.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (a x b, 1 + a.b) already points along the half-angle quaternion, so no trigonometry is
    // needed. At 90 degrees the vector part has length 1 and w is 1, giving 0.7071 for both.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in range.
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-6f) return identity;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b_, float t) {
    Quaternion qa = a.normalized(), b = b_.normalized();
    float d = Dot(qa, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: linear blend avoids dividing by a vanishing sine.
        wa = 1.0f - t;
        wb = t;
    } else {
        // theta is half the rotation angle. For turns 90 degrees apart it is 45 degrees, and t =
        // 0.5 gives wa = wb = 0.541.
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(qa.x * wa + b.x * wb, qa.y * wa + b.y * wb, qa.z * wa + b.z * wb, qa.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The inputs are not normalised first, so a longer one pulls the blend its way.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle reports 0 below about 0.16 degrees, so the last small step snaps to the target and the
    // division below never sees zero. With 90 degrees left and a limit of 30, t is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace vl
