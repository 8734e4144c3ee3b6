// Clips and controllers as data files: a real controller runs, and bad files are refused with an error
// that names the file and the place inside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "tests/engine/anim/AnimatorTestSupport.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace animtest;

namespace {

const std::string kDataRoot = std::string(VAULTLINE_SOURCE_DIR) + "/tests/engine/anim/data";

// Loads from the test data directory: the asset root is set after the base fixture has reset the
// engine and made the animator.
class AnimationData : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        AnimationAssets::SetRoot(kDataRoot);
    }
    // The root is changed through a static call and not on the fixture's objects, so it is changed
    // back here before the engine is reset.
    void TearDown() override {
        AnimationAssets::SetRoot("");
        AnimatorTest::TearDown();
    }
};

TEST_F(AnimationData, ControllerFileRunsWithInlineAndFileClips) {
    std::string error;
    auto controller = AnimationAssets::LoadController("Animations/Hero", &error);
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(controller->name(), "Hero");
    EXPECT_EQ(controller->animationClips().size(), 3u);
    EXPECT_EQ(AnimationAssets::LoadController("Animations/Hero"), controller);  // read once, shared
    animator->set_runtimeAnimatorController(controller);
    animator->applyRootMotion = true;

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_TRUE(animator->IsParameterControlledByCurve("FootIK"));

    // Walking: the file clip's root motion (1.8 m per 1.2 s pass) and its curve.
    animator->SetFloat("Speed", 2.f);
    // 72 frames make one pass, so the body has gone the whole 1.8 m along z.
    Seconds(1.2f);
    EXPECT_NEAR(go->transform()->position().z, 1.8f, 0.01f);
    EXPECT_NEAR(animator->GetFloat("FootIK"), 0.f, 0.02f);

    // The any-state jump, then its exit back to the ground.
    animator->SetTrigger("Jump");
    Frames(4);
    EXPECT_TRUE(Current().IsName("Jump"));
    EXPECT_TRUE(Current().IsTag("Air"));
    // After 0.6 s more the jump may still be fading out or already be over, and either is
    // accepted.
    Seconds(0.6f);
    EXPECT_TRUE(animator->IsInTransition(0) || Current().IsName("Grounded"));
}

TEST_F(AnimationData, TemplateSetsTheAnimatorsFieldsAndItsControllerByPath) {
    const std::string previous = Resources::Root();
    // Templates are found through a root of their own, apart from the animation root that SetUp
    // sets, so it is swapped just for this load. It goes back before the first ASSERT, which could
    // otherwise leave the test with the wrong root in place.
    Resources::SetRoot(kDataRoot);
    auto* hero = Instantiate<Animator>(Resources::LoadTemplate("Characters/Hero"));
    Resources::SetRoot(previous);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(hero->runtimeAnimatorController()->name(), "Hero");
    EXPECT_TRUE(hero->applyRootMotion);
    EXPECT_FLOAT_EQ(hero->speed, 2.f);
    EXPECT_EQ(hero->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(hero->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    // A live copy carries the data-set path and so the same controller.
    auto* copy = Instantiate(hero);
    EXPECT_EQ(copy->runtimeAnimatorController(), hero->runtimeAnimatorController());
}

TEST_F(AnimationData, AvatarFileMapsBones) {
    // A bone is given either as a path alone or as an object with a path and a rest position.
    // RightFoot is left out of the file and must come back as not mapped.
    const std::string json = R"({"name": "Hero", "bones": {"Head": "Model/Head",
        "LeftHand": {"path": "Model/LeftHand", "position": [-0.3, 1.2, 0]}}})";
    std::string error;
    auto avatar = AnimationAssets::ParseAvatar(json, "Avatars/Hero.json", &error);
    ASSERT_TRUE(avatar) << error;
    EXPECT_TRUE(avatar->bone(HumanBodyBones::Head).mapped);
    EXPECT_EQ(avatar->bone(HumanBodyBones::LeftHand).restPosition, Vector3(-0.3f, 1.2f, 0));
    EXPECT_FALSE(avatar->bone(HumanBodyBones::RightFoot).mapped);
}

struct BadFile {
    const char* name;
    // True sends the text to the controller parser, false to the clip parser.
    bool controller;
    const char* json;
    const char* where;  // the place the error must name
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside BadFile;
// failures then show the text and not raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << (c.controller ? "controller " : "clip ") << c.name << " " << c.json << " (error names " << c.where
        << ")";
}
class RefusedData : public AnimationData, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedData, ErrorNamesTheFileAndThePlace) {
    const BadFile& c = GetParam();
    // The case name doubles as a file name. The JSON itself is passed as text, so the name just
    // labels it in the error.
    const std::string source = std::string("Animations/") + c.name + ".json";
    // Made before the parse, so that the error it logs is caught as well as the one it returns.
    LogCapture log;
    std::string error;
    const bool loaded = c.controller ? AnimationAssets::ParseController(c.json, source, &error) != nullptr
                                     : AnimationAssets::ParseClip(c.json, source, &error) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(source), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, source));
}

