// Health's death road and revive, with doubles for the services it calls, the push zones and platforms of
// the course, and the companions that follow it (health bar, ragdoll, damage trigger).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Handheld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/character/health/DamageTrigger.h"
#include "game/character/health/Health.h"
#include "game/character/health/HealthBar.h"
#include "game/character/health/Ragdoll.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IPlatform.h"
#include "game/foundation/ports/IPushZone.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/Sensor_Collider.h"
#include "tests/game/character/CharacterTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::Interfaces::IAudioService;
using MainGame::Services::Interfaces::IGameTrackingService;
using Tarvick::Components::Health;

// Everything the death road reaches, in the order it reached it.
std::vector<std::string>& Journal() {
    // One list, created on first use, is shared by all the doubles below, so that calls to
    // different services end up in a single order that a test can compare whole. It outlives each
    // test, which is why the fixture clears it during set-up.
    static std::vector<std::string> journal;
    return journal;
}
void Note(std::string line) { Journal().push_back(std::move(line)); }

// Records only the calls that death and revive are checked for: the next track and the sound
// effects, the latter by their enum number. The other methods leave no trace, so a test can't tell
// whether they were called.
class FakeAudio : public IAudioService {
public:
    void PlayMusic(MusicClipData) override {}
    void PauseMusic() override {}
    void PlayMusic() override {}
    void NextMusic() override { Note("next music"); }
    void SetMuteMusic(bool) override {}
    void PlaySfx(SoundFXData data) override { Note("sfx " + std::to_string(static_cast<int>(data))); }
    void PlaySound(const vl::AudioClipRef&) override {}
    void SetMuteSfx(bool) override {}
    void StopMusic() override {}
    void ChangedSound(float) override {}
    void ChangedMusic(float) override {}
    float GetSound() override { return 1.f; }
    float GetMusic() override { return 1.f; }
    void PlaySpecialMusic(std::int32_t) override {}
    void PlayMusic(std::int32_t) override {}
};

// Only the lose screen leaves an entry, and the tests expect it as the last step of a death.
class FakeUI : public IUIManager {
public:
    vl::Canvas* GetCanvas() override { return nullptr; }
    void OpenGameWin() override {}
    void OpenGameLose() override { Note("lose screen"); }
    void OpenRateDialog() override {}
    void OpenLoadingIngameScreen() override {}
    void HideLoadingIngameScreen() override {}
    void OpenShopScreen() override {}
    void OpenScreenLobby() override {}
    void OpenInGameScreen() override {}
    void OpenSelectLevelScreen() override {}
    void OpenRankScreen() override {}
};

// Cell (4, 1) for positions with z between 0 and 10, none elsewhere; the last reached checkpoint is 3.
class FakeCheckPoints : public ICheckPointManager {
public:
    vl::Event<> newCheckPoint;
    std::vector<vl::Ref<CheckPointContainer>> list;

    vl::Event<>& OnNewCheckPoint() override { return newCheckPoint; }
    bool IsLastCheckpoint(CheckPoint*) override { return false; }
    bool CompareLastCheckpoint(CheckPoint*) override { return false; }
    void SetCheckPointLastIndex(CheckPoint*) override {}
    void SkipCheckPoint(std::int32_t) override {}
    void SkipAndRespawnCheckpoint(std::int32_t) override {}
    // Ends up as the last number of the "dead point 4 1 2 3" entry.
    std::int32_t GetCheckPointLastIndex() override { return 3; }
    CheckPoint* GetCheckPointLast() override { return nullptr; }
    const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() override { return list; }
    std::int32_t GetCheckPointIndex(CheckPoint*) override { return 0; }
    void RespawnAll() override {}
    // Both ends of the range count as inside. Outside it the outputs are set to -1 and the result
    // is false, which the death road must take as having no cell to report.
    bool GetCellIndex(vl::Vector3 position, std::int32_t& x, std::int32_t& z) override {
        const bool inside = position.z >= 0.f && position.z <= 10.f;
        x = inside ? 4 : -1;
        z = inside ? 1 : -1;
        return inside;
    }
    std::int32_t GetTotalCheckPoints() override { return 5; }
    std::int32_t GetProcessCheckPoints() override { return -1; }
    void ShowEffectText() override {}
    void UnlockNextMap() override {}
};

