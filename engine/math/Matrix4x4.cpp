/*
 * Builds, inverts and takes apart 4x4 transforms. Determinant, inverse and the projections go
 * through glm, with the sixteen floats copied across, while TRS is written out by hand and
 * Translate, Rotate, Scale and LookAt all build on it. In the other direction, lossyScale and
 * rotation read the parts back from the columns, and ValidTRS tells whether a matrix has that
 * form.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace vl {

namespace {

glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    // A plain copy is enough because glm also stores its columns one after another.
    std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
    return r;
}

}  // namespace

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // w is 1 for an affine matrix; at 0 there is nothing to divide by, so the undivided xyz is
    // returned.
    if (v.w == 0.0f) return v.xyz();
    float inv = 1.0f / v.w;
    return {v.x * inv, v.y * inv, v.z * inv};
}

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    glm::mat4 g = ToGlm(*this);
    float det = glm::determinant(g);
    // Only an exact zero counts as singular, so small scales still invert: a uniform 0.01 has
    // determinant 1e-6.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    return FromGlm(glm::inverse(g));
}

bool Matrix4x4::isIdentity() const { return *this == identity; }

Vector3 Matrix4x4::lossyScale() const {
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 f = GetColumn(2).xyz(), u = GetColumn(1).xyz();
    // Squared lengths, so the limit is a column length of 1e-6, as in ValidTRS.
    if (f.sqrMagnitude() < 1e-12f || u.sqrMagnitude() < 1e-12f) return Quaternion::identity;
    return Quaternion::LookRotation(f, u);
}

bool Matrix4x4::ValidTRS() const {
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
    for (float v : m)
        if (!std::isfinite(v)) return false;
    Vector3 c0 = GetColumn(0).xyz(), c1 = GetColumn(1).xyz(), c2 = GetColumn(2).xyz();
    float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
    if (l0 < 1e-6f || l1 < 1e-6f || l2 < 1e-6f) return false;
    // No shear: the columns stay perpendicular.
    return std::fabs(Vector3::Dot(c0, c1)) < 1e-4f * l0 * l1 &&
           std::fabs(Vector3::Dot(c0, c2)) < 1e-4f * l0 * l2 &&
           std::fabs(Vector3::Dot(c1, c2)) < 1e-4f * l1 * l2;
}

// Expects a unit q. Each rotated axis fills one column, multiplied by its own scale: 90 degrees
// about z has zz = wz = 0.5, so column 0 becomes (0, s.x, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
Matrix4x4 Matrix4x4::Scale(const Vector3& s) { return TRS(Vector3::zero, Quaternion::identity, s); }

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // glm takes the angle in radians.
    return FromGlm(glm::perspectiveRH_NO(fov * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

}  // namespace vl
