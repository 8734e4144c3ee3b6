// The character template on the CharacterCourse scene of the bundled assets: a test ability holds the
// stick through IMover while the course's stations say what the capsule may walk up, what stops it, where
// it lets go and what kills it. The animator controller is checked for the names the abilities play.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/store/PlayerPrefs.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/health/Health.h"
#include "game/character/movers/IMover.h"
#include "tests/support/CaseName.h"

namespace character_course_test {
namespace {

using Tarvick::Components::Health;
using Tarvick::Components::IMover;
using vl::Vector2;
using vl::Vector3;

constexpr float kDt = 1.f / 60.f;
constexpr float kRunSpeed = 5.3f;  // the running speed of ground locomotion

// Always ready; holds `stick` every frame at `speed`, relative to the main camera, like a walking ability.
class StickAbility final : public Tarvick::Abilities::AbstractAbility {
public:
    StickAbility() { abilityPriority = 10; }  // over the template's own ground abilities
    Vector2 stick;
    float speed = kRunSpeed;

    bool ReadyToRun() override { return true; }
    void OnStartAbility() override {}
    void UpdateAbility() override { Mover().Move(stick, speed, true); }

    IMover& Mover() { return *gameObject()->GetComponent<IMover>(); }
};

struct Walker {
    vl::GameObject* object = nullptr;
    StickAbility* ability = nullptr;

    IMover& mover() const { return ability->Mover(); }
    Health& health() const { return *object->GetComponent<Health>(); }
    Vector3 position() const { return object->transform()->position(); }
};

class CharacterCourseCore : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        std::string error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "CharacterCourse", error)) << error;
        // The scene's own player carries no ability to steer it; each test puts a steerable one where
        // it needs it, the runway start included.
        vl::GameObject* scenePlayer = vl::GameObject::Find("Player");
        ASSERT_NE(scenePlayer, nullptr);
        runwayStart = scenePlayer->transform()->position();
        vl::Objects::DestroyImmediate(scenePlayer);
    }
    void TearDown() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }

    // A character of the template facing +z at `position`, with the stick ability added before it wakes
    // so its scheduler gathers it.
    static Walker Spawn(const Vector3& position) {
        Walker w;
        vl::Engine::WakeBatch batch;
        w.object = vl::Instantiate(vl::Resources::LoadTemplate("Characters/Character"), position,
                                   vl::Quaternion::identity);
        if (!w.object) return w;
        w.object->set_name("Walker");
        w.ability = w.object->AddComponent<StickAbility>();
        // Steerable at once: the walker skips the spawn animation a new character plays.
        if (auto* scheduler = w.object->GetComponent<Tarvick::AbilityScheduler>())
            scheduler->characterActions()->spawn = false;
        return w;
    }
    static Vector3 StationStart(const std::string& station) {
        vl::GameObject* go = vl::GameObject::Find("Stations/" + station);
        return go ? go->transform()->position() : Vector3(NAN, NAN, NAN);
    }
    static void RunSeconds(float seconds) { vl::Engine::RunSeconds(seconds, kDt); }
    static float HorizontalSpeed(IMover& mover) {
        const Vector3 v = mover.GetVelocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    Vector3 runwayStart;
};

TEST_F(CharacterCourseCore, FullStickForTwoSecondsFromStandingCoversTenAndAHalfMetres) {
    Walker w = Spawn(runwayStart);
    ASSERT_NE(w.object, nullptr);
    RunSeconds(0.5f);  // settle on the runway
    const Vector3 start = w.position();
    w.ability->stick = Vector2(0, 1);
    RunSeconds(2.f);
    w.ability->stick = Vector2::zero;
    for (int frame = 0; frame < 60 && HorizontalSpeed(w.mover()) > 1e-4f; ++frame) vl::Engine::Frame(kDt);
    ASSERT_LT(HorizontalSpeed(w.mover()), 1e-4f) << "still moving a second after the stick was let go";

    const Vector3 end = w.position();
    EXPECT_GE(end.z - start.z, 10.3f);
    EXPECT_LE(end.z - start.z, 10.8f);
    EXPECT_NEAR(end.x, start.x, 1e-3f) << "straight along the camera's forward";
    EXPECT_TRUE(w.mover().IsGrounded());
}

// What the capsule (step 0.3 m, slope limit 45 degrees) walks onto at full run, and what stops it.
struct Approach {
    const char* name;
    const char* station;
    bool climbs;
    float top;    // climbs: height it ends up standing at
    float stopZ;  // stopped: furthest it gets along the station, metres from the station's start
};
void PrintTo(const Approach& a, std::ostream* os) {
    *os << a.station << (a.climbs ? " (climbed)" : " (stops it)");
}
class StationApproach : public CharacterCourseCore, public ::testing::WithParamInterface<Approach> {};

