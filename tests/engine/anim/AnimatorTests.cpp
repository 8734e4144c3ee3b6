// The Animator's state machine, parameters, root motion, target matching and IK, stepped through the
// engine's frame loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Avatar.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "tests/engine/anim/AnimatorTestSupport.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace animtest;

namespace {

// ------------------------------------------------------------------ state machine
TEST_F(AnimatorTest, ExitTimeTransitionLeavesAtTheExitTimeAndArrivesAfterItsDuration) {
    AnimatorControllerBuilder b;
    auto& layer = b.AddLayer("Base Layer");
    // Leaves for Run at 1.0 of the clip with a fade of 0.25 s. Air.Land is added first, which
    // makes it the state the layer starts in.
    layer.AddState("Air.Land").Clip(MakeClip("Land", 1.f)).Then("Run", 1.f, 0.25f);
    layer.AddState("Run").Clip(MakeClip("Run", 0.8f, true));
    Use(b);

    // Half a second in, the state answers to its path, to the last part of the path and to the
    // path with the layer's name in front.
    Frames(30);
    EXPECT_TRUE(Current().IsName("Air.Land"));
    EXPECT_TRUE(Current().IsName("Land"));
    EXPECT_TRUE(Current().IsName("Base Layer.Air.Land"));
    EXPECT_FALSE(animator->IsInTransition(0));

    // 61 frames are 1.017 s, one frame past the exit time. The fade has begun, and Run is still
    // the next state, not the current one.
    Frames(31);  // past 1.0 of the one-second clip
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FALSE(animator->GetAnimatorTransitionInfo(0).fromScript);

    // Ten frames are 0.167 s of the 0.25 s fade and sixteen are 0.267 s, so the fade ends between
    // the two checks.
    Frames(10);
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(6);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Run"));
    EXPECT_TRUE(Current().loop);
}

// An exit time is a point to be crossed, not a time after which the way is open: on a loop it lies
// at 0.5, 1.5, 2.5 and so on. A condition that turns true at 0.7 therefore waits for 1.5.
TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopComesRoundEveryLoopWhileTheConditionWaits) {
    AnimatorControllerBuilder b;
    b.Bool("Go");
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Idle")
        .Clip(MakeClip("Idle", 1.f, true))
        .AddTransition("Wave")
        .ExitTime(0.5f)
        .Duration(0.f)
        .When("Go");
    layer.AddState("Wave").Clip(MakeClip("Wave", 1.f));
    Use(b);

    Frames(42);  // 0.7 of the first loop: the first exit point has passed
    animator->SetBool("Go", true);
    Frames(40);  // 1.37
    EXPECT_TRUE(Current().IsName("Idle"));
    // 92 frames are 1.53 loops. The duration is 0, so there is no fade to wait for and Wave is the
    // current state at once.
    Frames(10);  // past 1.5
    EXPECT_TRUE(Current().IsName("Wave"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    AnimatorControllerBuilder b;
    b.Trigger("Dance");
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Idle").Clip(MakeClip("Idle", 1.f, true));
    layer.AddState("Dance").Clip(MakeClip("Dance", 1.f, true));
    // Taken from whatever state the layer is in, so Idle needs no transition of its own.
    layer.AddAnyStateTransition("Dance").Duration(0.1f).When("Dance");
    Use(b);

    Frames(3);
    animator->SetTrigger("Dance");
    // A trigger reads as true from the call until a transition uses it up, which happens in the
    // next frame.
    EXPECT_TRUE(animator->GetBool("Dance"));
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).anyState);
    EXPECT_FALSE(animator->GetBool("Dance"));
    // Ten frames are 0.167 s, past the 0.1 s fade, so Dance has become the current state.
    Frames(10);
    EXPECT_TRUE(Current().IsName("Dance"));
    Frames(10);  // an any-state transition does not re-enter its own destination
    EXPECT_FALSE(animator->IsInTransition(0));
}

// Three states whose clips hold the parameter Blend at 0, 1 and 0. Reading Blend therefore gives
// the weight of Climb.B directly, which is how the tests see how far a fade has come.
class CrossFadeTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        AnimatorControllerBuilder b;
        b.Float("Blend");
        auto& layer = b.AddLayer("Base Layer");
        layer.AddState("A").Clip(CurveClip("A", "Blend", 0.f));
        layer.AddState("Climb.B").Clip(CurveClip("B", "Blend", 1.f));
        layer.AddState("C").Clip(CurveClip("C", "Blend", 0.f));
        Use(b);
        // Puts A a little way into its clip, so a test starts from a running state and not from
        // time 0.
        Frames(5);
    }
};

TEST_F(CrossFadeTest, FixedTimeCrossFadeIsInTransitionFromTheCallAndBlendsAtTheNextFrame) {
    animator->CrossFadeInFixedTime("Climb.B", 0.2f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("A"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.2f);
    // The call sets up the transition but evaluates nothing, so the parameter still has the value
    // of the last frame.
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.f);

    Frames(1);
    // One frame of a 0.2 s fade is (1/60) / 0.2, a weight of 0.083 for B, whose curve is 1 against
    // A's 0.
    EXPECT_NEAR(animator->GetFloat("Blend"), kDt / 0.2f, 1e-4f);
    // Asking again for the state the fade already heads to changes nothing.
    const float progress = animator->GetAnimatorTransitionInfo(0).normalizedTime;
    // Asked for by its short name this time, yet it is the same state as Climb.B. A restart would
    // set the progress back to 0.
    animator->CrossFadeInFixedTime("B", 0.2f);
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).normalizedTime, progress);

    // Thirteen frames since the call are 0.217 s, so the 0.2 s fade is over.
    Frames(12);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Climb.B"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.f);
}

