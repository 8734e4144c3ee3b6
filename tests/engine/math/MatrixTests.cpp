/*
 * Verifies that 4x4 matrices build, compose, invert and project as the engine's conventions
 * require. Most tests push points or directions through a matrix and compare the result with a
 * hand-worked position, using the tolerant helpers from MathTestUtil.h. Points receive translation
 * and directions do not, and in a product the right-hand matrix acts first.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace vl {
namespace {

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    Quaternion r = Quaternion::Euler(0, 90, 0);
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), r, Vector3(2, 2, 2));
    // Forward scales to (0, 0, 2), turns to (2, 0, 0), then moves to (3, 2, 3). Another order of
    // steps would give a different point.
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vector3::forward), Vector3(3, 2, 3), 1e-5f);
    EXPECT_VEC3_NEAR(m.MultiplyPoint(Vector3::forward), Vector3(3, 2, 3), 1e-5f);
    EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::forward), Vector3(2, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(m.GetPosition(), Vector3(1, 2, 3), 0);
    EXPECT_VEC3_NEAR(m.lossyScale(), Vector3(2, 2, 2), 1e-5f);
    EXPECT_SAME_ROTATION(m.rotation(), r, 0.01f);
    EXPECT_TRUE(m.ValidTRS());
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
}

TEST(Matrix4x4, InverseAndProductCompose) {
    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, -2, 5), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3));
    Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 4, 0), Quaternion::Euler(-50, 0, 15), Vector3(0.5f, 0.5f, 0.5f));
    Vector3 p(4, 5, 6);
    EXPECT_VEC3_NEAR(a.inverse().MultiplyPoint3x4(a.MultiplyPoint3x4(p)), p, 1e-4f);
    EXPECT_VEC3_NEAR((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f);
    EXPECT_TRUE((Matrix4x4::identity * a) == a);
    // A matrix without an inverse yields all zeros, so callers can detect the case.
    EXPECT_EQ(Matrix4x4::Scale(Vector3::zero).inverse(), Matrix4x4::zero);  // singular
    EXPECT_NEAR(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24, 1e-5f);
    EXPECT_EQ(a.transpose().transpose(), a);
    EXPECT_EQ(a.transpose()(0, 1), a(1, 0));
}

TEST(Matrix4x4, LookAtIsAnObjectToWorldPose) {
    // The pose maps local to world: the local origin lands at the eye point. A view matrix would
    // be the inverse of this.
    Matrix4x4 m = Matrix4x4::LookAt(Vector3(0, 0, -5), Vector3::zero, Vector3::up);
    EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::forward), Vector3::forward, 1e-5f);
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vector3::zero), Vector3(0, 0, -5), 1e-5f);
    Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero, Vector3(3, 0, 0), Vector3::up);
    EXPECT_VEC3_NEAR(side.MultiplyVector(Vector3::forward), Vector3::right, 1e-5f);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // At 90 degrees the vertical scale is 1 / tan(45) = 1, and an aspect of 2 halves the
    // horizontal one.
    EXPECT_NEAR(p(0, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(p(1, 1), 1.0f, 1e-5f);
    // This entry makes clip w equal to -z, so the divide in MultiplyPoint produces the
    // perspective.
    EXPECT_NEAR(p(3, 2), -1.0f, 1e-6f);
    // View space looks down -z: the near plane maps to depth -1, the far plane to +1.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -1)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -100)).z, 1.0f, 1e-4f);
    // At distance 1 the frustum is 1 high and 2 wide from its centre, so x = 2 sits on the right
    // edge.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(2, 1, -1)).x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vl