class FakeTracking : public IGameTrackingService {
public:
    void LoadingStart() override {}
    void LoadingEnd(float) override {}
    void LobbyStart() override {}
    void SelectMapEnter() override {}
    void NewMapEnter(int) override {}
    void GateMapEnter(int) override {}
    void LoadMapEnter(int) override {}
    void SelectMapClose() override {}
    void NoInternet() override {}
    void HaveInternet() override {}
    void SelectLevelMapIndex(int) override {}
    void ShopEnter() override {}
    void ShopClose() override {}
    void BuyItem(const std::string&) override {}
    void SpinEnter() override {}
    void CloseSpin() override {}
    void DailyRewardEnter() override {}
    void DailyRewardClose() override {}
    void EnterRank() override {}
    void CloseRank() override {}
    void WorldCheckPoint(int, int) override {}
    void WorldCompleted(int) override {}
    // The entry joins values from three sources: cell x and z from the checkpoint double, the
    // world id from the game manager's scene index, and the last checkpoint index. A death at z =
    // 5 therefore reads "dead point 4 1 2 3", and swapped arguments would show up in the text.
    void DeadPoint(int x, int z, int worldId, int checkPointIndex) override {
        Note("dead point " + std::to_string(x) + " " + std::to_string(z) + " " + std::to_string(worldId) +
             " " + std::to_string(checkPointIndex));
    }
    void InGameEnter(int) override {}
    void InCheckpointEnter(int, int) override {}
    void StartLevel(int) override {}
    void WinLevel(int) override {}
    void RetryLevel(int, int) override {}
    void SkipLevel(int, int) override {}
    void LoseLevel(int) override {}
    void ActionRewardpack(const std::string&, const std::string&) override {}
    void CheckPointReward(const std::string&, const std::string&) override {}
};

// A component as well as a port, so it can sit on a scene object. Unlike the services it is not
// registered through a static instance. It notes the name of the object it is told to release.
class FakePushZone : public vl::Component, public IPushZone {
public:
    void RemoveTarget(vl::GameObject* obj) override { Note("push zone lets go of " + obj->name()); }
};

class FakePlatform : public vl::Component, public IPlatform {
public:
    void RemoveTarget(vl::GameObject* obj) override { Note("platform lets go of " + obj->name()); }
};

// Built in the same way as the entry in PlaySfx, so the expected text follows the enum if its
// numbers change.
const std::string kDeadSound = "sfx " + std::to_string(static_cast<int>(SoundFXData::Dead));
const std::string kReviveSound = "sfx " + std::to_string(static_cast<int>(SoundFXData::Revive));

class HealthTest : public CharacterTest {
protected:
    void SetUp() override {
        // Has to come first: it resets the engine and creates the services object that the
        // references below are tied to.
        CharacterTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        Journal().clear();
        IAudioService::instance = vl::Ref<IAudioService>(services, &audio);
        IUIManager::Instance = vl::Ref<IUIManager>(services, &ui);
        ICheckPointManager::Instance = vl::Ref<ICheckPointManager>(services, &checkpoints);
        IGameTrackingService::Instance = std::make_shared<FakeTracking>();
        // Platforms first in the scene: the road still asks the push zones first.
        vl::GameObject::Create("Lift")->AddComponent<FakePlatform>();
        // Created after the platform on purpose. If the road went through the scene in creation
        // order, the platform's entry would come first in the journal.
        vl::GameObject::Create("Fan")->AddComponent<FakePushZone>();

        // z = 5 lies inside the cell of the checkpoint double, so a death here reports a death
        // point unless the test moves the character.
        hero = MakeCharacter({0, 0.02f, 5});
        hero->set_tag("Player");
        model = vl::GameObject::Create("Model", hero->transform());
        health = hero->AddComponent<Health>();
        health->model = model;
        dead = health->OnDead.Subscribe([] { Note("OnDead"); });
        revived = health->OnRevive.Subscribe([] { Note("OnRevive"); });
        // Lets the new components wake and start. The journal is then cleared, so a test sees only
        // the entries that it causes itself.
        Frames(2);
        Journal().clear();
    }
    // The static references point at doubles that are members of this fixture, so they must be
    // dropped before the fixture goes away. They are also released before the base class resets
    // the engine and with it the scene.
    void TearDown() override {
        IAudioService::instance.reset();
        IUIManager::Instance.reset();
        ICheckPointManager::Instance.reset();
        IGameTrackingService::Instance.reset();
        CharacterTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    FakeAudio audio;
    FakeUI ui;
    FakeCheckPoints checkpoints;
    vl::GameObject* hero = nullptr;
    vl::GameObject* model = nullptr;
    Health* health = nullptr;
    vl::Connection dead, revived;
};

// Any call to Damage on a living character is fatal, whatever the amount, and the points are not
// reduced. The death steps must run in one fixed order, and a character that is already dead must
// not run them again.
TEST_F(HealthTest, DamageOfZeroKillsOnceAndASecondCallOnlyLogs) {
    vl::LogCapture log;
    // The counter is not reset between tests, so the checks compare against its value before the
    // death.
    const int vibrations = vl::Handheld::vibrationCount();
    health->Damage(0);

    EXPECT_TRUE(health->GetIsDead());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(health->CurrentHP(), health->MaxHP());  // points stay full
    EXPECT_EQ(vl::Handheld::vibrationCount(), vibrations + 1);
    // Comparing the whole list pins the order as well as the content: the event first, then push
    // zones, platforms, sound, music, the death point and at last the lose screen.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"OnDead", "push zone lets go of Hero", "platform lets go of Hero",
                                        kDeadSound, "next music", "dead point 4 1 2 3", "lose screen"}));

    Journal().clear();
    health->Damage(100);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(vl::Handheld::vibrationCount(), vibrations + 1);
    // The log line is written before the check for being dead has any effect, so the ignored
    // second call counts too.
    EXPECT_EQ(log.Count("CALL DAMAGE"), 2);
}