TEST_F(CrossFadeTest, CrossFadeToTheCurrentStateFadesIntoAFreshPassOfIt) {
    // With the five frames of SetUp the old pass of A is at 25/60, or 0.42. The pass being faded
    // to starts at 0, so the same state is seen at two times at once.
    Frames(20);
    animator->CrossFadeInFixedTime("A", 0.1f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_GT(Current().normalizedTime, 0.3f);
}

TEST_F(CrossFadeTest, NormalisedDurationIsAFractionOfTheSourceLength) {
    animator->CrossFade("B", 0.5f);  // half of A's one-second clip
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.5f);
}

TEST_F(CrossFadeTest, InterruptingAFadeContinuesFromTheStateThatShowsMore) {
    animator->CrossFadeInFixedTime("B", 0.2f);
    Frames(9);  // 75 % of the way to B
    // B shows at 0.75 and A at 0.25 when the new fade is asked for, so B becomes its source and A
    // is dropped.
    animator->CrossFadeInFixedTime("C", 0.2f);
    EXPECT_TRUE(Current().IsName("B"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("C"));
}

TEST_F(CrossFadeTest, UnknownStateDoesNothingAndIsLoggedOncePerName) {
    LogCapture log;
    animator->CrossFadeInFixedTime("Climb.Nope", 0.1f);
    // The second call uses another method with the same unknown name, and the log still has one
    // line for it: the record is by name, not by method.
    animator->CrossFade("Climb.Nope", 0.1f);
    animator->Play("Other");
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("A"));
    EXPECT_EQ(log.Count("Climb.Nope"), 1);
    EXPECT_EQ(log.Count("\"Other\""), 1);
}

TEST_F(AnimatorTest, StatesAreFoundByPathShortNameAndFullPath) {
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Air.Jump").Clip(MakeClip("Jump", 1.f));
    Use(b);
    for (const char* name : {"Air.Jump", "Jump", "Base Layer.Air.Jump"})
        EXPECT_TRUE(animator->HasState(0, name)) << name;
    // A folder alone is not a state, case counts, and a longer path does not match a shorter one.
    for (const char* name : {"Air", "jump", "Air.Jump.x"}) EXPECT_FALSE(animator->HasState(0, name)) << name;
    // The controller has one layer, so index 1 is out of range and the answer is false.
    EXPECT_FALSE(animator->HasState(1, "Jump"));
}

TEST_F(AnimatorTest, NonLoopingStateTimeGrowsPastOneWhileThePoseHolds) {
    AnimatorControllerBuilder b;
    b.Float("Lift");
    auto clip = MakeClip("Vault", 1.f);
    clip->SetLinearRootMotion({0, 0, 2});
    clip->SetCurve("Lift", AnimationCurve::Linear(0, 0, 1, 1));
    b.AddLayer("Base Layer").AddState("Vault").Clip(clip);
    Use(b);
    animator->applyRootMotion = true;

    // The clip lasts 1 s, so the state's time reads 2.5 while curve and root motion stop at the
    // clip's end: Lift stays at 1 and z at 2, not at 5. Past the end a frame moves the body by
    // exactly nothing.
    Seconds(2.5f);
    EXPECT_NEAR(Current().normalizedTime, 2.5f, 0.02f);
    EXPECT_FALSE(Current().loop);
    EXPECT_FLOAT_EQ(animator->GetFloat("Lift"), 1.f);
    EXPECT_NEAR(go->transform()->position().z, 2.f, 1e-3f);
    EXPECT_EQ(animator->deltaPosition(), Vector3::zero);
}

TEST_F(AnimatorTest, StateSpeedAndItsParameterScaleTime) {
    AnimatorControllerBuilder b;
    b.Float("Rate", 2.f);
    // The state runs at 0.5 times the value of Rate, which starts at 2, so the clip plays at its
    // normal pace.
    b.AddLayer("Base Layer").AddState("Run").Clip(MakeClip("Run", 2.f, true)).Speed(0.5f, "Rate");
    Use(b);
    Seconds(1.f);
    EXPECT_NEAR(Current().normalizedTime, 0.5f, 0.01f);  // 2 s clip at 0.5 * 2
    // The length takes in the state's own speed, 2 s / 0.5, but not the parameter, which is
    // reported apart as the multiplier.
    EXPECT_FLOAT_EQ(Current().length, 4.f);
    EXPECT_FLOAT_EQ(Current().speedMultiplier, 2.f);
}

// ------------------------------------------------------------------ parameters and curves
TEST_F(AnimatorTest, DampedSetFloatFollowsSmoothDamp) {
    AnimatorControllerBuilder b;
    b.Float("Speed");
    b.AddLayer("Base Layer").AddState("Idle");
    Use(b);

    // The velocity has to carry over from step to step, here as in the animator. No frame runs in
    // the loop: the value moves by the kDt passed with the call.
    float expected = 0.f, velocity = 0.f;
    for (int i = 0; i < 40; ++i) {
        animator->SetFloat("Speed", 5.3f, 0.1f, kDt);
        expected = Mathf::SmoothDamp(expected, 5.3f, velocity, 0.1f, Mathf::Infinity, kDt);
        ASSERT_FLOAT_EQ(animator->GetFloat("Speed"), expected) << "step " << i;
    }
    EXPECT_GT(expected, 5.2f);
    animator->SetFloat("Speed", 1.f);  // an undamped set takes the value as it is
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.f);
}

