/*
 * Fixes the numeric behaviour of the scalar maths helpers: rounding, wrapping, interpolation,
 * angles, damping, noise and overload choice. Simple functions are checked against tables or
 * hand-worked values. The SmoothDamp tests compare single and repeated steps with
 * SpringClosedForm, the exact solution, and then probe overshoot, the speed cap, zero time steps
 * and angles. SmoothDamp keeps its velocity in a caller-owned variable, so repeated steps must
 * pass the same one back in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace vl {
namespace {

struct RoundCase {
    float in;
    int toEven;  // RoundToInt / Round
    int floor, ceil;
};

TEST(Mathf, RoundingSendsHalvesToEvenAndFloorCeilGoOutward) {
    const RoundCase cases[] = {
        {0.5f, 0, 0, 1},    {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},     {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0},  {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4999f, 2, 2, 3},
        {2.5001f, 3, 2, 3}, {-2.6f, -3, -3, -2}, {0.0f, 0, 0, 0},     {7.0f, 7, 7, 7},
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. Floor and ceil ignore
    // that rule: -2.5 gives -3 and -2.
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.toEven) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.toEven)) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    // These inputs have no int value, and casting them directly would be undefined behaviour in
    // C++. Large values stop at the int limits and NaN becomes 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    // The minimum is written as a subtraction because 2147483648 does not fit in an int before the
    // minus sign applies.
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

TEST(Mathf, RepeatAndPingPongTable) {
    const WrapCase cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},  {6.0f, 3.0f, 0.0f, 0.0f},  {7.5f, 3.0f, 1.5f, 1.5f},
        {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f}, {370.0f, 360.0f, 10.0f, 350.0f},
    };
    // Repeat stays within one length even for negative t: -1 over 3 gives 2. PingPong has a period
    // of twice the length, so 4 over 3 is one step into the way back and gives 2, and 370 over 360
    // gives 350.
    for (const WrapCase& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
    }
}

TEST(Mathf, LerpClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // A reversed range still works: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
}

TEST(Mathf, AnglesGoTheShortWayRound) {
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4f);
    // A half turn is equally short both ways; the positive answer is the one expected.
    EXPECT_NEAR(Mathf::DeltaAngle(0, 180), 180, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, 540), 180, 1e-4f);
    // The result is not wrapped: 350 plus half of the 20-degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // When the step covers the remaining 20 degrees, the target comes back as given, 10 rather
    // than 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(1, 5, 3), 4.0f);
    EXPECT_EQ(Mathf::MoveTowards(1, 5, 10), 5.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 1, 1), 4.0f);
}

TEST(Mathf, SmoothStepEasesAndClamps) {
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // 3t^2 - 2t^3 at 0.25 is 0.15625, scaled by the range of 10.
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    // A gap of 5e-7 passes near 1, and the same proportion, 0.5, passes near a million. Around
    // zero the tolerance is tiny, so 1e-30 still differs from 0.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// The exact critically damped spring: x(t) = target + (c + (v0 + w c) t) e^(-w t), c = x0 - target.
double SpringClosedForm(double x0, double target, double v0, double smoothTime, double t) {
    // At t = 0 this reduces to x0. Doubles keep the reference more precise than the float code
    // under test.
    double w = 2.0 / smoothTime, c = x0 - target;
    return target + (c + (v0 + w * c) * t) * std::exp(-w * t);
}

TEST(MathfSmoothDamp, OneStepIsTheClosedFormWithItsExponentialApproximation) {
    float v = 3.0f;
    float smoothTime = 0.5f, dt = 0.1f;
    float out = Mathf::SmoothDamp(0.0f, 10.0f, v, smoothTime, Mathf::Infinity, dt);
    // k stands in for e^(-x). Here x = 4 * 0.1 = 0.4, giving k of about 0.6703, very close to the
    // true exponential.
    double w = 2.0 / smoothTime, x = w * dt, k = 1.0 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    // temp is (3 - 40) * 0.1 = -3.7, so the expected position is 10 - 13.7 * k, about 0.817.
    double c = -10.0, temp = (3.0 + w * c) * dt;
    EXPECT_NEAR(out, 10.0 + (c + temp) * k, 1e-4);
    EXPECT_NEAR(v, (3.0 - w * temp) * k, 1e-4);
    EXPECT_NEAR(out, SpringClosedForm(0, 10, 3, smoothTime, dt), 2e-3);
}

TEST(MathfSmoothDamp, StepsFollowTheClosedFormTrajectory) {
    const float smoothTime = 0.3f, dt = 1.0f / 60.0f;
    float x = 0.0f, v = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        // v carries the spring's speed from frame to frame; resetting it would restart the motion
        // each time.
        x = Mathf::SmoothDamp(x, 10.0f, v, smoothTime, Mathf::Infinity, dt);
        // Stepping with the approximated exponential stays within 0.2% of the distance travelled.
        if (frame % 15 == 0) {
            EXPECT_NEAR(x, SpringClosedForm(0, 10, 0, smoothTime, static_cast<float>(frame) * dt), 0.02)
                << frame;
        }
    }
}

TEST(MathfSmoothDamp, NeverOvershootsEvenWithLargeSteps) {
    for (float dt : {0.016f, 0.1f, 0.5f, 2.0f}) {
        // The exact spring would cross the target here: its offset is (-1 + 40t) e^(-10t), which
        // turns positive after 0.025 seconds. Holding x at or below 1 therefore needs an explicit
        // stop.
        float x = 0.0f, v = 50.0f;  // moving fast towards the target
        for (int i = 0; i < 200; ++i) {
            x = Mathf::SmoothDamp(x, 1.0f, v, 0.2f, Mathf::Infinity, dt);
            ASSERT_LE(x, 1.0f) << "dt " << dt << " step " << i;
        }
        // Even the smallest step covers 3.2 seconds in total, sixteen smooth times, so x must have
        // settled.
        EXPECT_NEAR(x, 1.0f, 1e-4f);
    }
}

TEST(MathfSmoothDamp, MaxSpeedCapsTheApproach) {
    float x = 0.0f, v = 0.0f;
    const float dt = 0.02f;
    for (int i = 0; i < 50; ++i) {
        float before = x;
        x = Mathf::SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, dt);
        // The slack of 0.1% absorbs float rounding in the difference.
        EXPECT_LE((x - before) / dt, 5.0f * 1.001f) << i;
    }
    // Fifty steps make one second, so at most 5 units; passing 4 shows the cap limits the motion
    // without stalling it.
    EXPECT_GT(x, 4.0f);
}

TEST(MathfSmoothDamp, ZeroStepChangesNothing) {
    float v = 2.0f;
    // With no time elapsed, both position and stored velocity must survive, at the target and away
    // from it.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, v, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.0f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, v, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayAcrossZero) {
    float angle = 350.0f, v = 0.0f;
    for (int i = 0; i < 300; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, v, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(angle, 370.0f, 0.01f);  // unwrapped: it went up through 360, not down through 180
}

TEST(MathfPerlin, StaysInRangeIsSmoothAndRepeatable) {
    // The bounds start reversed so that samples within 0 to 1 pull them inwards to the real
    // extremes.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // Fractional steps spread the samples over different spots inside the noise cells, and
            // x runs from negative to positive.
            float n = Mathf::PerlinNoise(static_cast<float>(i) * 0.137f - 13.0f,
                                         static_cast<float>(j) * 0.071f + 1000.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.25f);  // it really varies
    EXPECT_GT(hi, 0.75f);
    EXPECT_EQ(Mathf::PerlinNoise(3.3f, 4.4f), Mathf::PerlinNoise(3.3f, 4.4f));
    EXPECT_NEAR(Mathf::PerlinNoise(3.3f, 4.4f), Mathf::PerlinNoise(3.3001f, 4.4f), 1e-3f);
    // Gradient noise is zero at whole-number lattice points, which maps to the middle of the
    // range. NaN gives that same middle value.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(5.0f, -7.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1.0f), 0.5f);
}

TEST(Mathf, MixedArgumentTypesUseTheFloatForms) {
    float speed = 1.5f;
    EXPECT_EQ(Mathf::Clamp(speed, 0, 1), 1.0f);
    EXPECT_EQ(Mathf::Min(speed, 1), 1.0f);
    // Choosing the int form would truncate both arguments to 0, so this result proves the float
    // form was used.
    EXPECT_EQ(Mathf::Max(0.25, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::Abs(-2.5), 2.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);  // all ints stay int
    // The type is checked at compile time because a float 1 would also compare equal to an int 1.
    static_assert(std::is_same_v<decltype(Mathf::Min(1, 2)), int>);
}

TEST(Mathf, MinAndMaxOfAListGiveZeroWhenEmpty) {
    EXPECT_EQ(Mathf::Min({3.f, -1.5f, 2.f}), -1.5f);
    EXPECT_EQ(Mathf::Max({3.f, -1.5f, 7.f}), 7.f);
    EXPECT_EQ(Mathf::Min({4, 9, -2}), -2);
    EXPECT_EQ(Mathf::Max({-4, -9, -2}), -2);
    // The list type is spelled out because a bare {} does not say which element type is meant.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
    static_assert(Mathf::Max({1, 5, 3}) == 5);
}

TEST(Mathf, PowersOfTwo) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
    // 5 is one away from 4 but three away from 8; 7 is nearer to 8.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // Zero needs its own handling, since the usual n & (n - 1) test would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

}  // namespace
}  // namespace vl