TEST_P(StationApproach, WalksUpOnlyWhatTheCapsuleMay) {
    const Approach& a = GetParam();
    const Vector3 start = StationStart(a.station);
    Walker w = Spawn(start);
    ASSERT_NE(w.object, nullptr);
    RunSeconds(0.2f);
    w.ability->stick = Vector2(0, 1);
    RunSeconds(1.5f);

    const Vector3 p = w.position() - start;
    if (a.climbs) {
        EXPECT_NEAR(p.y, a.top, 0.05f) << "standing on the top";
        EXPECT_TRUE(w.mover().IsGrounded());
    } else {
        EXPECT_LT(p.y, 0.1f) << "still on the station's floor";
        EXPECT_LE(p.z, a.stopZ);
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterCourseCore, StationApproach,
                         ::testing::Values(Approach{"ramp_30", "Ramp 30", true, 3.f, 0},
                                           Approach{"step_0_25", "Step 0.25", true, 0.25f, 0},
                                           Approach{"ramp_60", "Ramp 60", false, 0, 2.f},
                                           Approach{"step_0_4", "Step 0.4", false, 0, 2.f - 0.28f + 0.05f},
                                           Approach{"wall", "Wall", false, 0, 3.75f - 0.28f + 0.05f}),
                         vl::test::CaseName{});

TEST_F(CharacterCourseCore, SixtyFiveDegreeRampLetsGoAndNudgesTheCharacterDownIt) {
    // Feet placed so the capsule's lower sphere rests on the slope half way up, clear of everything else.
    const vl::Transform* ramp = vl::GameObject::Find("Stations/Ramp 65/Ramp")->transform();
    const Vector3 normal = ramp->up();
    const Vector3 foot = StationStart("Ramp 65") + Vector3(0, 0, 2) + ramp->forward() * 2.5f;
    const float radius = 0.28f, gap = 0.02f;
    Walker w = Spawn(foot + normal * (radius + gap) - Vector3(0, radius, 0));
    ASSERT_NE(w.object, nullptr);
    w.mover().DisableGravity();  // so the frame's only motion is the nudge
    w.mover().SetVelocity(Vector3::zero);

    const Vector3 before = w.position();
    vl::Engine::Frame(kDt);
    EXPECT_FALSE(w.mover().IsGrounded());
    const Vector3 nudge = w.position() - before;
    const Vector3 expected = Vector3(normal.x, -1.f, normal.z).normalized() * (3.f * 0.08f);
    EXPECT_NEAR(nudge.magnitude(), 0.24f, 0.005f);
    EXPECT_NEAR(nudge.x, expected.x, 0.005f);
    EXPECT_NEAR(nudge.y, expected.y, 0.005f);
    EXPECT_NEAR(nudge.z, expected.z, 0.005f);

    // With gravity it keeps sliding off until it stands on the floor below.
    w.mover().EnableGravity();
    RunSeconds(2.f);
    EXPECT_TRUE(w.mover().IsGrounded());
    EXPECT_LT(w.position().y - StationStart("Ramp 65").y, 0.1f);
}

// The drops a character walks off: it falls the whole height and stands again below.
struct Drop {
    const char* name;
    bool fromRunway;  // else the 3 m station
    float height;
};
void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.height << " m " << (d.fromRunway ? "runway end" : "station");
}
class Drops : public CharacterCourseCore, public ::testing::WithParamInterface<Drop> {};