TEST_F(AnimatorTest, ParameterMistakesAreLoggedOnceAndIgnored) {
    AnimatorControllerBuilder b;
    b.Float("Speed").Bool("Mirror");
    b.AddLayer("Base Layer").AddState("Idle");
    Use(b);
    LogCapture log;
    animator->SetFloat("Sped", 1.f);
    animator->SetFloat("Sped", 2.f);
    // Mirror is a Bool, so setting it as a float is a mistake of type. It is logged under the
    // parameter's name and leaves the value false.
    animator->SetFloat("Mirror", 1.f);
    EXPECT_FALSE(animator->GetBool("Mirror"));
    // An unknown parameter reads as 0. This read adds no line to the log either, since the name
    // has been reported by the first set.
    EXPECT_FLOAT_EQ(animator->GetFloat("Sped"), 0.f);
    EXPECT_EQ(log.Count("\"Sped\""), 1);
    EXPECT_EQ(log.Count("\"Mirror\""), 1);
}

TEST_F(AnimatorTest, CurvesDriveParametersThroughBlendsAndLayers) {
    AnimatorControllerBuilder b;
    b.Float("Speed").Float("Lean");
    b.AddLayer("Base Layer")
        .AddState("Move")
        .Blend1D("Speed",
                 {{CurveClip("Walk", "Lean", 0.f), 0.f, {}}, {CurveClip("Run", "Lean", 1.f), 1.f, {}}});
    // Empty comes first and is the start state. It has no clip, so this layer leaves Lean to the
    // base layer until Lean is played on it.
    auto& upper = b.AddLayer("Upper").Weight(0.5f);
    upper.AddState("Empty");
    upper.AddState("Lean").Clip(CurveClip("LeanClip", "Lean", 1.f));
    Use(b);
    // Answered before a frame has run. Lean has a curve in the clips, while Speed is set by code
    // alone.
    EXPECT_TRUE(animator->IsParameterControlledByCurve("Lean"));
    EXPECT_FALSE(animator->IsParameterControlledByCurve("Speed"));

    // A quarter of the way from Walk at 0 to Run at 1, so Lean is 0.75 * 0 + 0.25 * 1.
    animator->SetFloat("Speed", 0.25f);
    Frames(1);
    EXPECT_NEAR(animator->GetFloat("Lean"), 0.25f, 1e-5f);

    animator->Play("Lean", 1);
    Frames(1);
    EXPECT_NEAR(animator->GetFloat("Lean"), 0.625f, 1e-5f);  // halfway from the base layer's 0.25 to 1
    // The upper layer is still in its Lean state, but at weight 0 it adds nothing and the base
    // layer's 0.25 shows again.
    animator->SetLayerWeight(1, 0.f);
    Frames(1);
    EXPECT_NEAR(animator->GetFloat("Lean"), 0.25f, 1e-5f);
}

// A point in the plane of the two parameters, with the clips that must play there. A clip missing
// from the map must not be reported at all.
struct BlendPoint {
    const char* name;
    float x, y;
    std::map<std::string, float> weights;
};
void PrintTo(const BlendPoint& c, std::ostream* os) {
    *os << c.name << " at (" << c.x << ", " << c.y << "):";
    for (const auto& [clip, weight] : c.weights) *os << " " << clip << "=" << weight;
}
class Blend2DWeights : public AnimatorTest, public ::testing::WithParamInterface<BlendPoint> {};

// Five clips sit at the centre and at distance 1 along the two axes. The weights are read back
// from the clip list of the current state and must add up to 1.
TEST_P(Blend2DWeights, GradientBandsGiveTheExpectedClipWeights) {
    AnimatorControllerBuilder b;
    b.Float("X").Float("Y");
    b.AddLayer("Base Layer")
        .AddState("Strafe")
        .Blend2D("X", "Y",
                 {{MakeClip("Idle", 1, true), 0, {0, 0}},
                  {MakeClip("Right", 1, true), 0, {1, 0}},
                  {MakeClip("Left", 1, true), 0, {-1, 0}},
                  {MakeClip("Forward", 1, true), 0, {0, 1}},
                  {MakeClip("Back", 1, true), 0, {0, -1}}});
    Use(b);
    animator->SetFloat("X", GetParam().x);
    animator->SetFloat("Y", GetParam().y);
    Frames(1);
    std::map<std::string, float> got;
    float sum = 0;
    for (const auto& info : animator->GetCurrentAnimatorClipInfo(0)) {
        got[info.clip->name] = info.weight;
        sum += info.weight;
    }
    EXPECT_NEAR(sum, 1.f, 1e-5f);
    // got[clip] adds a missing clip with weight 0, which then fails against the row. The size
    // check after it catches the opposite case, a clip that plays but is not in the row.
    for (const auto& [clip, w] : GetParam().weights) EXPECT_NEAR(got[clip], w, 1e-4f) << clip;
    EXPECT_EQ(got.size(), GetParam().weights.size());
}

