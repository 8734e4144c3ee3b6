// Blend weights and layered poses as functions of the controller's data, the layers' playback and the
// parameter values, without an animator or a frame loop.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Pose.h"

using namespace vl;
using namespace vl::anim::detail;

namespace {

// Each call makes a separate clip. The weight maps below are keyed by clip name, so clips within
// one controller need distinct names or one child's weight would overwrite another's.
std::shared_ptr<AnimationClip> Clip(std::string name, float length = 1.f) {
    return std::make_shared<AnimationClip>(std::move(name), length);
}

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. A failed build is reported here with its error text and null is returned, so callers
// assert on the result before dereferencing it.
std::shared_ptr<const AnimatorController> Build(const AnimatorControllerBuilder& b) {
    std::string error;
    auto c = b.Build(&error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The weights of every child of the layer's first state, by clip name, at parameter values x and y.
std::map<std::string, float> WeightsAt(const AnimatorController& c, float x, float y = 0.f) {
    // Slots follow the order in which the builder declared the parameters: x goes to the first and
    // y to the second. A controller with a single parameter ignores y.
    std::vector<ParamValue> params(static_cast<std::size_t>(c.parameterCount()));
    params.at(0).f = x;
    if (params.size() > 1) params.at(1).f = y;
    const Layer& layer = c.layer(0);
    const State& state = layer.states.front();
    // Filled with -1, which is no valid weight, so a child that BlendWeights leaves unwritten
    // fails the comparison instead of passing as 0.
    std::vector<float> weights(static_cast<std::size_t>(c.maxChildren()), -1.f);
    BlendWeights(layer, state, params, weights);
    std::map<std::string, float> out;
    for (int i = 0; i < state.childCount; ++i) {
        // All states of a layer share one children array, so the state's firstChild offsets into
        // it, while the weights table starts at 0 for the state being evaluated.
        const MotionChild& child = layer.children.at(static_cast<std::size_t>(state.firstChild + i));
        out[child.clip->name] = weights.at(static_cast<std::size_t>(i));
    }
    return out;
}

struct BlendCase {
    const char* name;
    float x, y;
    std::map<std::string, float> weights;  // children not named weigh 0
};

// Goes through the measured weights, so a child the case leaves out is still checked, against 0.
// The sum then confirms that the weights are normalised.
void ExpectWeights(const std::map<std::string, float>& got, const BlendCase& want) {
    float sum = 0;
    for (const auto& [clip, w] : got) {
        const auto it = want.weights.find(clip);
        EXPECT_NEAR(w, it == want.weights.end() ? 0.f : it->second, 1e-5f) << want.name << ": " << clip;
        sum += w;
    }
    EXPECT_NEAR(sum, 1.f, 1e-5f) << want.name;
}

std::string CaseName(const ::testing::TestParamInfo<BlendCase>& param) {
    std::string n = param.param.name;
    // Test names may hold only letters, digits and underscores, so "on the last" becomes
    // "on_the_last". The cast matters because isalnum is undefined for negative char values.
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
}

// ------------------------------------------------------------------ 1-D
// Children given out of order (the controller sorts them by threshold), two of them sharing one.
class Blend1D : public ::testing::TestWithParam<BlendCase> {
protected:
    static std::shared_ptr<const AnimatorController> Controller() {
        AnimatorControllerBuilder b;
        b.Float("Speed");
        b.AddLayer("Base Layer")
            .AddState("Move")
            .Blend1D("Speed", {{Clip("Run"), 1.f, {}},
                               {Clip("Walk"), 0.f, {}},
                               {Clip("Sprint"), 1.f, {}},
                               {Clip("Dash"), 3.f, {}}});
        return Build(b);
    }
};

TEST_P(Blend1D, MixesTheTwoThresholdsAroundTheParameterAndClampsAtTheEnds) {
    const auto c = Controller();
    ASSERT_TRUE(c);
    ExpectWeights(WeightsAt(*c, GetParam().x), GetParam());
}

// Between two thresholds the weight is linear: 2.5 lies 1.5 into the gap of 2 between Sprint at 1
// and Dash at 3, so Dash gets 0.75 and Sprint the remaining 0.25. A NaN parameter must still give
// usable weights, all on the lowest threshold.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, Blend1D,
    ::testing::Values(BlendCase{"below the first", -2.f, 0, {{"Walk", 1.f}}},
                      BlendCase{"on the first", 0.f, 0, {{"Walk", 1.f}}},
                      BlendCase{"a quarter past the first", 0.25f, 0, {{"Walk", 0.75f}, {"Run", 0.25f}}},
                      // Run and Sprint share 1: the later child takes it, and nothing divides by their 0 gap.
                      BlendCase{"on a shared one", 1.f, 0, {{"Sprint", 1.f}}},
                      BlendCase{"between the last pair", 2.5f, 0, {{"Sprint", 0.25f}, {"Dash", 0.75f}}},
                      BlendCase{"on the last", 3.f, 0, {{"Dash", 1.f}}},
                      BlendCase{"beyond the last", 9.f, 0, {{"Dash", 1.f}}},
                      BlendCase{"not a number", std::numeric_limits<float>::quiet_NaN(), 0, {{"Walk", 1.f}}}),
    CaseName);

// ------------------------------------------------------------------ 2-D
class Blend2D : public ::testing::TestWithParam<BlendCase> {
protected:
    static std::shared_ptr<const AnimatorController> Controller() {
        AnimatorControllerBuilder b;
        b.Float("X").Float("Y");
        b.AddLayer("Base Layer")
            .AddState("Strafe")
            .Blend2D("X", "Y",
                     {{Clip("Idle"), 0, {0, 0}}, {Clip("Right"), 0, {1, 0}}, {Clip("Forward"), 0, {0, 1}}});
        return Build(b);
    }
};

TEST_P(Blend2D, GradientBandsAreNormalisedAndAChildsOwnPointIsThatChildAlone) {
    const auto c = Controller();
    ASSERT_TRUE(c);
    ExpectWeights(WeightsAt(*c, GetParam().x, GetParam().y), GetParam());
}

// At (0.25, 0.25) the raw bands add up to 1.25, so 0.75 becomes 0.6 and each 0.25 becomes 0.2.
// Outside the triangle the weights stay within 0 to 1 and no child is extrapolated: (4, 0) is
// simply Right.
INSTANTIATE_TEST_SUITE_P(
    Points, Blend2D,
    ::testing::Values(BlendCase{"on a child", 0.f, 1.f, {{"Forward", 1.f}}},
                      BlendCase{"halfway along an edge", 0.5f, 0.f, {{"Idle", 0.5f}, {"Right", 0.5f}}},
                      // Bands give Idle 0.75 and the others 0.25 each, then they are normalised.
                      BlendCase{"inside", 0.25f, 0.25f, {{"Idle", 0.6f}, {"Right", 0.2f}, {"Forward", 0.2f}}},
                      BlendCase{"outside, behind the centre", -1.f, -1.f, {{"Idle", 1.f}}},
                      BlendCase{"far beyond a child", 4.f, 0.f, {{"Right", 1.f}}}),
    CaseName);

TEST(MotionLength, IsTheWeightedLengthOfTheChildrenOrOneSecondWithoutAny) {
    AnimatorControllerBuilder b;
    b.Float("Speed");
    // States are numbered in the order they are added, which is how the checks below index them: 0
    // is Move, 1 is Empty and 2 is Pose.
    auto& layer = b.AddLayer("Base Layer");
    layer.AddState("Move").Blend1D("Speed", {{Clip("Walk", 1.2f), 0.f, {}}, {Clip("Run", 0.6f), 1.f, {}}});
    layer.AddState("Empty");
    layer.AddState("Pose").Clip(Clip("Pose", 0.f));
    const auto c = Build(b);
    ASSERT_TRUE(c);
    const std::vector<ParamValue> params{{0.5f}};
    // Two slots fit Move, the state with the most children. The table holds one state's weights at
    // a time, so BlendWeights runs again before each length is taken.
    std::vector<float> weights(2);
    const Layer& cl = c->layer(0);
    BlendWeights(cl, cl.states[0], params, weights);
    // Speed 0.5 weighs both clips by half: 0.5 * 1.2 + 0.5 * 0.6 = 0.9.
    EXPECT_NEAR(MotionLength(cl, cl.states[0], weights), 0.9f, 1e-6f);
    BlendWeights(cl, cl.states[1], params, weights);
    EXPECT_EQ(MotionLength(cl, cl.states[1], weights), 1.f);
    BlendWeights(cl, cl.states[2], params, weights);
    // This state does have a child, but its clip has length 0. The result is one second here too,
    // not a zero length.
    EXPECT_EQ(MotionLength(cl, cl.states[2], weights), 1.f);
}

TEST(BlendWeights, TablesTooShortForTheStateThrowInsteadOfReadingOrWritingPastThem) {
    AnimatorControllerBuilder b;
    b.Float("Speed");
    b.AddLayer("Base Layer")
        .AddState("Move")
        .Blend1D("Speed", {{Clip("Walk"), 0.f, {}}, {Clip("Run"), 1.f, {}}});
    const auto c = Build(b);
    ASSERT_TRUE(c);
    const Layer& cl = c->layer(0);
    // One slot short of Move's two children, while the parameter table passed with it is complete,
    // so only the output table can cause the throw.
    std::vector<float> oneWeight(1);
    EXPECT_THROW(BlendWeights(cl, cl.states[0], std::vector<ParamValue>(1), oneWeight), std::out_of_range);
    std::vector<float> weights(2);
    EXPECT_THROW(BlendWeights(cl, cl.states[0], {}, weights), std::out_of_range);  // no parameter values
}

// ------------------------------------------------------------------ layers
// A base layer and an arms-only layer over it, each playing one clip that poses the left hand and the
// left foot; the head is posed by neither and rests.
class LayeredPoseTest : public ::testing::Test {
protected:
    // The heights differ by source so that a result shows where it came from: 1 is the base clip,
    // 3 the arms clip's hand, and 9 the arms clip's foot, which the mask must keep out. The right
    // hand's x of 0.4 gives the mirroring test something to flip.
    void SetUp() override {
        auto base = Clip("Base");
        base->SetPose(HumanBodyBones::LeftHand, {0, 1, 0});
        base->SetPose(HumanBodyBones::LeftFoot, {0, 1, 0});
        base->SetPose(HumanBodyBones::RightHand, {0.4f, 1, 0});
        auto arms = Clip("Arms");
        arms->SetPose(HumanBodyBones::LeftHand, {0, 3, 0});
        arms->SetPose(HumanBodyBones::LeftFoot, {0, 9, 0});
        AnimatorControllerBuilder b;
        b.AddLayer("Base Layer").AddState("Stand").Clip(base);
        b.AddLayer("Arms").Mask(MaskBit(AvatarMaskBodyPart::LeftArm)).AddState("Wave").Clip(arms);
        controller = Build(b);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // controller without checking it again.
        ASSERT_TRUE(controller);
        // A conspicuous rest position for every bone, so one that wrongly falls back to rest
        // cannot be mistaken for a posed one. The head then gets its own.
        rest.fill({Vector3(5, 5, 5), Quaternion::identity});
        rest.at(static_cast<std::size_t>(HumanBodyBones::Head)) = {Vector3(0, 1.7f, 0), Quaternion::identity};
        layers.resize(2);
        for (std::size_t li = 0; li < 2; ++li) {
            // Each layer owns a run of entries in clips, here a single one. The clip for layer li
            // is pushed in the same pass, so it lands at index li, where entryBegin points.
            layers[li].entryBegin = li;
            layers[li].entryCount = layers[li].curEntryCount = 1;
            clips.push_back(Playing(static_cast<int>(li)));
        }
    }

    // The entry points into the controller's own children and states, so the controller has to
    // outlive it.
    PlayingClip Playing(int layer, bool mirror = false) const {
        const Layer& l = controller->layer(layer);
        return {&l.children.front(), 0, 0, 1.f, 0.f, mirror, false, false, layer, &l.states.front()};
    }

    // Evaluates the pose afresh on each call, so a test can change layers or clips between two
    // calls and see the effect.
    Vector3 Position(HumanBodyBones bone) const {
        return LayeredPose(*controller, layers, clips, bone, rest).position;
    }

    std::shared_ptr<const AnimatorController> controller;
    RestPose rest{};
    std::vector<LayerPlayback> layers;
    std::vector<PlayingClip> clips;
};

TEST_F(LayeredPoseTest, ALayerOverridesTheOnesBelowByItsWeightWhereItsMaskReaches) {
    // Halfway from the base hand at height 1 to the arms hand at 3 gives 2.
    layers[1].weight = 0.5f;
    EXPECT_EQ(Position(HumanBodyBones::LeftHand), Vector3(0, 2, 0));
    EXPECT_EQ(Position(HumanBodyBones::LeftFoot), Vector3(0, 1, 0));  // legs are outside the arms' mask
    EXPECT_EQ(Position(HumanBodyBones::Head), Vector3(0, 1.7f, 0));   // no clip poses it: its rest pose

    layers[1].weight = 0.f;
    EXPECT_EQ(Position(HumanBodyBones::LeftHand), Vector3(0, 1, 0));
    layers[1].weight = 1.f;
    EXPECT_EQ(Position(HumanBodyBones::LeftHand), Vector3(0, 3, 0));
    // The weight is still 1 at this point, so it is the lack of entries that lets the base pose
    // through.
    layers[1].entryCount = 0;  // a layer playing nothing this step
    EXPECT_EQ(Position(HumanBodyBones::LeftHand), Vector3(0, 1, 0));
}

TEST_F(LayeredPoseTest, TheBaseLayerCountsFullyWhateverItsWeight) {
    // If this weight counted against the rest pose at (5, 5, 5), the foot would end up at height 4
    // instead of 1.
    layers[0].weight = 0.25f;
    layers[1].weight = 0.f;
    EXPECT_EQ(Position(HumanBodyBones::LeftFoot), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(LayerWeight(0, layers[0]), 1.f);
    EXPECT_FLOAT_EQ(LayerWeight(1, layers[1]), 0.f);
}

TEST_F(LayeredPoseTest, AMirroredClipPosesALimbFromTheOtherSideFlipped) {
    // Silences the arms layer, which would otherwise cover the left hand.
    layers[1].weight = 0.f;
    clips[0] = Playing(0, true);
    // The left hand takes the right hand's (0.4, 1, 0) with x negated. The base clip has no pose
    // for the right foot, so its height of 1 below can only come from the left foot.
    EXPECT_EQ(Position(HumanBodyBones::LeftHand), Vector3(-0.4f, 1, 0));
    EXPECT_EQ(Position(HumanBodyBones::RightHand), Vector3(0, 1, 0));
    EXPECT_EQ(Position(HumanBodyBones::RightFoot), Vector3(0, 1, 0));
}

}  // namespace