TEST_P(Drops, WalkingOffLandsTheWholeHeightBelow) {
    const Drop& d = GetParam();
    const Vector3 start = d.fromRunway ? runwayStart + Vector3(0, 0, 26) : StationStart("Drop 3m");
    Walker w = Spawn(start);
    ASSERT_NE(w.object, nullptr);
    RunSeconds(0.2f);
    w.ability->stick = Vector2(0, 1);
    RunSeconds(1.f);
    w.ability->stick = Vector2::zero;
    RunSeconds(2.f);
    EXPECT_TRUE(w.mover().IsGrounded());
    EXPECT_NEAR(w.position().y, start.y - d.height, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(CharacterCourseCore, Drops,
                         ::testing::Values(Drop{"station_3_m", false, 3.f},
                                           Drop{"runway_end_10_m", true, 10.f}),
                         vl::test::CaseName{});

TEST_F(CharacterCourseCore, DamagePadKills) {
    Walker w = Spawn(StationStart("Damage Pad"));
    ASSERT_NE(w.object, nullptr);
    int deaths = 0;
    auto counted = w.health().OnDead.Subscribe([&deaths] { ++deaths; });
    RunSeconds(0.2f);
    EXPECT_FALSE(w.health().GetIsDead()) << "alive before the pad";
    w.ability->stick = Vector2(0, 1);
    RunSeconds(1.f);  // over the pad and beyond it
    EXPECT_TRUE(w.health().GetIsDead());
    EXPECT_EQ(deaths, 1);
}

// ---- the animator controller of the template ----

// The scene's player, whose Animator has loaded the template's controller. The tests only read it, so
// the scene is loaded once for them all.
class CharacterAnimator : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        if (!vl::DataBoot(VAULTLINE_ASSETS_DIR, "CharacterCourse", bootError)) return;
        if (vl::GameObject* player = vl::GameObject::Find("Player"))
            animator = player->GetComponent<vl::Animator>();
    }
    static void TearDownTestSuite() {
        animator = nullptr;
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }
    void SetUp() override {
        ASSERT_TRUE(bootError.empty()) << bootError;
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->runtimeAnimatorController(), nullptr) << "the controller did not load";
    }
    inline static std::string bootError;
    inline static vl::Animator* animator = nullptr;
};
class AnimatorStates : public CharacterAnimator, public ::testing::WithParamInterface<const char*> {};

// Every state an ability cross-fades to or waits for, by the name it uses.
TEST_P(AnimatorStates, LayerZeroHasTheState) { EXPECT_TRUE(animator->HasState(0, GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(CharacterAnimator, AnimatorStates,
                         ::testing::Values("Grounded", "Strafe", "Crouch", "Stand to Crawl", "Crawl to Stand",
                                           "Air.Jump", "Air.DoubleJump", "Air.RollJump", "Air.Hard Land",
                                           "Roll", "Push Blend", "Vault", "Short Climb", "Wall Run", "Slide",
                                           "Slide1", "SpawnAbility", "Dance 0", "Ladder", "Climb.Climb up",
                                           "Climb.Drop to Ledge Bellow", "Climb.Start Climb",
                                           "Climb.Brace Idle", "Climb.Hang Climb up", "Hang Climb Up - End",
                                           "Climb.Braced Drop", "Climb.Hop Drop", "Climb.Hop Right",
                                           "Climb.Hop Left", "Climb.Hop Up", "Climb.Right Corner Out",
                                           "Climb.Left Corner Out", "Climb.Jump From Wall", "Climb.Hop Side"),
                         vl::test::CaseName{});

TEST_F(CharacterAnimator, ParametersHaveTheTypesTheCodeSets) {
    const auto& c = *animator->runtimeAnimatorController();
    struct Param {
        const char* name;
        vl::AnimatorControllerParameterType type;
    };
    using T = vl::AnimatorControllerParameterType;
    for (const Param& p :
         {Param{"Speed", T::Float}, Param{"Motion Speed", T::Float}, Param{"Horizontal", T::Float},
          Param{"Vertical", T::Float}, Param{"HangWeight", T::Float}, Param{"HandHorOffset", T::Float},
          Param{"LeftHand", T::Float}, Param{"RightHand", T::Float}, Param{"FootIK", T::Float},
          Param{"Mirror", T::Bool}, Param{"Dance", T::Trigger}}) {
        const int index = c.FindParameter(vl::StringToHash(p.name));
        ASSERT_GE(index, 0) << p.name;
        EXPECT_EQ(c.parameter(index).type, p.type) << p.name;
    }
}

TEST_F(CharacterAnimator, HangWeightIsLeftToTheClimbingCode) {
    const auto& c = *animator->runtimeAnimatorController();
    const int hangWeight = c.FindParameter(vl::StringToHash("HangWeight"));
    ASSERT_GE(hangWeight, 0);
    EXPECT_FALSE(c.IsDriven(hangWeight)) << "a clip curve would overwrite what the climb sets every frame";
    EXPECT_TRUE(c.IsDriven(c.FindParameter(vl::StringToHash("FootIK"))));
}

// The Mover takes the animation's turn whatever the ability asked, so a clip played with rotation off
// must not turn; the drop to a ledge below is the one clip played with it on.
TEST_F(CharacterAnimator, OnlyTheDropToALedgeBelowTurnsTheRoot) {
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
        if (clip->name == "Drop to Ledge Below") {
            EXPECT_FALSE(clip->rootRotation.empty()) << "it turns the character round to face the wall";
        } else {
            EXPECT_TRUE(clip->rootRotation.empty()) << clip->name;
        }
    }
}

}  // namespace
}  // namespace character_course_test
