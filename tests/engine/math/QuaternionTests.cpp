/*
 * Checks rotations against a fixed set of conventions: Euler order, angle read-back, look
 * directions, axis-angle conversion, products and interpolation. Two parameterised suites,
 * EulerOrder and LookRotation, take their rows from tables instantiated after the test bodies; the
 * remaining tests are self-contained. Rotations are mostly compared by the angle between them
 * rather than by component, because q and -q describe the same turn.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/CaseName.h"

namespace vl {
namespace {

struct EulerCase {
    const char* name;
    Vector3 euler;
    Vector3 in, out;  // Euler(euler) * in == out
};
// GoogleTest finds this by argument-dependent lookup and uses it to show a failing row readably
// instead of as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << c.name << ": Euler" << c.euler << " turns " << c.in << " to " << c.out;
}

// The fixture holds no state; it only gives the test body access to the current row through
// GetParam.
class EulerOrder : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerOrder, AppliesRollThenPitchThenYaw) {
    const EulerCase& c = GetParam();
    Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_VEC3_NEAR(q * c.in, c.out, 1e-5f) << c.name;
    // The rightmost factor acts first, so this product rolls about forward, pitches about right,
    // then yaws about up. Comparing whole rotations catches errors that the single vector above
    // might miss.
    Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up) *
                          Quaternion::AngleAxis(c.euler.x, Vector3::right) *
                          Quaternion::AngleAxis(c.euler.z, Vector3::forward);
    EXPECT_SAME_ROTATION(q, composed, 1e-3f);
}

// The last row computes its expected vector because it has no neat value. It leaves out the
// 60-degree roll, which turns about forward and so cannot move it.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerOrder,
    ::testing::Values(EulerCase{"yaw turns forward to right", {0, 90, 0}, Vector3::forward, Vector3::right},
                      EulerCase{"pitch turns forward down", {90, 0, 0}, Vector3::forward, Vector3::down},
                      EulerCase{"roll turns right up", {0, 0, 90}, Vector3::right, Vector3::up},
                      // Roll first: right goes up, then pitch leaves up, then yaw leaves up.
                      EulerCase{"roll before yaw", {0, 90, 90}, Vector3::right, Vector3::up},
                      // Pitch before yaw: forward goes down, yaw leaves down.
                      EulerCase{"pitch before yaw", {90, 90, 0}, Vector3::forward, Vector3::down},
                      // Roll before pitch: up goes to -right, pitch about right leaves it.
                      EulerCase{"roll before pitch", {90, 0, 90}, Vector3::up, Vector3::left},
                      EulerCase{"all three",
                                {30, 45, 60},
                                Vector3::forward,
                                Quaternion::AngleAxis(45, Vector3::up) *
                                    (Quaternion::AngleAxis(30, Vector3::right) * Vector3::forward)}),
    vl::test::CaseName{});

TEST(QuaternionEuler, AnglesReadBackInRangeAndRoundTrip) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    // Pitch stays short of 90 degrees, since beyond that the same rotation reads back as different
    // angles. Yaw and roll may span several turns.
    std::uniform_real_distribution<float> any(-720.0f, 720.0f), pitch(-89.0f, 89.0f);
    for (int i = 0; i < 500; ++i) {
        Vector3 e(pitch(rng), any(rng), any(rng));
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(back[k], 0.0f) << e;
            EXPECT_LT(back[k], 360.0f) << e;
        }
        // DeltaAngle compares modulo a full turn, so an input of -10 matches a reading of 350.
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0, 0.01f) << e;
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0, 0.01f) << e;
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0, 0.01f) << e;
        EXPECT_SAME_ROTATION(Quaternion::Euler(back), q, 0.01f);
    }
}

struct EulerReadCase {
    Vector3 in, out;
};

TEST(QuaternionEuler, ReadsBackTheUsualTable) {
    const EulerReadCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 0, -0.0001f}, {0, 0, 359.9999f}},
        {{180, 0, 0}, {0, 180, 180}},  // pitch past 90 comes back as the equivalent upright angles
        {{90, 20, 30}, {90, 350, 0}},  // gimbal lock: roll folded into yaw
        {{-90, 20, 30}, {270, 50, 0}},
    };
    // With pitch at 90, yaw and roll turn about the same axis and only their difference survives:
    // 20 - 30 = -10, read as 350. At -90 it is their sum, 50.
    for (const EulerReadCase& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_VEC3_NEAR(e, c.out, 2e-3f) << "from " << c.in;
        // Angles that differ from the input must still rebuild the same rotation.
        EXPECT_SAME_ROTATION(Quaternion::Euler(e), Quaternion::Euler(c.in), 0.01f);
    }
    EXPECT_EQ(Quaternion::identity.eulerAngles(), Vector3::zero);
}

// forward need not be unit length and up need not be perpendicular to it; euler is the equivalent
// rotation in degrees.
struct LookCase {
    const char* name;
    Vector3 forward, up;
    Vector3 euler;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name << ": forward " << c.forward << ", up " << c.up << " is Euler" << c.euler;
}

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, PointsForwardAndKeepsUpright) {
    const LookCase& c = GetParam();
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_SAME_ROTATION(q, Quaternion::Euler(c.euler), 0.01f) << c.name;
    // A zero forward has no direction to compare, so that row is covered by the rotation check
    // alone.
    if (c.forward.sqrMagnitude() > 0) {
        EXPECT_VEC3_NEAR(q * Vector3::forward, c.forward.normalized(), 1e-5f) << c.name;
    }
}

// Only the part of up perpendicular to forward counts: (1, 1, 0) against right acts as plain up.
// Using right as up demands a roll of -90, which carries up onto right. With up parallel to
// forward, the row fixes the expected pose at a pitch of -90.
INSTANTIATE_TEST_SUITE_P(
    Table, LookRotation,
    ::testing::Values(LookCase{"forward", Vector3::forward, Vector3::up, {0, 0, 0}},
                      LookCase{"right", Vector3::right, Vector3::up, {0, 90, 0}},
                      LookCase{"back", Vector3::back, Vector3::up, {0, 180, 0}},
                      LookCase{"left, long vector", Vector3(-7, 0, 0), Vector3::up, {0, 270, 0}},
                      LookCase{"down 45 ahead", Vector3(0, -1, 1), Vector3::up, {45, 0, 0}},
                      LookCase{"forward rolled by up", Vector3::forward, Vector3::right, {0, 0, -90}},
                      LookCase{"up leaning along forward", Vector3::right, Vector3(1, 1, 0), {0, 90, 0}},
                      LookCase{"zero forward gives identity", Vector3::zero, Vector3::up, {0, 0, 0}},
                      LookCase{"straight up, up parallel", Vector3::up, Vector3::up, {-90, 0, 0}}),
    vl::test::CaseName{});

TEST(Quaternion, FromToRotationTurnsTheShortestWay) {
    Quaternion q = Quaternion::FromToRotation(Vector3::forward, Vector3::right);
    EXPECT_VEC3_NEAR(q * Vector3::forward, Vector3::right, 1e-6f);
    // The shortest turn from forward to right is about up, so up must stay put. A rotation with
    // extra twist would pass the line above but fail here.
    EXPECT_VEC3_NEAR(q * Vector3::up, Vector3::up, 1e-6f);
    // Opposite vectors have a zero cross product, which leaves the axis undetermined; turning
    // about up is the required choice.
    Quaternion flip = Quaternion::FromToRotation(Vector3::forward, Vector3::back);
    EXPECT_VEC3_NEAR(flip * Vector3::forward, Vector3::back, 1e-6f);
    EXPECT_VEC3_NEAR(flip * Vector3::up, Vector3::up, 1e-6f);  // a level half turn
    // Length is ignored, so parallel vectors of different sizes need no turn.
    EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::up, Vector3::up * 3), Quaternion::identity,
                         1e-3f);
}

TEST(Quaternion, AngleAxisAndBack) {
    // The axis has length 2 on purpose: it must be normalised, or the angle would be wrong.
    Quaternion q = Quaternion::AngleAxis(120, Vector3(0, 2, 0));
    float angle;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vector3::up, 1e-5f);
    // No axis is checked for identity, as a zero turn does not determine one.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // A zero axis cannot be normalised and gives no rotation.
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity, 1e-3f);
}

TEST(Quaternion, InverseUndoesAndProductAppliesRightFirst) {
    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 70);
    Vector3 v(1, 2, 3);
    EXPECT_VEC3_NEAR(Quaternion::Inverse(a) * (a * v), v, 1e-5f);
    EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
    EXPECT_SAME_ROTATION(a * Quaternion::Inverse(a), Quaternion::identity, 1e-2f);
}

TEST(Quaternion, EqualityIsApproximateAndSignSensitive) {
    Quaternion q = Quaternion::Euler(0, 30, 0);
    EXPECT_TRUE(q == Quaternion::Euler(0, 30.0001f, 0));
    EXPECT_FALSE(q == Quaternion::Euler(0, 31, 0));
    // Negating all components keeps the rotation but breaks equality, so use Angle to ask whether
    // two rotations match.
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(Quaternion, InterpolationClampsAndTakesShortPath) {
    // The two yaws are 20 degrees apart through zero, so halfway is identity rather than a yaw of
    // 180.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity), 0, 0.01f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 2.0f), b, 0.01f);
    // Unclamped, t = 2 goes twice the -20 degree difference from 10, reaching -30, which is 330.
    // The clamped call above stops at b.
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 330, 0), 0.01f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 20, 0.01f);
}

TEST(Quaternion, RotateTowardsStepsByDegrees) {
    Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 0.01f);
    EXPECT_SAME_ROTATION(step, Quaternion::Euler(0, 30, 0), 0.01f);
    // A step larger than the remaining 90 degrees ends at the target instead of passing it.
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(from, to, 200), to, 0.01f);
}

}  // namespace
}  // namespace vl
