// The character's small companions: the camera target, the tutorial trigger, the footstep player and the
// level restarter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "game/character/companions/CameraTargetFollow.h"
#include "game/character/companions/LevelController.h"
#include "game/character/companions/SimpleFootstep.h"
#include "game/character/companions/TutorialTrigger.h"
#include "tests/game/character/CharacterTest.h"
#include "tests/support/TempAssets.h"

namespace character_test {
namespace {

using Tarvick::Components::CameraTargetFollow;
using vl::Vector3;

// Drives each companion component on a real character, moving it by hand and running frames so
// that the component reacts through its own update, trigger or message. The outcome is then read
// from transforms, active flags, the audio log or the count of scene loads. The scene test also
// changes engine-wide state and puts it back itself.
class CompanionTest : public CharacterTest {};

TEST_F(CompanionTest, CameraTargetKeepsItsOffsetWithoutTurningWithTheCharacter) {
    vl::GameObject* hero = MakeCharacter({0, 0.02f, 0});
    vl::GameObject* target = vl::GameObject::Create("CameraTarget", hero->transform());
    // The offset has to be in place before the component is added, because adding it detaches the
    // target from its parent at once, before a frame has run.
    target->transform()->set_localPosition({0, 1.5f, 0.5f});
    auto* follow = target->AddComponent<CameraTargetFollow>();
    EXPECT_EQ(target->transform()->parent(), nullptr);
    EXPECT_EQ(follow->Target(), hero->transform());

    mover->SetPosition({3, 0.02f, 0});
    hero->transform()->set_rotation(vl::Quaternion::Euler(0, 90, 0));
    Frames(1);
    // The offset (0, 1.5, 0.5) is added to the new feet position (3, 0.02, 0) as it stands. If it
    // turned with the character's 90 degree yaw, the target would end near (3.5, 1.52, 0).
    EXPECT_EQ(target->transform()->position(), Vector3(3, 1.52f, 0.5f));
}

TEST_F(CompanionTest, CameraTargetInFixedModeMovesOnlyInPhysicsSteps) {
    vl::GameObject* hero = MakeCharacter({0, 0.02f, 0});
    vl::GameObject* target = vl::GameObject::Create("CameraTarget", hero->transform());
    auto* follow = target->AddComponent<CameraTargetFollow>();
    follow->updateMode = CameraTargetFollow::UpdateMode::FixedUpdate;
    vl::Time::set_timeScale(0.f);  // no physics steps
    mover->SetPosition({3, 0.02f, 0});
    Frames(3);
    EXPECT_EQ(target->transform()->position(), Vector3(0, 0.02f, 0));
    // Three frames at normal scale give 0.05 s of game time, in which a physics step has to bring
    // the target to the character.
    vl::Time::set_timeScale(1.f);
    Frames(3);
    EXPECT_EQ(target->transform()->position(), Vector3(3, 0.02f, 0));
}

TEST_F(CompanionTest, TutorialShowsWhileThePlayerIsInside) {
    vl::GameObject* hero = MakeCharacter({0, 0.02f, 0});
    vl::GameObject* tutorial = vl::GameObject::Create("Hint");
    tutorial->SetActive(false);
    vl::BoxCollider* zone = Box("Zone", {0, 1, 10}, {4, 2, 4}, true);
    zone->gameObject()->AddComponent<Tarvick::Components::TutorialTrigger>()->targetTutorial = tutorial;

    // The zone reaches from z = 8 to z = 12, so this puts the untagged character inside it. It is
    // taken out again before it gets its tag, which makes the later move a fresh entry.
    mover->SetPosition({0, 0.02f, 10});
    Frames(3);
    EXPECT_FALSE(tutorial->activeSelf());  // not the player yet
    mover->SetPosition({0, 0.02f, 0});
    Frames(3);

    hero->set_tag("Player");
    mover->SetPosition({0, 0.02f, 10});
    Frames(3);
    EXPECT_TRUE(tutorial->activeSelf());
    mover->SetPosition({0, 0.02f, 20});
    Frames(3);
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(CompanionTest, FootstepPlaysOnlyForTheDominantClip) {
    vl::GameObject* hero = MakeCharacter({0, 0.02f, 0});
    auto* source = hero->AddComponent<vl::AudioSource>();
    // Keeps the source from playing by itself, so that a logged play of "Step" can only come from
    // the footstep message.
    source->playOnAwake = false;
    auto clip = std::make_shared<vl::AudioClip>();
    clip->name = "Step";
    clip->length = 0.2f;
    source->set_clip(clip);
    hero->AddComponent<Tarvick::Components::SimpleFootstep>();

    vl::AnimationEvent step;
    step.functionName = "OnFootstep";
    // While clips blend, more than one can send its footstep event. A weight of 0.4 must stay
    // silent and 0.6 must sound, which puts the limit somewhere between them.
    step.animatorClipInfo.weight = 0.4f;
    hero->SendMessage("OnFootstep", step);
    EXPECT_EQ(vl::AudioLog::Count(vl::AudioEvent::Play, "Step"), 0);
    step.animatorClipInfo.weight = 0.6f;
    hero->SendMessage("OnFootstep", step);
    EXPECT_EQ(vl::AudioLog::Count(vl::AudioEvent::Play, "Step"), 1);
}

TEST_F(CompanionTest, LevelControllerReloadsTheActiveSceneOnceAfterItsDelay) {
    vl::test::TempAssets assets("vl-character");
    assets.Write("scenes/Course.json", R"({"$type": "Scene", "objects": [{"name": "Start"}]})");
    // The build list and the load handlers belong to the whole process. The guard's destructor
    // restores them even when a failed ASSERT leaves the test early, and the list is copied before
    // the test replaces it.
    struct BuildListGuard {
        std::vector<std::string> saved = vl::SceneManager::BuildList();
        int handler = -1;
        ~BuildListGuard() {
            vl::SceneManager::RemoveSceneLoaded(handler);
            vl::SceneManager::SetBuildList(saved);
        }
    } guard;
    vl::SceneManager::SetBuildList({"Course"});
    ASSERT_TRUE(vl::SceneManager::LoadScene("Course"));
    int loads = 0;
    // Subscribed after the first load, so the counter sees only reloads.
    guard.handler = vl::SceneManager::AddSceneLoaded([&](vl::Scene*, vl::LoadSceneMode) { ++loads; });

    vl::GameObject* start = vl::GameObject::Find("Start");
    auto* level = start->AddComponent<Tarvick::Components::LevelController>();
    level->delayToRestartLevel = 0.5f;
    vl::GameObject* player = vl::GameObject::Create("Player");
    player->set_tag("Player");
    Frames(1);
    EXPECT_EQ(level->Player(), player);

    level->RestartLevel();
    // The second request falls within the delay of the first and must not add a load: none after
    // 0.4 s, one after 0.6 s, and still one a second later.
    level->RestartLevel();
    Seconds(0.4f);
    EXPECT_EQ(loads, 0);
    Seconds(0.2f);
    EXPECT_EQ(loads, 1);
    Seconds(1.f);
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace character_test