struct DeathCase {
    const char* name;
    float z;  // where the character dies along the course
    bool vibrate;
    // Whether the death point must be reported, which depends on z alone and not on the vibration
    // setting.
    bool deadPoint;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through the interface class because HealthTest already derives from the test
// base; TestWithParam would bring in that base a second time.
class HealthDeath : public HealthTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(HealthDeath, ReportsTheDeathPointOnlyInsideACellAndAlwaysOpensTheLoseScreen) {
    const DeathCase& c = GetParam();
    MainGame::Scripts::GameService::Preference::GamePreference::Instance()->SetEnableVibrate(c.vibrate);
    // No frame runs between this move and the damage, so the death point has to come from the
    // position at the moment of death.
    mover->SetPosition({0, 0.02f, c.z});
    const int vibrations = vl::Handheld::vibrationCount();
    health->Damage(0);
    const auto& journal = Journal();
    // Counts the entry instead of comparing the whole journal, since the other steps are the same
    // in each case and are checked in full by the test above.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dead point 4 1 2 3"), c.deadPoint ? 1 : 0);
    EXPECT_EQ(journal.back(), "lose screen");
    EXPECT_EQ(vl::Handheld::vibrationCount(), vibrations + (c.vibrate ? 1 : 0));
}

// The cell covers z from 0 to 10, so 5 is inside, -3 falls short of it and 12 lies past it. The
// last case dies inside the cell with vibration off, which shows that the two outcomes don't
// depend on each other.
INSTANTIATE_TEST_SUITE_P(Cases, HealthDeath,
                         ::testing::Values(DeathCase{"inside a cell", 5.f, true, true},
                                           DeathCase{"before the reached checkpoint", -3.f, true, false},
                                           DeathCase{"past the next checkpoint", 12.f, true, false},
                                           DeathCase{"vibration switched off", 5.f, false, true}),
                         vl::test::CaseName{});

// Audio, UI and checkpoints are gone while tracking stays registered. Death must get through each
// absent service and still mark the character dead; for audio and UI a warning is expected too.
TEST_F(HealthTest, DeathWithoutTheServicesStillKillsAndLogs) {
    IAudioService::instance.reset();
    IUIManager::Instance.reset();
    ICheckPointManager::Instance.reset();
    vl::LogCapture log;
    health->Damage(0);
    EXPECT_TRUE(health->GetIsDead());
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no audio service"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no UI manager"));
}

