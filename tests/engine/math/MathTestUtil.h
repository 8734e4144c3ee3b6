#pragma once
// Tolerant comparisons for the maths tests.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"

namespace vl {
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace vl

namespace vl {
inline ::testing::AssertionResult Vec3Near(const char* ea, const char*, const char*, const Vector3& a,
                                           const Vector3& b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ea << " = " << a << ", expected " << b << " within " << tol;
}
}  // namespace vl

// Component-wise within tol; accepts a streamed message.
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::vl::Vec3Near, a, b, tol)

// The same rotation (q and -q are one rotation).
#define EXPECT_SAME_ROTATION(a, b, tolDeg) \
    EXPECT_LT(::vl::Quaternion::Angle((a), (b)), tolDeg) << (a) << " vs " << (b)