// Halfway between Idle and Right the two share the weight equally. A point outside the clips, such
// as (0, 3), gives the nearest one the full weight and not more than 1.
INSTANTIATE_TEST_SUITE_P(Points, Blend2DWeights,
                         ::testing::Values(BlendPoint{"on a clip", 1.f, 0.f, {{"Right", 1.f}}},
                                           BlendPoint{"centre", 0.f, 0.f, {{"Idle", 1.f}}},
                                           BlendPoint{
                                               "half right", 0.5f, 0.f, {{"Idle", 0.5f}, {"Right", 0.5f}}},
                                           BlendPoint{"beyond forward", 0.f, 3.f, {{"Forward", 1.f}}}),
                         vl::test::CaseName{});

// ------------------------------------------------------------------ root motion
class MoveTaker : public Component {
public:
    // Applies the motion itself. The animator leaves the body alone when such a handler is there;
    // otherwise the body would move twice as far.
    void OnAnimatorMove() override {
        auto* a = GetComponent<Animator>();
        transform()->set_position(transform()->position() + a->deltaPosition());
        ++calls;
    }
    int calls = 0;
};

// The clip moves 2 m along z in one second, and expectedZ follows from how many passes the row
// plays.
struct RootCase {
    const char* name;
    bool loop;
    bool handler;
    float animatorSpeed;
    float seconds;
    float expectedZ;
};
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name << (c.loop ? " (looping clip" : " (one-shot clip") << (c.handler ? ", OnAnimatorMove" : "")
        << ", speed " << c.animatorSpeed << ", " << c.seconds << " s): z " << c.expectedZ;
}
class RootMotion : public AnimatorTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootMotion, MovesTheBodyByTheClip) {
    const RootCase& c = GetParam();
    auto clip = MakeClip("Walk", 1.f, c.loop);
    clip->SetLinearRootMotion({0, 0, 2});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Walk").Clip(clip);
    Use(b);
    animator->applyRootMotion = true;  // a handler takes root motion over even so
    animator->speed = c.animatorSpeed;
    MoveTaker* taker = c.handler ? go->AddComponent<MoveTaker>() : nullptr;

    Seconds(c.seconds);
    // x must stay at 0 too, so the motion is along the clip's direction alone.
    EXPECT_NEAR(go->transform()->position().z, c.expectedZ, 0.02f);
    EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-4f);
    if (taker) {
        // The handler runs once a frame, also after a one-shot clip has ended: 1.5 s gives 90
        // calls although the motion stops at frame 60. The 0.5 rounds to the nearest frame before
        // the cast cuts the fraction off.
        EXPECT_EQ(taker->calls, static_cast<int>(c.seconds * 60 + 0.5f));
    }
    EXPECT_TRUE(animator->hasRootMotion());
}

// A one-shot clip stops after its single pass, so 1.5 s still gives 2 m. On the loop 2.5 passes
// give 5 m, so no motion is lost where the clip wraps. Speed 2 fits a whole pass into 0.5 s, and
// speed -1 walks half a pass back, to -1.
INSTANTIATE_TEST_SUITE_P(Ways, RootMotion,
                         ::testing::Values(RootCase{"AppliedByTheAnimator", false, false, 1.f, 1.5f, 2.f},
                                           RootCase{"TakenByOnAnimatorMove", false, true, 1.f, 1.5f, 2.f},
                                           RootCase{"LoopingAcrossWraps", true, false, 1.f, 2.5f, 5.f},
                                           RootCase{"FasterAnimator", false, true, 2.f, 0.5f, 2.f},
                                           RootCase{"Backwards", true, false, -1.f, 0.5f, -1.f}),
                         vl::test::CaseName{});

TEST_F(AnimatorTest, RootMotionWithoutApplyOrHandlerReportsDeltasButLeavesTheBody) {
    auto clip = MakeClip("Walk", 1.f, true);
    clip->SetLinearRootMotion({0, 0, 3});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Walk").Clip(clip);
    Use(b);
    Frames(10);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);
    // 3 m in a second is 0.05 m for a frame of 1/60 s, and the velocity is that step divided by
    // the frame's time.
    EXPECT_NEAR(animator->deltaPosition().z, 3.f * kDt, 1e-5f);
    EXPECT_NEAR(animator->velocity().z, 3.f, 1e-3f);
}

TEST_F(AnimatorTest, RootCurvesLiveInTheClipStartFrameWhileTheBodyTurns) {
    auto clip = MakeClip("TurnWalk", 1.f);
    // The path is straight, 2 m along z, while the body turns by 90 degrees on the way.
    clip->SetLinearRootMotion({0, 0, 2}, 90.f);
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("TurnWalk").Clip(clip);
    Use(b);
    animator->applyRootMotion = true;
    go->transform()->set_rotation(Quaternion::Euler(0, 180, 0));  // facing -z

    // Past the end of the one-second clip. The body started at yaw 180, so clip forward is world
    // -z: it ends at z -2 and yaw 180 + 90 = 270. If the path turned along with the body it would
    // bend, and x would not be 0.
    Seconds(1.2f);
    const Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.z, -2.f, 1e-3f);
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 270.f, 0.05f);
}

