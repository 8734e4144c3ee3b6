// Tweens and sequences stepped through the engine's frame loop at 60 frames a second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// The frame step for both helpers below, so 30 frames are half a second. It also serves as the
// tolerance where callback times are checked, since callbacks run on frame boundaries.
constexpr float kDt = 1.f / 60.f;

// Engine state and the time scale are global, so they are reset on both sides of a test. Tweens
// made here refer to local variables of the test body, so no frame may run once the body has
// returned.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Time::set_timeScale(1.f);
    }
    void TearDown() override {
        Time::set_timeScale(1.f);
        Engine::Reset();
    }
    static void Frames(int n) { Engine::RunFrames(n, kDt); }
    static void Seconds(float s) { Engine::RunSeconds(s, kDt); }
    // Captures the variable by reference, so the tween sees its value when it reads it, not when
    // the tween is made. The variable must outlive the frames that use it.
    static std::function<float()> Get(const float& v) {
        return [&v] { return v; };
    }
    static std::function<void(float)> Set(float& v) {
        return [&v](float x) { v = x; };
    }
};

// ------------------------------------------------------------------ eases
struct EaseCase {
    Ease ease;
    // For the power eases this follows from the exponent: InQuad gives 0.5 squared, 0.25, and
    // OutQuad gives 1 - 0.25.
    float atHalf;
    float atEnd;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; otherwise a failure would show the raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << EaseName(c.ease) << ": " << c.atHalf << " halfway, " << c.atEnd << " at the end";
}
class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// Also sends the ease through its name and back, so an ease whose name can't be looked up fails
// here.
TEST_P(EaseValues, StartHalfwayAndEnd) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, 0.f), 0.f, 1e-6f) << EaseName(c.ease);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f) << EaseName(c.ease);
    EXPECT_NEAR(EaseValue(c.ease, 1.f), c.atEnd, 1e-6f) << EaseName(c.ease);
    Ease back;
    // An assertion rather than an expectation, because back has no value if the lookup fails.
    ASSERT_TRUE(EaseFromName(EaseName(c.ease), back));
    EXPECT_EQ(back, c.ease);
}

// Outside Elastic and Flash, the halfway values of an In and Out pair add up to 1, as 0.125 and
// 0.875 do for Cubic. The two Elastic values add up to about 0.925. InOut eases other than the
// flash one cross 0.5 in the middle.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, 1}, EaseCase{Ease::InSine, 0.2928932f, 1},
                      EaseCase{Ease::OutSine, 0.7071068f, 1}, EaseCase{Ease::InOutSine, 0.5f, 1},
                      EaseCase{Ease::InQuad, 0.25f, 1}, EaseCase{Ease::OutQuad, 0.75f, 1},
                      EaseCase{Ease::InOutQuad, 0.5f, 1}, EaseCase{Ease::InCubic, 0.125f, 1},
                      EaseCase{Ease::OutCubic, 0.875f, 1}, EaseCase{Ease::InOutCubic, 0.5f, 1},
                      EaseCase{Ease::InQuart, 0.0625f, 1}, EaseCase{Ease::OutQuart, 0.9375f, 1},
                      EaseCase{Ease::InOutQuart, 0.5f, 1}, EaseCase{Ease::InQuint, 0.03125f, 1},
                      EaseCase{Ease::OutQuint, 0.96875f, 1}, EaseCase{Ease::InOutQuint, 0.5f, 1},
                      EaseCase{Ease::InExpo, 0.03125f, 1}, EaseCase{Ease::OutExpo, 0.96875f, 1},
                      EaseCase{Ease::InOutExpo, 0.5f, 1}, EaseCase{Ease::InCirc, 0.1339746f, 1},
                      EaseCase{Ease::OutCirc, 0.8660254f, 1}, EaseCase{Ease::InOutCirc, 0.5f, 1},
                      EaseCase{Ease::InElastic, -0.0528837f, 1}, EaseCase{Ease::OutElastic, 0.9783663f, 1},
                      EaseCase{Ease::InOutElastic, 0.5f, 1}, EaseCase{Ease::InBack, -0.0876975f, 1},
                      EaseCase{Ease::OutBack, 1.0876975f, 1}, EaseCase{Ease::InOutBack, 0.5f, 1},
                      EaseCase{Ease::InBounce, 0.234375f, 1}, EaseCase{Ease::OutBounce, 0.765625f, 1},
                      EaseCase{Ease::InOutBounce, 0.5f, 1},
                      // Two flashes with the default overshoot: at the end value halfway, back at the start.
                      EaseCase{Ease::Flash, 1, 0}, EaseCase{Ease::InFlash, 1, 0},
                      EaseCase{Ease::OutFlash, 1, 0}, EaseCase{Ease::InOutFlash, 1, 0}),
    vl::test::CaseNameBy([](const EaseCase& c) { return EaseName(c.ease); }));

