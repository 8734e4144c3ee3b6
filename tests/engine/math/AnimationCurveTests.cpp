/*
 * Pins down how keyframe curves evaluate between keys and outside their key range, and how the key
 * list behaves when edited. The tests build curves from raw keys or from the Linear, EaseInOut and
 * Constant builders, then sample Evaluate or inspect the stored keys. Expected values come from
 * simple ramps and cubics worked out independently. In the key-editing test the order of calls
 * matters, because every index refers to the list left by the call before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AnimationCurve.h"

namespace vl {
namespace {

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve one({Keyframe(2, 7)});
    EXPECT_EQ(one.Evaluate(-100), 7.0f);
    EXPECT_EQ(one.Evaluate(100), 7.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1u);  // equal times: one key
}

TEST(AnimationCurve, LinearEaseAndConstantShapes) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(lin.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(lin.Evaluate(1.5f), 7.5f, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);                    // 3t^2 - 2t^3
    EXPECT_NEAR(ease.Evaluate(0.01f) - ease.Evaluate(0), 0.0003f, 1e-4f);  // flat start
    AnimationCurve flat = AnimationCurve::Constant(0, 5, 4);
    EXPECT_EQ(flat.Evaluate(2.5f), 4.0f);
}

TEST(AnimationCurve, HermiteSegmentMatchesItsCubic) {
    // p0 = 1, m0 = 2 (per second), p1 = 3, m1 = -1 over [1, 3].
    AnimationCurve c({Keyframe(1, 1, 0, 2), Keyframe(3, 3, -1, 0)});
    for (float t : {1.0f, 1.3f, 2.0f, 2.7f, 3.0f}) {
        // s is the position within the two-second segment, and tangents are scaled by dt because
        // they are slopes per second. At t = 2, s = 0.5 and the four terms are 0.5 + 0.5 + 1.5 +
        // 0.25 = 2.75.
        float s = (t - 1) / 2, dt = 2;
        float h = (2 * s * s * s - 3 * s * s + 1) * 1 + (s * s * s - 2 * s * s + s) * 2 * dt +
                  (-2 * s * s * s + 3 * s * s) * 3 + (s * s * s - s * s) * -1 * dt;
        EXPECT_NEAR(c.Evaluate(t), h, 1e-5f) << t;
    }
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    // An infinite out tangent holds the left value up to the next key, which takes over exactly at
    // its own time.
    AnimationCurve c({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5)});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

struct WrapCase {
    WrapMode mode;
    float time, value;
};

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    // A ramp from 0 at t=1 to 10 at t=3.
    const WrapCase post[] = {
        {WrapMode::Clamp, 5, 10},         {WrapMode::Once, 5, 10},    {WrapMode::ClampForever, 5, 10},
        {WrapMode::Loop, 3.5f, 2.5f},     {WrapMode::Loop, 5, 0},     {WrapMode::Loop, 6, 5},
        {WrapMode::PingPong, 3.5f, 7.5f}, {WrapMode::PingPong, 5, 0}, {WrapMode::PingPong, 6, 5},
    };
    // The ramp is 2 long. Time 3.5 lies 2.5 past the start, so Loop lands 0.5 in (2.5) and
    // PingPong, on its way back, 1.5 in (7.5).
    for (const WrapCase& c : post) {
        AnimationCurve ramp = AnimationCurve::Linear(1, 0, 3, 10);
        ramp.postWrapMode = c.mode;
        EXPECT_NEAR(ramp.Evaluate(c.time), c.value, 1e-4f) << "post " << int(c.mode) << " t " << c.time;
    }
    const WrapCase pre[] = {
        {WrapMode::Clamp, -5, 0},
        {WrapMode::Loop, 0.5f, 7.5f},
        {WrapMode::PingPong, 0.5f, 2.5f},
        {WrapMode::Loop, -3, 0},
    };
    // Before the first key, time 0.5 is half a second early: Loop enters from the end at 1.5 in
    // (7.5), while PingPong mirrors to 0.5 in (2.5).
    for (const WrapCase& c : pre) {
        AnimationCurve ramp = AnimationCurve::Linear(1, 0, 3, 10);
        ramp.preWrapMode = c.mode;
        EXPECT_NEAR(ramp.Evaluate(c.time), c.value, 1e-4f) << "pre " << int(c.mode) << " t " << c.time;
    }
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10), Keyframe(1, 99)});
    ASSERT_EQ(c.length(), 3u);
    EXPECT_EQ(c[1].value, 10.0f);  // the first of keys sharing a time wins
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    EXPECT_EQ(c.AddKey(Keyframe(1, 7)), -1);  // a key already has that time
    EXPECT_EQ(c.AddKey(Keyframe(NAN, 7)), -1);
    EXPECT_EQ(c[1].time, 0.5f);
    EXPECT_NEAR(c[1].inTangent, 10.0f, 1e-5f);  // smoothed: slope from (0,0) to (1,10)
    // Moving a key re-sorts it and returns its new index: times 0, 1, 2, 5 put it at 3.
    EXPECT_EQ(c.MoveKey(1, Keyframe(5, 50)), 3);
    EXPECT_EQ(c.keys().back().value, 50.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 1)), 0);  // collides with the key at 2: unchanged
    EXPECT_EQ(c[0].value, 0.0f);
    c.RemoveKey(0);
    // An index out of range is ignored.
    c.RemoveKey(42);
    EXPECT_EQ(c.firstTime(), 1.0f);
    EXPECT_EQ(c.lastTime(), 5.0f);
}

TEST(AnimationCurve, FindsTheFirstKeyOutOfOrderForLoaders) {
    // The result is the index of the first key not later than its predecessor, or -1 when times
    // strictly increase. Equal times and NaN count as out of order.
    EXPECT_EQ(AnimationCurve::FindUnorderedKey({Keyframe(0, 0), Keyframe(1, 0), Keyframe(2, 0)}), -1);
    EXPECT_EQ(AnimationCurve::FindUnorderedKey({}), -1);
    EXPECT_EQ(AnimationCurve::FindUnorderedKey({Keyframe(0, 0), Keyframe(2, 0), Keyframe(1, 0)}), 2);
    EXPECT_EQ(AnimationCurve::FindUnorderedKey({Keyframe(0, 0), Keyframe(0, 1)}), 1);
    EXPECT_EQ(AnimationCurve::FindUnorderedKey({Keyframe(NAN, 0)}), 0);
}

}  // namespace
}  // namespace vl