TEST_F(AnimatorTest, MirrorParameterMirrorsRootMotion) {
    auto clip = MakeClip("HopRight", 1.f);
    clip->SetLinearRootMotion({1, 0, 1});
    AnimatorControllerBuilder b;
    b.Bool("Mirror");
    // The clip is mirrored while the Bool of that name is true. Mirroring turns the sideways step
    // round, from 1 to -1 in x, and leaves the forward step as it is.
    b.AddLayer("Base Layer").AddState("Hop").Clip(clip).Mirror("Mirror");
    Use(b);
    animator->applyRootMotion = true;
    animator->SetBool("Mirror", true);
    Seconds(1.1f);
    EXPECT_NEAR(go->transform()->position().x, -1.f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().z, 1.f, 1e-3f);
}

// ------------------------------------------------------------------ target matching
struct MatchCase {
    const char* name;
    AvatarTarget part;
    Vector3 target;
    float targetYaw;
    // Weights for the position by axis, and one for the rotation; at rotation weight 0 the yaw is
    // not checked.
    MatchTargetWeightMask mask;
};
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name << ": to (" << c.target.x << ", " << c.target.y << ", " << c.target.z << ") yaw "
        << c.targetYaw;
}
class MatchTargetTest : public AnimatorTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchTargetTest, BodyPartReachesItsTargetByTheEndTime) {
    const MatchCase& c = GetParam();
    auto clip = MakeClip("Short Climb", 1.f);
    clip->SetLinearRootMotion({0, 0.2f, 1.f});
    clip->SetPose(HumanBodyBones::RightFoot, {0.1f, 0.f, 0.3f});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Short Climb").Clip(clip);
    Use(b);
    animator->applyRootMotion = true;
    go->transform()->set_position({2, 0, 0});
    // Brings the state to 0.05, before the window from 0.2 to 0.8 in which the match is made.
    Frames(3);

    // The foot is posed at (0.1, 0, 0.3) from the body, so for the first row the unturned body has
    // to be at (2.5, 0.5, 1.5) for the foot to reach (2.6, 0.5, 1.8). The clip alone would have
    // moved the body by less than 1 m along z by then.
    animator->MatchTarget(c.target, Quaternion::Euler(0, c.targetYaw, 0), c.part, c.mask, 0.2f, 0.8f);
    EXPECT_TRUE(animator->isMatchingTarget());
    // Bounds the loop, which would not end if the state's time stood still. At 60 frames to the
    // pass, 0.8 is reached long before 200.
    int guard = 0;
    while (Current().normalizedTime < 0.8f && guard++ < 200) Frames(1);

    EXPECT_FALSE(animator->isMatchingTarget());
    const Vector3 at = c.part == AvatarTarget::Root ? go->transform()->position()
                                                    : animator->GetBonePosition(HumanBodyBones::RightFoot);
    EXPECT_LT(Vector3::Distance(at, c.target), 0.01f) << at.x << " " << at.y << " " << at.z;
    if (c.mask.rotationWeight > 0) {
        EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, c.targetYaw, 0)), 0.5f);
    }
    // After the end the clip's own motion goes on unchanged.
    const Vector3 before = go->transform()->position();
    // Six frames go from about 0.8 to 0.9, still inside the clip. The length of the step is
    // compared and not its direction, because in the row with rotation the body has been turned.
    // It is 1.02 m/s for 0.1 s, or 0.102 m.
    Frames(6);
    const Vector3 moved = go->transform()->position() - before;
    EXPECT_NEAR(moved.magnitude(), Vector3(0, 0.2f, 1.f).magnitude() * 6 * kDt, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Parts, MatchTargetTest,
                         ::testing::Values(MatchCase{"RightFootPositionOnly",
                                                     AvatarTarget::RightFoot,
                                                     {2.6f, 0.5f, 1.8f},
                                                     0.f,
                                                     MatchTargetWeightMask({1, 1, 1}, 0.f)},
                                           MatchCase{"RootWithRotation",
                                                     AvatarTarget::Root,
                                                     {1.5f, 0.4f, 1.2f},
                                                     90.f,
                                                     MatchTargetWeightMask({1, 1, 1}, 1.f)}),
                         vl::test::CaseName{});

TEST_F(AnimatorTest, MatchTargetIsRefusedDuringATransitionAndCancelledByAStateChange) {
    AnimatorControllerBuilder b;
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("A").Clip(MakeClip("A", 1.f));
    layer.AddState("B").Clip(MakeClip("B", 1.f));
    Use(b);
    Frames(2);
    // The transition exists from this call on, so the match asked for on the next line is refused
    // although no frame has run.
    animator->CrossFadeInFixedTime("B", 0.2f);
    animator->MatchTarget({0, 0, 1}, Quaternion::identity, AvatarTarget::Root, {}, 0.f, 1.f);
    EXPECT_FALSE(animator->isMatchingTarget());

    // 0.33 s, enough for the 0.2 s fade to finish, after which the same request is accepted.
    Frames(20);
    animator->MatchTarget({0, 0, 1}, Quaternion::identity, AvatarTarget::Root, {}, 0.f, 1.f);
    EXPECT_TRUE(animator->isMatchingTarget());
    // The match belongs to the state it was asked for in. Once the next frame has moved on to A,
    // it is dropped before its end time of 1.
    animator->Play("A");
    Frames(1);
    EXPECT_FALSE(animator->isMatchingTarget());
}

