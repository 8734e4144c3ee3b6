/*
 * Pins down the conventions of the vector types: left-handed axes, equality with a small
 * tolerance, angles in degrees, and what happens with zero-length or overlong input. The tests are
 * independent of one another and call mostly static functions with hand-computed results. Signed
 * angles run from a table through a parameterised test, and the smoothing test steps a small
 * simulation in which position and velocity feed the next call.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/CaseName.h"

namespace vl {
namespace {

TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
    EXPECT_EQ(-Vector3::forward, Vector3::back);
}

TEST(Vector3, EqualityToleratesTinyDifferencesOnly) {
    // The tolerance lies between these two differences: 5e-6 still compares equal, 2e-5 does not.
    // Checks elsewhere that need a tighter or looser bound use a NEAR macro instead.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1 + 5e-6f, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1 + 2e-5f, 2, 3));
    EXPECT_EQ(Vector2(1, 2), Vector2(1, 2 + 5e-6f));
    EXPECT_NE(Vector2(1, 2), Vector2(1, 2.001f));
}

TEST(Vector3, NormalizingTinyVectorsGivesZero) {
    // A length of 1e-6 is too short to give a reliable direction, so the result is exactly zero
    // rather than a unit vector made from rounding noise.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_VEC3_NEAR(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f);
    Vector3 v(0, 5, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::up);
}

struct SignedAngleCase {
    const char* name;
    Vector3 from, to, axis;
    float degrees;
};
// GoogleTest finds this overload by argument lookup and uses it to show a failing parameter
// readably instead of as raw bytes.
void PrintTo(const SignedAngleCase& c, std::ostream* os) {
    *os << c.name << ": " << c.from << " to " << c.to << " about " << c.axis << " is " << c.degrees
        << " degrees";
}

class SignedAngle : public ::testing::TestWithParam<SignedAngleCase> {};

// The sign depends on the axis as much as on the order of the two vectors: forward to right is 90
// about up but -90 about down. Lengths must not matter, and a zero vector has to give 0 rather
// than NaN.
TEST_P(SignedAngle, FollowsTheLeftHandedTurn) {
    const SignedAngleCase& c = GetParam();
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignedAngle,
    ::testing::Values(
        SignedAngleCase{"forward to right about up", Vector3::forward, Vector3::right, Vector3::up, 90},
        SignedAngleCase{"forward to left about up", Vector3::forward, Vector3::left, Vector3::up, -90},
        SignedAngleCase{"about down flips", Vector3::forward, Vector3::right, Vector3::down, -90},
        SignedAngleCase{"up to forward about right", Vector3::up, Vector3::forward, Vector3::right, 90},
        SignedAngleCase{"same", Vector3::forward, Vector3(0, 0, 5), Vector3::up, 0},
        SignedAngleCase{"opposite", Vector3::forward, Vector3::back, Vector3::up, 180},
        SignedAngleCase{"45 unnormalised", Vector3(0, 0, 2), Vector3(3, 0, 3), Vector3::up, 45},
        SignedAngleCase{"zero vector", Vector3::zero, Vector3::right, Vector3::up, 0}),
    vl::test::CaseName{});

TEST(Vector3, AngleIsUnsignedInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::left), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 1, 0), Vector3::right), 45, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-4f);
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v(3, 4, 5);
    // The axis need not be a unit vector: the dot product is 8, the squared length 4, and 8 / 4
    // times (0, 2, 0) is (0, 4, 0).
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5), 1e-6f);
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_VEC3_NEAR(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2), Vector3(0, 0, 1), 1e-6f);
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0), 1e-6f);
    // With tolerance 0 the step must land exactly on the target, as callers may compare for
    // arrival.
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3), Vector3(1, 0, 0), 0);
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 0), Vector3::zero, 0);
}

TEST(Vector3, LerpClampsSlerpKeepsLengthBetween) {
    EXPECT_VEC3_NEAR(Vector3::Lerp(Vector3::zero, Vector3::one, 2), Vector3::one, 0);
    EXPECT_VEC3_NEAR(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2), Vector3(2, 2, 2), 0);
    // Direction and length are interpolated separately: lengths 1 and 3 give 2 halfway, and the 90
    // degree turn gives 45. A plain lerp would cut the corner and come out shorter.
    Vector3 mid = Vector3::Slerp(Vector3::forward, Vector3(3, 0, 0), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward), 45, 1e-3f);
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward, Vector3::right, 3), Vector3::right, 1e-6f);
    Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);  // any perpendicular will do
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0, 1e-5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsTurnAndLength) {
    // The third argument limits the turn in radians and the fourth the change in length, so the
    // length goes from 1 towards 5 but stops at 2.
    Vector3 r = Vector3::RotateTowards(Vector3::forward, Vector3(5, 0, 0), Mathf::PI / 4, 1);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward), 45, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 2, 1e-5f);
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward, Vector3::right, 10, 10), Vector3::right, 1e-6f);
}

TEST(Vector3, SmoothDampReachesWithoutOvershootAndCapsSpeed) {
    // SmoothDamp updates vel through the reference, so the same variable must be passed on every
    // step; a fresh one would restart the motion each time. The target is 5 away, and 300 steps of
    // 0.02 make 6 seconds, well over the 2.5 that the speed cap of 2 demands.
    Vector3 pos, vel;
    const Vector3 target(3, 0, 4);
    for (int i = 0; i < 300; ++i) {
        Vector3 before = pos;
        pos = Vector3::SmoothDamp(pos, target, vel, 0.2f, 2.0f, 0.02f);
        // Speed capped along the diagonal, not per axis.
        ASSERT_LE(Vector3::Distance(before, pos) / 0.02f, 2.0f * 1.001f) << i;
        // The dot product with the travel direction turns positive once pos is past the target.
        ASSERT_LE(Vector3::Dot(pos - target, Vector3(3, 0, 4)), 1e-4f) << "overshot at " << i;
    }
    EXPECT_VEC3_NEAR(pos, target, 1e-3f);
    Vector2 v2vel;
    // An infinite maximum speed switches the cap off.
    Vector2 p2 = Vector2::SmoothDamp(Vector2::zero, Vector2(1, 0), v2vel, 0.1f, Mathf::Infinity, 0.02f);
    EXPECT_GT(p2.x, 0.0f);
    EXPECT_GT(v2vel.x, 0.0f);
}

TEST(Vector3, ConversionsAndComponentOps) {
    Vector3 v(Vector2(1, 2));
    EXPECT_EQ(v, Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(4, 5, 6)), Vector2(4, 5));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)), Vector3(2, 4, -3));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 2, 2)), Vector3(1, 2, 2));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3) / 2.0f - Vector3::one, Vector3(0, 1, 2));
    Vector3 w(1, 2, 3);
    w[2] = 7;
    EXPECT_EQ(w.z, 7.0f);
    // Evaluated by the compiler, so losing constexpr on the dot product or the constant breaks the
    // build rather than a test run.
    static_assert(Vector3::Dot(Vector3::right, Vector3::right) == 1.0f);
}

}  // namespace
}  // namespace vl