TEST_F(HealthTest, ReviveOfTheLivingDoesNothing) {
    // Counted separately because the journal does not record health changes. A revive that
    // restored points without raising its own event would be noticed only here.
    int changes = 0;
    auto changed = health->OnHealthChanged.Subscribe([&] { ++changes; });
    health->Revive();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(HealthTest, ReviveOfTheDeadBringsItBackWithItsSound) {
    health->Damage(0);
    // Drops the entries of the death, so the comparison below covers the revive alone: first the
    // event, then the sound.
    Journal().clear();
    health->Revive();
    EXPECT_FALSE(health->GetIsDead());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnRevive", kReviveSound}));
}

TEST_F(HealthTest, DeathDropsDestroyedCollidersFromSensorsAndKeepsTheCharacters) {
    auto* sensor = vl::GameObject::Create("Sensor")->AddComponent<Sensor_Collider>();
    vl::Collider* gone = Box("Crate", {5, 0.5f, 5}, {1, 1, 1});
    // The list is filled by hand, so the test does not depend on trigger contacts. It holds one
    // collider that stays alive and one that is destroyed next.
    sensor->_collidingObjects.emplace_back(controller);
    sensor->_collidingObjects.emplace_back(gone);
    // Destroys the crate at once and not at the end of the frame, so the sensor already holds a
    // dead reference when the character dies.
    vl::Objects::DestroyImmediate(gone->gameObject());
    health->Damage(0);
    // Only the dead reference is removed. The character's own collider must stay in the list
    // although its owner has just died.
    ASSERT_EQ(sensor->_collidingObjects.size(), 1u);
    EXPECT_EQ(sensor->_collidingObjects[0].get(), controller);
}

TEST_F(HealthTest, HealthBarShowsTheShareOfPointsAndStaysFullThroughDeath) {
    auto* bar =
        vl::GameObject::Create("Bar", hero->transform())->AddComponent<Tarvick::Components::HealthBar>();
    auto* image = vl::GameObject::Create("Fill")->AddComponent<vl::Image>();
    // Starts empty, so the 0.5 read later must have been written by the bar.
    image->set_fillAmount(0.f);
    bar->fillImage = image;
    bar->set_enabled(false);
    bar->set_enabled(true);  // takes the image set after it woke

    health->MaxHealthPoints = 200;
    // Restoring nothing leaves the points at 100 but still makes the bar refresh against the new
    // maximum: 100 / 200 = 0.5.
    health->RestoreHealth(0);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    health->RestoreFullHealth();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);

    // A marker that matches no real share here. If death refreshed the bar, the full points would
    // turn it back to 1.
    image->set_fillAmount(0.25f);
    health->Damage(0);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);  // death does not touch the points
    health->Revive();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);

    // A disabled bar must no longer follow the points. With 200 points and a maximum of 400 an
    // active bar would show 0.5, so the image staying at 1 proves that it did not react.
    bar->set_enabled(false);
    health->MaxHealthPoints = 400;
    health->RestoreHealth(0);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
}

TEST_F(HealthTest, RagdollTakesOverAtDeathAndHandsBackAtRevive) {
    auto* animator = hero->AddComponent<vl::Animator>();
    vl::GameObject* limb = vl::GameObject::Create("Limb", hero->transform());
    auto* body = limb->AddComponent<vl::Rigidbody>();
    // The limb starts as it is while the animator drives it, kinematic and with its collider off.
    // Death has to flip all three switches and revive has to flip them back.
    body->set_isKinematic(true);
    auto* collider = limb->AddComponent<vl::SphereCollider>();
    collider->set_enabled(false);
    auto* ragdoll = hero->AddComponent<Tarvick::Components::Ragdoll>();
    ragdoll->bodies.emplace_back(body);
    ragdoll->colliders.emplace_back(collider);

    health->Damage(0);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(collider->enabled());
    health->Revive();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(collider->enabled());
}

struct TriggerCase {
    const char* name;
    // The tag that is spared. An empty string spares nobody, and the character in these cases is
    // tagged "Player".
    const char* ignoreTag;
    bool kills;
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class HealthDamageTrigger : public HealthTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(HealthDamageTrigger, DamagesWhatEntersUnlessItCarriesTheIgnoredTag) {
    const TriggerCase& c = GetParam();
    // The zone spans z from 7 to 9 while the character waits at z = 5, so the damage can only come
    // from the move into it.
    vl::BoxCollider* zone = Box("Spikes", {0, 1, 8}, {2, 2, 2}, true);
    auto* trigger = zone->gameObject()->AddComponent<Tarvick::Components::DamageTrigger>();
    trigger->ignoreTag = c.ignoreTag;
    mover->SetPosition({0, 0.02f, 8});
    // Gives the physics time to report the entry, since moving the character does not call the
    // trigger directly.
    Frames(3);
    EXPECT_EQ(health->GetIsDead(), c.kills);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthDamageTrigger,
                         ::testing::Values(TriggerCase{"no tag spared", "", true},
                                           TriggerCase{"another tag spared", "Respawn", true},
                                           TriggerCase{"the character's tag spared", "Player", false}),
                         vl::test::CaseName{});

}  // namespace
}  // namespace character_test