// ------------------------------------------------------------------ IK and bones
class IKProbe : public Component {
public:
    // The order matters: weight and position are read before a goal is set, to see what the frame
    // begins with, and the position once more after it, to see what the goal has changed.
    void OnAnimatorIK(int layer) override {
        auto* a = GetComponent<Animator>();
        layers.push_back(layer);
        weightBefore = a->GetIKPositionWeight(AvatarIKGoal::LeftHand);
        animated = a->GetIKPosition(AvatarIKGoal::LeftHand);
        if (setGoal) {
            a->SetIKPosition(AvatarIKGoal::LeftHand, target);
            a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.f);
        }
        readBack = a->GetIKPosition(AvatarIKGoal::LeftHand);
    }
    bool setGoal = false;
    Vector3 target;
    std::vector<int> layers;
    // Starts at -1, which is no weight, so a handler that has not run cannot pass for one that
    // read 0.
    float weightBefore = -1;
    Vector3 animated, readBack;
};

TEST_F(AnimatorTest, IKGoalsAreSetReadAndResetEveryFrame) {
    // A child of the animated object with the name the avatar gives as the path, so the bone can
    // be found.
    auto hand = GameObject::Create("LeftHand", go->transform());
    auto avatar = std::make_shared<Avatar>("Hero");
    avatar->SetBone(HumanBodyBones::LeftHand, "LeftHand");
    auto clip = MakeClip("Hang", 1.f, true);
    clip->SetPose(HumanBodyBones::LeftHand, {-0.3f, 1.2f, 0.2f});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").IKPass().AddState("Hang").Clip(clip);
    b.AddLayer("Face").Weight(1.f).AddState("Blink");  // no IK pass: no OnAnimatorIK for it
    Use(b);
    animator->set_avatar(avatar);
    go->transform()->set_position({5, 0, 0});
    auto* probe = go->AddComponent<IKProbe>();
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), hand->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);

    // The pose is relative to the body, which stands at x = 5: 5 - 0.3 is 4.7, and the other two
    // parts are unchanged.
    const Vector3 animatedPose(4.7f, 1.2f, 0.2f);
    probe->setGoal = true;
    probe->target = {4.f, 2.f, 1.f};
    // With weight 1 the hand is put on the target itself. The goal can still be read after the
    // frame, outside the handler.
    Frames(1);
    EXPECT_EQ(probe->layers, std::vector<int>{0});
    EXPECT_FLOAT_EQ(probe->weightBefore, 0.f);
    EXPECT_EQ(probe->animated, animatedPose);
    EXPECT_EQ(probe->readBack, probe->target);
    EXPECT_EQ(hand->transform()->position(), probe->target);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), probe->target);

    // The handler now sets nothing. Weight and position have gone back by themselves, so a goal
    // has to be set again in each frame that needs it.
    probe->setGoal = false;
    Frames(1);
    EXPECT_FLOAT_EQ(probe->weightBefore, 0.f);
    EXPECT_EQ(probe->readBack, animatedPose);
    EXPECT_EQ(hand->transform()->position(), animatedPose);
}

TEST_F(AnimatorTest, HalfIKWeightPlacesTheLimbHalfway) {
    auto clip = MakeClip("Stand", 1.f, true);
    clip->SetPose(HumanBodyBones::RightFoot, {0.2f, 0.f, 0.f});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").IKPass().AddState("Stand").Clip(clip);
    Use(b);
    struct HalfFoot : Component {
        void OnAnimatorIK(int) override {
            // The foot is animated at height 0 and the goal is at height 1, so weight 0.5 gives
            // 0.5. No avatar is set here: the position comes from the pose, with no object for the
            // bone.
            auto* a = GetComponent<Animator>();
            a->SetIKPosition(AvatarIKGoal::RightFoot, {0.2f, 1.f, 0.f});
            a->SetIKPositionWeight(AvatarIKGoal::RightFoot, 0.5f);
        }
    };
    go->AddComponent<HalfFoot>();
    Frames(1);
    EXPECT_EQ(animator->GetBonePosition(HumanBodyBones::RightFoot), Vector3(0.2f, 0.5f, 0.f));
}

// ------------------------------------------------------------------ events
class StepListener : public Component {
public:
    // The name must match the one in the clip's event, since that text is what links the two.
    void Awake() override { RegisterReceiver("OnFootstep", &StepListener::OnFootstep); }
    void OnFootstep(AnimationEvent e) {
        weights.push_back(e.animatorClipInfo.weight);
        clips.push_back(e.animatorClipInfo.clip->name);
        ints.push_back(e.intParameter);
    }
    std::vector<float> weights;
    std::vector<std::string> clips;
    std::vector<int> ints;
};

