// The ability base's animation helpers on a small animator: a looping "Idle", a 0.3 s "Short" clip and
// a 2 s "Long" one, both played once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/game/character/AbilityProbe.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

// Frame counts in the cases are times at this step: 60 frames are one second.
constexpr float kDt = 1.f / 60.f;

// Builds a fresh hero for each test, with the animator and the ability on the same object. Idle,
// the first state added, is the one playing when a test body starts.
class AbilityAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        hero = vl::GameObject::Create("Hero");
        animator = hero->AddComponent<vl::Animator>();
        vl::AnimatorControllerBuilder builder("Hero");
        auto& layer = builder.AddLayer("Base Layer");
        layer.AddState("Idle").Clip(Clip("Idle", 1.f, true));
        layer.AddState("Short").Clip(Clip("Short", 0.3f, false));
        layer.AddState("Long").Clip(Clip("Long", 2.f, false));
        std::string error;
        auto built = builder.Build(&error);
        ASSERT_TRUE(built) << error;
        animator->set_runtimeAnimatorController(built);
        ability = hero->AddComponent<ProbeAbility>();
        // A frame passes before the test body, so a case acts on an animator that is already
        // running.
        Frames(1);
    }
    void TearDown() override { vl::Engine::Reset(); }

    // The clips animate nothing: only their length and loop flag matter to the progress being
    // read.
    static std::shared_ptr<vl::AnimationClip> Clip(const char* name, float length, bool loop) {
        auto clip = std::make_shared<vl::AnimationClip>(name, length);
        clip->loop = loop;
        return clip;
    }
    static void Frames(int n) { vl::Engine::RunFrames(n, kDt); }

    vl::GameObject* hero = nullptr;
    vl::Animator* animator = nullptr;
    ProbeAbility* ability = nullptr;
};

// One row of the table: `play` starts the animator off, `frames` are stepped, then the ability is
// asked about the state `asked`, which need not be the one playing.
struct FinishCase {
    const char* name;
    std::function<void(vl::Animator&)> play;
    int frames;
    const char* asked;
    bool finished;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AbilityFinished : public AbilityAnimationTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(AbilityFinished, ReadsTheStatesProgress) {
    const FinishCase& c = GetParam();
    c.play(*animator);
    Frames(c.frames);
    EXPECT_EQ(ability->HasFinishedAnimation(c.asked), c.finished);
}

void PlayShort(vl::Animator& a) { a.Play("Short", 0, 0.f); }

// The cutoff is 0.95 of the clip. Long runs 2 s, so 60 frames reach 0.5 and 115 reach about 0.958.
// A looping state is judged by its place in the current loop: 1.9 plus 4 frames is about 1.97,
// hence finished, while 2.1 becomes about 2.17, hence not. A clip played once stays finished:
// Short after 60 frames is at about 3.33, whose fraction alone would say otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityFinished,
    ::testing::Values(FinishCase{"a short clip a frame past its end", PlayShort, 19, "Short", true},
                      FinishCase{"a short clip long past its end", PlayShort, 60, "Short", true},
                      FinishCase{"a clip before 0.95 of it", [](vl::Animator& a) { a.Play("Long", 0, 0.f); },
                                 60, "Long", false},
                      FinishCase{"a clip at 0.95 of it", [](vl::Animator& a) { a.Play("Long", 0, 0.f); }, 115,
                                 "Long", true},
                      FinishCase{"another state playing", PlayShort, 30, "Long", false},
                      FinishCase{"a cross-fade from a finished clip",
                                 [](vl::Animator& a) {
                                     // Starting at 1.2 puts Short past its end, yet 6 frames are
                                     // only 0.1 s of the 0.5 s fade. While a transition runs the
                                     // answer is false, for the state being left here and for the
                                     // one being entered in the next case.
                                     a.Play("Short", 0, 1.2f);
                                     a.CrossFadeInFixedTime("Long", 0.5f, 0);
                                 },
                                 6, "Short", false},
                      FinishCase{"a cross-fade into a finished clip",
                                 [](vl::Animator& a) { a.CrossFadeInFixedTime("Short", 0.5f, 0, 0.3f); }, 6,
                                 "Short", false},
                      FinishCase{"a looping state near the end of a loop",
                                 [](vl::Animator& a) { a.Play("Idle", 0, 1.9f); }, 4, "Idle", true},
                      FinishCase{"a looping state early in a later loop",
                                 [](vl::Animator& a) { a.Play("Idle", 0, 2.1f); }, 4, "Idle", false}),
    vl::test::CaseName{});

TEST_F(AbilityAnimationTest, AStateTheAnimatorLacksCountsAsFinishedAndIsLoggedOnce) {
    vl::LogCapture log;
    // Answering true means that code waiting for this state to end is not held up by a missing
    // one. The second call gives the same answer without a second log line.
    EXPECT_TRUE(ability->HasFinishedAnimation("Vault"));
    EXPECT_TRUE(ability->HasFinishedAnimation("Vault"));
    EXPECT_EQ(log.Count("\"Vault\""), 1);
}

TEST_F(AbilityAnimationTest, NoAnimatorCountsAsFinished) {
    auto* bare = vl::GameObject::Create("Bare")->AddComponent<ProbeAbility>();
    Frames(1);
    // Capturing starts after the frame, so the single message counted comes from the query itself.
    vl::LogCapture log;
    EXPECT_TRUE(bare->HasFinishedAnimation("Short"));
    EXPECT_EQ(log.Count("no animator"), 1);
}

TEST_F(AbilityAnimationTest, SetAnimationStateCrossFadesOnlyToAStateLayerZeroHas) {
    // An unknown state must leave the animator alone: no fade starts and Idle keeps playing.
    ability->SetAnimationState("Vault", 0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    ability->SetAnimationState("Short", 0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Short"));
    // The 0.1 s fade takes 6 frames, so after 7 it is over and Short has become the current state.
    Frames(7);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Short"));
}

}  // namespace
}  // namespace character_test