// Without overshoot, OutBack at half is 1 - 0.5 cubed, 0.875. Three flashes run 0 to 1, 1 to 0 and
// 0 to 1, so halfway in time lies in the middle of the falling one, at 0.5.
TEST(EaseShape, BackOvershootAndFlashCountFollowTheirParameters) {
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.f), 0.875f, 1e-6f);  // no overshoot: a cubic
    EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 1.f, 3.f), 1.f);           // odd count ends at the end
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 3.f), 0.5f, 1e-6f);
}

// ------------------------------------------------------------------ a single tween
TEST_F(TweenTest, ValueTweenEasesOutQuadByDefaultAndCompletesOnce) {
    float v = 0;
    int completes = 0, kills = 0;
    std::vector<std::string> order;
    Tween t = Tweens::To(Get(v), Set(v), 10.f, 1.f)
                  .OnComplete([&] {
                      ++completes;
                      order.push_back("complete");
                  })
                  .OnKill([&] {
                      ++kills;
                      order.push_back("kill");
                  });
    // Half a second of one: OutQuad gives 0.75, so the value is 7.5 of 10.
    Frames(30);
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(v, 10.f);
    // Frames past the end show that neither callback runs a second time.
    Frames(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_THAT(order, ::testing::ElementsAre("complete", "kill"));
    EXPECT_FALSE(t.IsActive());
    t.Kill();  // a stale handle does nothing
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItHasPassed) {
    float v = 2;
    bool started = false;
    Tweens::To(Get(v), Set(v), 4.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    v = 3;  // read at the start, not at the call
    // 29 frames are about 0.483 s, just short of the delay.
    Frames(29);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(v, 3.f);
    // After 60 frames the tween has run for 0.5 s from 3 to 4, which gives 3.5. Had it taken the 2
    // from the time of the call, the value would be 3.
    Frames(31);  // 1 s in: half of the tween
    EXPECT_TRUE(started);
    EXPECT_NEAR(v, 3.5f, 1e-3f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    float at1_25, at1_5, end;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name << " loops: " << c.at1_25 << " at 1.25, " << c.at1_5 << " at 1.5, " << c.end
        << " at the end";
}
// Takes the parameter through WithParamInterface because TweenTest already derives from
// testing::Test; TestWithParam would add a second Test base.
class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, SecondLoopFollowsTheLoopType) {
    const LoopCase& c = GetParam();
    float v = 0;
    int steps = 0;
    Tweens::To(Get(v), Set(v), 10.f, 1.f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] {
        ++steps;
    });
    // A quarter into the second loop.
    Seconds(1.25f);
    EXPECT_NEAR(v, c.at1_25, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(v, c.at1_5, 1e-3f);
    // Reaches 2.5 s, past the end of both loops, so the final value and the step count are
    // settled.
    Seconds(1.f);
    EXPECT_FLOAT_EQ(v, c.end);
    EXPECT_EQ(steps, 2);
}

// Traced at 1.25 s: Restart begins again at 0 and shows 2.5, Yoyo comes back from 10 and shows
// 7.5, and Incremental continues from 10 and shows 12.5.
INSTANTIATE_TEST_SUITE_P(Types, Loops,
                         ::testing::Values(LoopCase{"Restart", LoopType::Restart, 2.5f, 5.f, 10.f},
                                           LoopCase{"Yoyo", LoopType::Yoyo, 7.5f, 5.f, 0.f},
                                           LoopCase{"Incremental", LoopType::Incremental, 12.5f, 15.f, 20.f}),
                         vl::test::CaseName{});

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnReturn) {
    float v = 0;
    // A loop count of -1 repeats without end, which is why the tween is still playing after more
    // than 11 seconds.
    Tweens::To(Get(v), Set(v), 1.f, 1.f).SetLoops(-1, LoopType::Yoyo);  // OutQuad
    // Playing the ease backwards gives 0.9375 here. Easing the return as a new OutQuad from 1 to 0
    // would give 0.5625.
    Seconds(1.25f);  // a quarter into the way back: the mirror of 0.75 forward
    EXPECT_NEAR(v, EaseValue(Ease::OutQuad, 0.75f), 1e-3f);
    Seconds(10.f);
    EXPECT_EQ(Tweens::TotalPlaying(), 1);
}

struct ScaleCase {
    const char* name;
    bool unscaled;
    bool moves;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name << " tween: " << (c.moves ? "moves" : "stands still") << " at time scale 0";
}
// The time scale is set to 0 after the tween is made, so the mode has to take effect while frames
// run.
class TimeScaleZero : public TweenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleZero, ScaledTweensFreezeWhileUnscaledOnesRun) {
    float v = 0;
    Tweens::To(Get(v), Set(v), 1.f, 1.f).SetUpdate(GetParam().unscaled);
    Time::set_timeScale(0.f);
    Seconds(0.5f);
    // The unscaled tween is at 0.75 after half a second. Two checks are used so that a frozen
    // tween must be at exactly 0, not just below the threshold.
    EXPECT_EQ(v > 0.5f, GetParam().moves);
    EXPECT_EQ(v == 0.f, !GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimeScaleZero,
                         ::testing::Values(ScaleCase{"Scaled", false, false},
                                           ScaleCase{"Unscaled", true, true}),
                         vl::test::CaseName{});

// Kill(true) takes the value to its end and runs OnComplete, while a plain Kill leaves the value
// where it was. With one shared counter, the expected count of 1 proves both.
TEST_F(TweenTest, KillWithOrWithoutCompletion) {
    float a = 0, b = 0;
    int completes = 0;
    Tween ta = Tweens::To(Get(a), Set(a), 10.f, 1.f).OnComplete([&] { ++completes; });
    Tween tb = Tweens::To(Get(b), Set(b), 10.f, 1.f).OnComplete([&] { ++completes; });
    Frames(30);
    // Taken just before the kill, so any movement in the frames after it shows up as a difference.
    const float mid = b;
    ta.Kill(true);
    tb.Kill();
    Frames(5);
    EXPECT_FLOAT_EQ(a, 10.f);
    EXPECT_FLOAT_EQ(b, mid);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenTest, RewindHoldsTheStartPausedRestartPlaysFromIt) {
    float v = 0;
    Tween t = Tweens::To(Get(v), Set(v), 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 60 frames are 0.5 s of delay and 0.5 s of linear movement, hence 5.
    Frames(60);  // past the delay and half the tween
    ASSERT_NEAR(v, 5.f, 1e-3f);
    t.Rewind();
    EXPECT_FLOAT_EQ(v, 0.f) << "the start is shown at once";
    EXPECT_FALSE(t.IsPlaying());
    Frames(60);
    EXPECT_FLOAT_EQ(v, 0.f) << "and held";
    t.Restart(false);  // without the delay
    EXPECT_TRUE(t.IsPlaying());
    // With the delay skipped, 30 frames alone reach the halfway value; with it they would still
    // show 0.
    Frames(30);
    EXPECT_NEAR(v, 5.f, 1e-3f);
    t.Restart();  // with it
    // 20 frames are about 0.33 s, inside the 0.5 s delay. The next 40 bring the total to 1 s,
    // halfway through the tween.
    Frames(20);
    EXPECT_FLOAT_EQ(v, 0.f) << "still in the delay";
    Frames(40);
    EXPECT_NEAR(v, 5.f, 1e-3f);
}

TEST_F(TweenTest, IntTweenRoundsAndDelayedCallFiresOnce) {
    int coins = 100;
    std::vector<int> seen;
    // The value is recorded on updates so that the order can be checked at the end: rounding to
    // whole numbers may repeat a number but must not step back.
    Tweens::To([&] { return coins; }, [&](int c) { coins = c; }, 140, 1.f).OnUpdate([&] {
        seen.push_back(coins);
    });
    int calls = 0;
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    // Runs well past the 0.1 s call as well as the tween, so a repeated call would be counted.
    Seconds(1.2f);
    EXPECT_EQ(coins, 140);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndEndsWhereTheValueWas) {
    float v = 1;
    // From swaps the ends: the 0 given as the target becomes the start, and the current 1 becomes
    // the end. The setter runs at once, so the start shows before any frame has passed.
    Tweens::To(Get(v), Set(v), 0.f, 0.5f).From();
    EXPECT_FLOAT_EQ(v, 0.f);  // jumps at once
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(TweenTest, CustomCurveEasesTheTween) {
    float v = 0;
    // Replaces the default ease; with OutQuad the halfway value would be 0.75 instead of 0.5.
    Tweens::To(Get(v), Set(v), 1.f, 1.f).SetEase(AnimationCurve::Linear(0, 0, 1, 1));
    Seconds(0.5f);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
}

// ------------------------------------------------------------------ transforms and targets
TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompletion) {
    auto* go = GameObject::Create("Coin");
    bool completed = false, killed = false;
    // This tween stands alone, while the sequence below holds a child on the same transform, so
    // one destruction tests both paths.
    Tween move = DOMove(go->transform(), {0, 5, 0}, 1.f).OnComplete([&] { completed = true; }).OnKill([&] {
        killed = true;
    });
    float v = 0;
    bool seqCallback = false;
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::To(Get(v), Set(v), 1.f, 0.5f))
        .Append(DOScale(go->transform(), 2.f, 0.5f))
        .AppendCallback([&] { seqCallback = true; });
    // About 0.67 s in: the plain value child has finished, the scale child is running, and the
    // callback at 1 s is still ahead.
    Frames(40);
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
    Objects::Destroy(go);
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    // One child with a destroyed target is enough to end the whole sequence, though its first
    // child never used that object.
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    // Passes the time at which the callback would have been due.
    Frames(60);
    EXPECT_FALSE(seqCallback);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToWhoeverElseMovesThem) {
    auto* go = GameObject::Create("Pad");
    go->transform()->set_localScale({1, 1, 1});
    DOScaleY(go->transform(), 0.5f, 0.2f);
    // Halfway through the 0.2 s tween, so the next write to the scale competes with a tween that
    // is still running.
    Frames(6);
    // Keeps the tweened y and changes the other two. If the tween wrote back the whole vector it
    // read at its start, x and z would return to 1.
    go->transform()->set_localScale({3, go->transform()->localScale().y, 3});
    Frames(20);
    EXPECT_EQ(go->transform()->localScale(), Vector3(3, 0.5f, 3));
}

TEST_F(TweenTest, RotationBeyond360TurnsTheWholeWayAndFastTakesTheShortWay) {
    auto* wheel = GameObject::Create("Wheel");
    auto* dial = GameObject::Create("Dial");
    // Works out to 22.5 - 1957.5 = -1935 degrees, which is 5.375 turns.
    const float target = 22.5f - (45.f * 3 + 22.5f + 5 * 360.f);  // many turns clockwise
    float turned = 0, last = 0;
    DOLocalRotate(wheel->transform(), {0, 0, target}, 4.f, RotateMode::FastBeyond360)
        .SetEase(Ease::OutQuart)
        .OnUpdate([&] {
            // The angle read back wraps at 360, so whole turns can't be seen in it. Adding up the
            // signed change of each frame recovers them, as long as a frame turns less than 180
            // degrees; at its fastest this tween turns about 32.
            const float z = wheel->transform()->localEulerAngles().z;
            turned += Mathf::DeltaAngle(last, z);
            last = z;
        });
    DOLocalRotate(dial->transform(), {0, 0, 350.f}, 1.f);
    Seconds(4.1f);
    EXPECT_NEAR(turned, target, 0.5f);
    // Compared as an angle difference, since -1935 and the equivalent 225 name the same direction.
    EXPECT_NEAR(Mathf::DeltaAngle(wheel->transform()->localEulerAngles().z, target), 0.f, 0.01f);
    EXPECT_NEAR(dial->transform()->localEulerAngles().z, 350.f, 0.01f);
}

// From 0 to 350 the short way is 10 degrees backwards, so halfway is -5, read as 355. The long way
// would show 175. The end angle alone can't tell the two apart.
TEST_F(TweenTest, DialFastRotationPassesThroughTheShortSide) {
    auto* dial = GameObject::Create("Dial");
    DOLocalRotate(dial->transform(), {0, 0, 350.f}, 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(dial->transform()->localEulerAngles().z, 355.f, 0.05f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndEndsAtTheStart) {
    auto* icon = GameObject::Create("Icon");
    icon->transform()->set_localPosition({5, 5, 0});
    float early = 0, late = 0;
    int frame = 0;
    DOShakePosition(icon->transform(), 1.f, Vector3(10, 10, 0), 20, 90.f, true).OnUpdate([&] {
        const Vector3 off = icon->transform()->localPosition() - Vector3(5, 5, 0);
        // Each of x and y may reach 10, so the longest offset is the diagonal, about 14.14.
        EXPECT_LE(off.magnitude(), 10.f * std::sqrt(2.f) + 1e-3f);
        EXPECT_FLOAT_EQ(off.z, 0.f);
        // The first 30 updates feed one peak and later ones the other, which compares the first
        // half second with the rest.
        float& peak = frame++ < 30 ? early : late;
        peak = std::max(peak, off.magnitude());
    });
    Seconds(1.1f);
    // Without this lower bound, a shake that never moved would pass the limit check above.
    EXPECT_GT(early, 3.f);
    EXPECT_LT(late, early);
    EXPECT_EQ(icon->transform()->localPosition(), Vector3(5, 5, 0));
}

TEST_F(TweenTest, PunchReachesThePunchAndSpringsBack) {
    auto* button = GameObject::Create("Button");
    // The extremes start so that any real movement replaces them: lowest begins at the resting
    // scale, so it drops only if the scale swings below it.
    float peak = 0, lowest = 1;
    DOPunchScale(button->transform(), {0.2f, 0.2f, 0.2f}, 1.f, 5, 1.f).OnUpdate([&] {
        peak = std::max(peak, button->transform()->localScale().x);
        lowest = std::min(lowest, button->transform()->localScale().x);
    });
    Seconds(1.1f);
    // The punch is added to the starting scale of 1, so the peak is 1 + 0.2.
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_LT(lowest, 1.f);  // swung past the start
    EXPECT_EQ(button->transform()->localScale(), Vector3::one);
}

TEST_F(TweenTest, KillByTargetAndById) {
    auto* go = GameObject::Create("Hint");
    DOMoveX(go->transform(), 3.f, 1.f);
    DOScale(go->transform(), 2.f, 1.f);
    float v = 0;
    Tweens::To(Get(v), Set(v), 1.f, 1.f).SetId(7);
    // Returns how many tweens were killed. The value tween has no such target, so it isn't counted
    // and is left for the kill by id.
    EXPECT_EQ(DOKill(go->transform()), 2);
    // The second argument asks for completion, which is why v is at its end without a frame having
    // run.
    EXPECT_EQ(Tweens::KillById(7, true), 1);
    EXPECT_FLOAT_EQ(v, 1.f);
    Frames(1);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// ------------------------------------------------------------------ sequences
TEST_F(TweenTest, SequenceTimingWithAppendJoinInsertAndCallbacks) {
    std::vector<std::pair<std::string, float>> log;
    // Stores the engine time with the name, so both the order and the moment of each event can be
    // compared.
    auto note = [&](std::string what) { log.emplace_back(std::move(what), Time::time()); };
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::Sequence();
    // Traced: a runs from 0 to 1, b joins it from 0 to 0.5, c follows from 1 to 2, and d is placed
    // at 0.25 and ends at 0.75. The callback sits at 2 and the interval moves the end to 2.5. Join
    // and Insert don't lengthen this sequence because their tweens end before it does.
    s.Append(Tweens::To(Get(a), Set(a), 1.f, 1.f).OnStart([&] { note("a"); }))
        .Join(Tweens::To(Get(b), Set(b), 1.f, 0.5f).OnStart([&] { note("b"); }).OnComplete([&] {
            note("b done");
        }))
        .Append(Tweens::To(Get(c), Set(c), 1.f, 1.f).OnStart([&] { note("c"); }))
        .Insert(0.25f, Tweens::To(Get(d), Set(d), 1.f, 0.5f).OnStart([&] { note("d"); }))
        .AppendCallback([&] { note("callback"); })
        .AppendInterval(0.5f)
        .OnComplete([&] { note("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Seconds(3.f);
    // Stops the test on a wrong count, as the loop below indexes the log by the expected entries.
    ASSERT_EQ(log.size(), 7u);
    const std::vector<std::pair<std::string, float>> expected = {
        {"a", 0.f}, {"b", 0.f},        {"d", 0.25f},  {"b done", 0.5f},
        {"c", 1.f}, {"callback", 2.f}, {"done", 2.5f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        // An event is seen on the frame that passes it, so it may be up to one step late.
        EXPECT_NEAR(log[i].second, expected[i].second, kDt + 1e-4f) << log[i].first;
    }
    EXPECT_FLOAT_EQ(a + b + c + d, 4.f);
}

TEST_F(TweenTest, AppendedTweenStartsFromWhereThePreviousLeftIt) {
    auto* go = GameObject::Create("Pad");
    Sequence s = Tweens::Sequence();
    s.Append(DOMoveX(go->transform(), 5.f, 1.f).SetEase(Ease::Linear))
        .Append(DOMoveX(go->transform(), 0.f, 1.f).SetEase(Ease::Linear));
    Seconds(1.5f);
    EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-2f);
}

TEST_F(TweenTest, PrependAndDelaysShiftTheTimeline) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence();
    // The prepended tween takes 0.75 s with its delay and pushes the first one back by that much;
    // the interval then shifts both by 0.25. So b moves from 0.5 to 1 and a from 1 to 1.5.
    s.Append(Tweens::To(Get(a), Set(a), 1.f, 0.5f).SetEase(Ease::Linear))
        .Prepend(Tweens::To(Get(b), Set(b), 1.f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear))
        .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Seconds(0.75f);  // the prepended tween is halfway, the first one not begun
    EXPECT_NEAR(b, 0.5f, 1e-2f);
    EXPECT_FLOAT_EQ(a, 0.f);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(a, 1.f);
}

TEST_F(TweenTest, YoyoSequenceReturnsEveryChildToItsStart) {
    auto* go = GameObject::Create("Warning");
    float v = 0;
    int callbacks = 0;
    Sequence s = Tweens::Sequence();
    s.Append(DOLocalRotate(go->transform(), {0, 0, 15.f}, 0.1f))
        .Append(Tweens::To(Get(v), Set(v), 4.f, 0.1f))
        .AppendCallback([&] { ++callbacks; });
    // A pass lasts 0.2 s. With an even number of yoyo passes, the last one runs backwards and
    // leaves the children at their starts.
    s.SetLoops(4, LoopType::Yoyo);
    Frames(9);  // 0.15 s: the first pass, the value moving
    EXPECT_GT(v, 0.f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 15.f, 1e-3f);
    Seconds(1.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(v, 0.f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, go->transform()->localEulerAngles().z), 0.f, 1e-3f);
    // Passes 1 and 3 go forward, so two of the four run the callback.
    EXPECT_EQ(callbacks, 2);  // forward passes only
}

TEST_F(TweenTest, RestartLoopsRewindTheChildren) {
    float v = 0;
    std::vector<float> atLoopStart;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(Get(v), Set(v), 1.f, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.5f);
    s.SetLoops(3).OnStepComplete([&] { atLoopStart.push_back(v); });
    // A pass is 1 s long with its interval, so this is 0.25 s into a 0.5 s child: 0.5. Without the
    // rewind the value would have stayed at 1.
    Seconds(1.25f);  // second loop, a quarter in
    EXPECT_NEAR(v, 0.5f, 2e-2f);
    Seconds(2.f);
    EXPECT_EQ(atLoopStart.size(), 3u);
    // No rewind follows the last loop, so the end value stays.
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(TweenTest, TweenMadeInACallbackTakesOverTheNextFrame) {
    auto* pad = GameObject::Create("Pad");
    Transform* t = pad->transform();
    float lowest = 1;
    // The pointer is captured by value, since the callback runs later. The new tween is made while
    // the old one is finishing and drives the same axis, so the finished one must not write over
    // it.
    DOScaleY(t, 0.5f, 0.2f).OnComplete([t, &lowest] {
        lowest = t->localScale().y;
        DOScaleY(t, 1.f, 0.2f).SetEase(Ease::OutBounce);
    });
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(lowest, 0.5f);
    // About 0.1 s into the second tween, which therefore began from the 0.5 the first one left.
    EXPECT_GT(t->localScale().y, 0.5f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t->localScale().y, 1.f);
}

TEST_F(TweenTest, RestartedSequencePlaysItsCallbacksAgain) {
    int starts = 0;
    float v = 0;
    Sequence s = Tweens::Sequence();
    // Auto-kill is turned off because a finished sequence would otherwise be released and the
    // handle could not restart it.
    s.AppendCallback([&] { ++starts; }).Append(Tweens::To(Get(v), Set(v), 1.f, 0.5f)).SetAutoKill(false);
    Seconds(0.6f);
    EXPECT_TRUE(s.IsComplete());
    s.Restart();
    // Checked before any frame runs: Restart itself puts the children back to their starts.
    EXPECT_FLOAT_EQ(v, 0.f);
    Seconds(0.6f);
    EXPECT_EQ(starts, 2);
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(TweenTest, DestroyedTargetInANestedSequenceKillsTheOuterOne) {
    auto* go = GameObject::Create("Lid");
    bool completed = false;
    Sequence inner = Tweens::Sequence();
    inner.Append(DOMoveY(go->transform(), 1.f, 0.5f));
    Sequence outer = Tweens::Sequence();
    outer.AppendInterval(0.1f).Append(inner).OnComplete([&] { completed = true; });
    // 0.2 s in: the outer interval is over and the inner tween is moving, so the target is lost
    // while both levels are active.
    Frames(12);
    Objects::Destroy(go);
    Frames(2);
    EXPECT_FALSE(outer.IsActive());
    // Runs past 0.6 s, where the outer sequence would have completed.
    Seconds(1.f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TweensInsideASequenceAreNotControlledAlone) {
    float v = 0;
    Tween inner = Tweens::To(Get(v), Set(v), 1.f, 1.f);
    Sequence s = Tweens::Sequence();
    s.Append(inner);
    LogCapture log;
    // The sequence owns the timing of its children, so this call is refused with a warning and the
    // tween stays active.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inside a sequence"));
    // Refused as well: the duration stays 1, where a second entry would have made it 2.
    s.Append(inner);  // already in one
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already in a sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    // The child isn't counted separately; the sequence stands for it.
    EXPECT_EQ(Tweens::TotalActive(), 1);
    // Killing the owner is what ends the child.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, PoolReusesTweensOnceWarm) {
    float v = 0;
    // Creates all 50 before a frame runs, so they are alive together and the pool must hold that
    // many.
    for (int i = 0; i < 50; ++i) Tweens::To(Get(v), Set(v), 1.f, 0.1f);
    Seconds(0.2f);
    // Read after they have ended. The later rounds need no more than 50 at a time, so a larger
    // count would mean tweens are not being reused.
    const int pooled = Tweens::PooledCount();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) Tweens::To(Get(v), Set(v), 1.f, 0.1f);
        Seconds(0.2f);
    }
    EXPECT_EQ(Tweens::PooledCount(), pooled);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, ReusedTweenStartsFromTheDefaults) {
    auto* go = GameObject::Create("Gem");
    float v = 0;
    // Gives the tween settings that differ from the defaults and kills it before it has run, so
    // anything not reset would show in the next tween to reuse it.
    Tweens::To(Get(v), Set(v), 3.f, 0.1f)
        .SetEase(Ease::InBounce)
        .SetLoops(3, LoopType::Incremental)
        .SetDelay(0.2f)
        .SetRelative()
        .SetSnapping(true)
        .SetTimeScale(4.f)
        .SetUpdate(true)
        .SetId(9)
        .SetTarget(go)
        .OnUpdate([&] { v = -1; })
        .Kill();
    Frames(1);  // back in the pool, on top of the free list
    const int pooled = Tweens::PooledCount();
    float w = 0;
    Tween t = Tweens::To(Get(w), Set(w), 10.f, 1.f);
    EXPECT_EQ(Tweens::PooledCount(), pooled);
    Time::set_timeScale(0.5f);
    // 60 frames at half speed are 0.5 s for a scaled tween, and OutQuad gives 7.5. A leftover
    // unscaled mode would have finished at 10, and a leftover delay or time scale would also give
    // a different value.
    Frames(60);  // 0.5 s of scaled time: OutQuad, no delay, own speed 1, not snapped
    EXPECT_NEAR(w, 7.5f, 1e-3f);
    // The old OnUpdate would have set this to -1.
    EXPECT_FLOAT_EQ(v, 0.f);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::KillById(9), 0);
    // Completes the 1 s of scaled time, with one frame to spare for rounding.
    Frames(61);
    EXPECT_FALSE(t.IsActive()) << "one loop, then auto-killed";
    EXPECT_FLOAT_EQ(w, 10.f);
}

TEST_F(TweenTest, ExceptionInACallbackIsLoggedAndTheTweenGoesOn) {
    float v = 0;
    LogCapture log;
    // The throw happens as the tween starts, so reaching the end value shows that the failure
    // didn't stop it.
    Tweens::To(Get(v), Set(v), 1.f, 0.2f).OnStart([] { throw std::runtime_error("boom"); });
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(v, 1.f);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndTheOtherTweensStillRun) {
    LogCapture log;
    float v = 0, w = 0;
    bool completed = false;
    Tweens::To(
        Get(v), [](float) { throw std::runtime_error("setter broke"); }, 1.f, 0.2f)
        .OnComplete([&] { completed = true; });
    // Made after the failing one, so it checks that the throw doesn't end the frame's pass over
    // the tweens.
    Tweens::To(Get(w), Set(w), 1.f, 0.2f);
    Seconds(0.3f);
    EXPECT_TRUE(log.Contains("setter broke"));
    // Completion follows time, not the setter, so the failing tween still ends and is released.
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(w, 1.f);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// A callback that moves its own tween elsewhere has played that move; the step it interrupted stops.
TEST_F(TweenTest, RestartFromOnStepCompleteStartsTheLoopsAgain) {
    float v = 0;
    int steps = 0;
    // Declared first so that the callback can capture the handle by reference; it is assigned
    // before any frame runs.
    Tween t;
    t = Tweens::To(Get(v), Set(v), 10.f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] {
        // Restarting on the first step alone keeps the tween from looping forever.
        if (++steps == 1) t.Restart();
    });
    // The first loop ends at 0.5 s, and the remaining 0.05 s or so leaves the value near 1.
    Seconds(0.55f);  // past the end of the first loop, once
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 0);
    EXPECT_LT(v, 2.f);  // back near the start
    Seconds(1.6f);
    // One step before the restart and three full loops after it.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, 10.f);
}

TEST_F(TweenTest, CompleteFromOnUpdateCompletesOnce) {
    float v = 0;
    int completes = 0;
    Tween t;
    // Keeps the finished tween, so that IsComplete can be asked through the handle.
    t = Tweens::To(Get(v), Set(v), 10.f, 1.f).SetAutoKill(false).OnComplete([&] { ++completes; });
    // The value passes 5 at about 0.29 s. Completing then sets it to 10 and runs this callback
    // again, where the condition still holds, so the nested call must do nothing or OnComplete
    // would run twice.
    t.OnUpdate([&] {
        if (v > 5.f) t.Complete();  // again from the update that completion runs: nothing more
    });
    Seconds(1.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(v, 10.f);
}

}  // namespace