TEST_F(AnimatorTest, EventsFireOncePerLoopWithTheirClipWeight) {
    auto walk = MakeClip("Walk", 1.f, true);
    // The number 7 arrives as intParameter, so it marks a step of Walk, as 9 marks one of Run.
    walk->AddEvent({0.5f, "OnFootstep", 0.f, 7, ""});
    auto run = MakeClip("Run", 1.f, true);
    run->AddEvent({0.25f, "OnFootstep", 0.f, 9, ""});
    AnimatorControllerBuilder b;
    b.Float("Speed", 0.25f);
    // Speed starts at 0.25, so Walk plays at 0.75 and Run at 0.25, and both clips send their
    // events.
    b.AddLayer("Base Layer").AddState("Move").Blend1D("Speed", {{walk, 0.f, {}}, {run, 1.f, {}}});
    Use(b);
    auto* listener = go->AddComponent<StepListener>();

    Frames(100);  // 1.67 loops: walk at 0.5 and 1.5, run at 0.25 and 1.25
    EXPECT_THAT(listener->clips, ::testing::ElementsAre("Run", "Walk", "Run", "Walk"));
    EXPECT_THAT(listener->ints, ::testing::ElementsAre(9, 7, 9, 7));
    // The first event is Run's and the second Walk's; each carries the weight of its own clip and
    // not that of the state.
    EXPECT_NEAR(listener->weights[0], 0.25f, 1e-5f);
    EXPECT_NEAR(listener->weights[1], 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, EventAtTheStartFiresWhenTheStateIsEnteredAndAMissingReceiverIsLoggedOnce) {
    auto clip = MakeClip("Jump", 0.5f, true);
    clip->AddEvent({0.f, "OnFootstep", 0.f, 1, ""});
    // At the very end of the half-second clip, and with no receiver for it on the object.
    clip->AddEvent({0.5f, "OnLand", 0.f, 0, ""});
    AnimatorControllerBuilder b;
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Idle");
    layer.AddState("Jump").Clip(clip);
    Use(b);
    auto* listener = go->AddComponent<StepListener>();
    LogCapture log;
    // Idle has no clip and no events, so the count starts when Jump is entered.
    Frames(2);
    animator->Play("Jump");
    Frames(1);
    // The event at time 0 fires on entering the state, not first when the loop wraps.
    EXPECT_EQ(listener->ints.size(), 1u);
    // One second wraps the loop twice, which adds two steps to the first. OnLand is passed more
    // than once in that time and still logged once.
    Frames(60);  // two more passes of the half-second loop
    EXPECT_EQ(listener->ints.size(), 3u);
    EXPECT_EQ(log.Count("\"OnLand\""), 1);
}

TEST_F(AnimatorTest, EventsOfAStateRacedPastCountingLoopsNeitherHangNorFlood) {
    auto walk = MakeClip("Walk", 1.f, true);
    walk->AddEvent({0.5f, "OnFootstep", 0.f, 7, ""});
    AnimatorControllerBuilder b;
    b.Float("Pace", 1e30f);  // a multiplier that takes the state's time past 2^53 loops in one frame
    // 1000 * 1e30 is 1e33 loops a second. At that size adding 1 to a double no longer changes it,
    // so events cannot be found by counting up loop by loop.
    b.AddLayer("Base Layer").AddState("Move").Clip(walk).Speed(1000.f, "Pace");
    Use(b);
    auto* listener = go->AddComponent<StepListener>();
    Frames(4);
    EXPECT_LE(listener->ints.size(), 4u * 17u) << "at most 17 loops' events a frame";
}

// ------------------------------------------------------------------ controller life
TEST_F(AnimatorTest, RebindStartsTheControllerOverAndUpdateZeroAppliesWithoutAdvancing) {
    AnimatorControllerBuilder b;
    b.Float("Speed", 1.f).Float("Lean");
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Idle").Clip(CurveClip("Idle", "Lean", 0.3f));
    layer.AddState("Run").Clip(MakeClip("Run", 1.f, true));
    Use(b);
    // Evaluates the clip at time 0: the curve reaches the parameter, and the state's time stays
    // where it is.
    animator->Update(0.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Lean"), 0.3f);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.f);

    animator->SetFloat("Speed", 4.f);
    animator->Play("Run");
    Frames(10);
    // Goes back to the start state at time 0 and also gives parameters their first values, so
    // Speed is 1 again and not 4.
    animator->Rebind();
    EXPECT_TRUE(Current().IsName("Idle"));
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.f);
}

TEST_F(AnimatorTest, SwappingControllerOrAvatarTakesEffectForTheNextEvaluation) {
    AnimatorControllerBuilder first("First");
    first.AddLayer("Base Layer").AddState("Idle");
    Use(first);
    AnimatorControllerBuilder second("Second");
    second.Float("Lean");
    second.AddLayer("Base Layer").AddState("Pose").Clip(CurveClip("Pose", "Lean", 0.7f));
    // Replaces a controller that is already in use. The new start state can be read straight away,
    // with no frame in between.
    Use(second);
    EXPECT_TRUE(Current().IsName("Pose"));

    auto model = GameObject::Create("Model", go->transform());
    auto head = GameObject::Create("Head", model->transform());
    // The rest pose. It is set before the avatar is given and bound, because that is the pose an
    // unposed bone must keep.
    head->transform()->set_localPosition({0, 1.7f, 0});
    auto avatar = std::make_shared<Avatar>("Model");
    avatar->SetBone(HumanBodyBones::Head, "Model/Head");
    animator->set_avatar(avatar);
    EXPECT_TRUE(animator->isHuman());
    animator->Rebind();
    animator->Update(0.f);
    // The bone's path starts below the animator's object and goes through Model.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), head->transform());
    EXPECT_FLOAT_EQ(animator->GetFloat("Lean"), 0.7f);
    // A bone no clip poses keeps the rest pose it had when bound.
    EXPECT_EQ(head->transform()->localPosition(), Vector3(0, 1.7f, 0));
}

struct EnableCase {
    const char* name;
    bool keepState;
    const char* stateAfter;
};
void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name << (c.keepState ? " (keeps its state)" : " (resets)") << ": then in " << c.stateAfter;
}
// Run is played because it is not the start state: a reset then shows as Idle, a kept state as
// Run.
class ReEnable : public AnimatorTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ReEnable, DisabledAnimatorStandsStillAndRestartsUnlessKeepingItsState) {
    AnimatorControllerBuilder b;
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Idle").Clip(MakeClip("Idle", 1.f, true));
    layer.AddState("Run").Clip(MakeClip("Run", 1.f, true));
    Use(b);
    animator->keepAnimatorStateOnDisable = GetParam().keepState;
    animator->Play("Run");
    Frames(6);
    const float t = Current().normalizedTime;
    animator->set_enabled(false);
    // Half a second in which a running animator would have gone on by 0.5.
    Frames(30);
    EXPECT_FLOAT_EQ(Current().normalizedTime, t);
    animator->set_enabled(true);
    // Read directly after enabling, so the reset takes place in that call and does not wait for a
    // frame.
    EXPECT_TRUE(Current().IsName(GetParam().stateAfter));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReEnable,
                         ::testing::Values(EnableCase{"Reset", false, "Idle"},
                                           EnableCase{"Kept", true, "Run"}),
                         vl::test::CaseName{});