// Places are paths into the JSON with list positions counted from 0: in UnorderedKeys the third
// key, at 0.4, follows one at 0.6, so the error names /curves/HangWeight/2. Key times must rise
// strictly, which is why two keys at 0.5 are refused as well. Malformed text has no such path and
// is named by line and column: its 12 characters end inside the list, so the error is at 1:13.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedData,
    ::testing::Values(
        BadFile{
            "UnknownTransitionState", true,
            R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "Air.Jmp", "exitTime": 1}]}]}]})",
            "/layers/0/states/0/transitions/0/to: unknown state \"Air.Jmp\""},
        BadFile{"UnknownAnyStateTarget", true,
                R"({"parameters": [{"name": "Go", "type": "Trigger"}], "layers": [{"states": [{"name": "A"}],
                    "anyStateTransitions": [{"to": "B", "conditions": [{"parameter": "Go"}]}]}]})",
                "/layers/0/anyStateTransitions/0/to: unknown state \"B\""},
        BadFile{"NegativeLength", false, R"({"length": -1})",
                "/length: expected a length in seconds (a number >= 0), got the number -1"},
        BadFile{"NegativeInlineLength", true, R"({"clips": {"Hop": {"length": -0.5}}})",
                "/clips/Hop/length: expected a length in seconds"},
        BadFile{"UnorderedKeys", false, R"({"curves": {"HangWeight": [[0, 0], [0.6, 1], [0.4, 0.5]]}})",
                "/curves/HangWeight/2: key time 0.4 is not after the previous key's 0.6"},
        BadFile{"UnorderedRootKeys", true,
                R"({"clips": {"Roll": {"rootMotion": {"position": {"z": [[0.5, 1], [0.5, 2]]}}}}})",
                "/clips/Roll/rootMotion/position/z/1: key time 0.5"},
        BadFile{"UnknownField", false, R"({"lenght": 1})", "/lenght: unknown key \"lenght\" of a clip"},
        BadFile{
            "UnknownCondition", true,
            R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Nope"}]}]}]}]})",
            "/conditions/0/parameter: unknown parameter \"Nope\""},
        BadFile{"BlendOnABool", true,
                R"({"parameters": [{"name": "B", "type": "Bool"}], "clips": {"I": {}},
                    "layers": [{"states": [{"name": "A", "blend": {"parameter": "B", "children": [{"clip": "I"}]}}]}]})",
                "/layers/0/states/0/blend/parameter: parameter \"B\" is a Bool"},
        BadFile{"MissingClipFile", true,
                R"({"layers": [{"states": [{"name": "A", "clip": "Animations/Clips/Nope"}]}]})",
                "/layers/0/states/0/clip: clip \"Animations/Clips/Nope\" could not be loaded"},
        BadFile{
            "RacingSpeed", true, R"({"layers": [{"states": [{"name": "A", "speed": 1e20}]}]})",
            "/layers/0/states/0/speed: expected a speed (a number from -1000 to 1000), got the number 1e+20"},
        BadFile{"Malformed", true, R"({"layers": [)", ":1:13: malformed JSON: "}),
    vl::test::CaseName{});

TEST_F(AnimationData, BadFileOnDiskIsNamedByItsPath) {
    std::string dir = (std::filesystem::temp_directory_path() / "vaultline-anim-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in place, so from here on dir names
    // the real directory.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::filesystem::create_directories(dir + "/Animations");
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before LoadClip reads it.
    std::ofstream(dir + "/Animations/Broken.json") << R"({"length": 1, "curves": {"X": [[1, 0], [0, 1]]}})";
    AnimationAssets::SetRoot(dir);
    std::string error;
    EXPECT_EQ(AnimationAssets::LoadClip("Animations/Broken", &error), nullptr);
    EXPECT_NE(error.find(dir + "/Animations/Broken.json: /curves/X/1: key time 0"), std::string::npos)
        << error;
    // The same error string is passed again, and the text for the absent file must now be in it.
    EXPECT_EQ(AnimationAssets::LoadClip("Animations/Absent", &error), nullptr);
    EXPECT_NE(error.find("Absent.json: cannot be read (No such file or directory)"), std::string::npos)
        << error;
    // The checks on the two loads are EXPECTs, so a failure among them still reaches this removal.
    std::filesystem::remove_all(dir);
}

TEST_F(AnimationData, LinearKeysAndConstantsBecomeTheCurvesTheySay) {
    std::string error;
    auto clip = AnimationAssets::ParseClip(
        R"({"length": 2, "curves": {"Ramp": [[0, 0], [0.5, 1], [1, 0]], "Flat": 0.4,
            "Eased": [{"time": 0, "value": 0, "out": 0}, {"time": 1, "value": 1, "in": 0}]}})",
        "Animations/Ramp.json", &error);
    ASSERT_TRUE(clip) << error;
    // The JSON has no name, so the clip takes it from the source path, without folder and
    // extension.
    EXPECT_EQ(clip->name, "Ramp");
    EXPECT_FLOAT_EQ(clip->length, 2.f);
    const auto& ramp = clip->curves()[static_cast<std::size_t>(clip->FindCurve("Ramp"))].second;
    // Keys given as pairs are joined by straight lines: 0.25 is halfway up from 0 to 1 and 0.75
    // halfway down again, so both give 0.5.
    EXPECT_NEAR(ramp.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(ramp.Evaluate(0.75f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(clip->curves()[static_cast<std::size_t>(clip->FindCurve("Flat"))].second.Evaluate(0.9f),
                    0.4f);
    // With flat tangents at both ends the curve is symmetric about its middle, so it passes 0.5
    // there.
    EXPECT_NEAR(clip->curves()[static_cast<std::size_t>(clip->FindCurve("Eased"))].second.Evaluate(0.5f),
                0.5f, 1e-5f);
}

}  // namespace