struct ModeCase {
    const char* name;
    AnimatorUpdateMode mode;
    bool moves;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name << " update mode: " << (c.moves ? "moves" : "stands still") << " at time scale 0";
}
class TimeScaleZero : public AnimatorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TimeScaleZero, OnlyUnscaledAnimatorsRun) {
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Open").Clip(MakeClip("Open", 1.f));
    Use(b);
    animator->updateMode = GetParam().mode;
    Time::set_timeScale(0.f);
    // 30 frames are 0.5 s of unscaled time, which takes the one-second clip past 0.4. In the other
    // two modes scaled time stands still, so the state stays below it.
    Frames(30);
    EXPECT_EQ(Current().normalizedTime > 0.4f, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimeScaleZero,
                         ::testing::Values(ModeCase{"Normal", AnimatorUpdateMode::Normal, false},
                                           ModeCase{"Unscaled", AnimatorUpdateMode::UnscaledTime, true},
                                           ModeCase{"Physics", AnimatorUpdateMode::AnimatePhysics, false}),
                         vl::test::CaseName{});

TEST_F(AnimatorTest, AnimatePhysicsStepsWithTheFixedSteps) {
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").AddState("Push").Clip(MakeClip("Push", 1.f, true));
    Use(b);
    animator->updateMode = AnimatorUpdateMode::AnimatePhysics;
    Seconds(0.5f);  // 25 fixed steps of 0.02
    // The animator moves in steps of 0.02, so it may be up to one step away from the frame time;
    // the tolerance is just above that.
    EXPECT_NEAR(Current().normalizedTime, 0.5f, 0.021f);
}

TEST_F(AnimatorTest, DestroyingTheObjectInsideOnAnimatorMoveIsSafe) {
    auto clip = MakeClip("Walk", 1.f, true);
    clip->SetLinearRootMotion({0, 0, 1});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").IKPass().AddState("Walk").Clip(clip);
    Use(b);
    struct Killer : Component {
        // Destroys the object while its own animator is in the middle of an evaluation.
        void OnAnimatorMove() override { Objects::DestroyImmediate(gameObject()); }
    };
    go->AddComponent<Killer>();
    // The first frame runs the handler, the second runs the world without the object. Afterwards
    // go and animator point to what has been destroyed, so the test must not use them.
    Frames(2);
    SUCCEED();
}

// Each handler the evaluation calls (an event receiver, OnAnimatorMove, OnAnimatorIK) takes the
// controller away in turn; the rest of that evaluation must not use it.
TEST_F(AnimatorTest, TakingTheControllerAwayInsideAHandlerIsSafe) {
    auto clip = MakeClip("Walk", 1.f, true);
    clip->SetLinearRootMotion({0, 0, 1});
    // At time 0, so that a single frame is enough to reach the event's receiver.
    clip->AddEvent({0.f, "Step", 0, 0, {}});
    AnimatorControllerBuilder b;
    b.AddLayer("Base Layer").IKPass().AddState("Walk").Clip(clip);
    // A second layer with the same clip and an IK pass, so there is more to evaluate than the
    // layer whose handler took the controller.
    b.AddLayer("Upper").IKPass().AddState("Walk").Clip(clip);
    enum class In { Event, Move, IK };
    struct Taker : Component {
        In in = In::Event;
        void Awake() override {
            RegisterReceiver("Step", [this](const MessageArg&) { Take(In::Event); });
        }
        void OnAnimatorMove() override { Take(In::Move); }
        void OnAnimatorIK(int) override { Take(In::IK); }
        void Take(In where) {
            // Just the handler chosen for this round acts; the other two return without doing
            // anything.
            if (where == in) GetComponent<Animator>()->set_runtimeAnimatorController(nullptr);
        }
    };
    auto* taker = go->AddComponent<Taker>();
    for (In in : {In::Event, In::Move, In::IK}) {
        taker->in = in;
        // The round before has left the animator without a controller. A fresh one starts at time
        // 0, so the event fires again in the one frame that follows.
        Use(b);
        Frames(1);
        EXPECT_FALSE(animator->runtimeAnimatorController()) << static_cast<int>(in);
    }
}

}  // namespace
