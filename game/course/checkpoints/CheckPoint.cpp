/*
 * Runs a checkpoint from its sensor's enter event to the reward, the arrows, the next map's
 * decorations and the saved progress. Start first settles whether the checkpoint was already
 * reached by asking the checkpoint manager. From then on the triggered flag decides whether an
 * entry counts. HandleEnter takes a player through the whole sequence, whose order matters, while
 * a bot goes straight to SaveCheckpoint. The services are looked up at each use, and most steps
 * are skipped, often with a warning, when theirs is absent.
 */
#include "game/course/checkpoints/CheckPoint.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Handheld.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/mobile/InputMovingZone.h"
#include "game/course/checkpoints/CheckPointUser.h"
#include "game/course/checkpoints/RewardInGame.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/Sensor_Collider.h"

VL_COMPONENT(CheckPoint, fields.Add("sensor", &CheckPoint::sensor)
                             .Add("isFreeReward", &CheckPoint::isFreeReward)
                             .Add("isSpinTicket", &CheckPoint::isSpinTicket)
                             .Add("spawnPoint", &CheckPoint::spawnPoint)
                             .Add("redArrow", &CheckPoint::redArrow)
                             .Add("greenArrow", &CheckPoint::greenArrow)
                             .Add("triggered", &CheckPoint::triggered)
                             .Add("isFinalCheckPoint", &CheckPoint::isFinalCheckPoint)
                             .Add("isKeyUnlockMap", &CheckPoint::isKeyUnlockMap)
                             .Add("dice", &CheckPoint::dice)
                             .Add("key", &CheckPoint::key)
                             .Add("gate", &CheckPoint::gate)
                             .Add("_showReward", &CheckPoint::_showReward)
                             .Add("_particleSystem", &CheckPoint::_particleSystem));

namespace {

using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::Interfaces::IAdService;
using MainGame::Services::Interfaces::IAudioService;
using MainGame::Services::Interfaces::IGameTrackingService;

constexpr const char* kNoManager = "CheckpointManager chưa được khởi tạo!";

std::string ActiveSceneName() {
    const vl::Scene* scene = vl::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// An unset reference is passed over, so a checkpoint may leave out decorations it does not use.
void Show(const vl::Ref<vl::GameObject>& object, bool on) {
    if (vl::GameObject* go = object.get()) go->SetActive(on);
}

}  // namespace

CheckPoint::CheckPoint()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

// OnDisable drops both connections, so entries count only while the component is enabled, and
// enabling it again does not subscribe twice.
void CheckPoint::OnEnable() {
    Sensor_Collider* s = sensor.get();
    if (!s) return;
    enterConnection = s->OnObjectEnter.Subscribe(this, [this](vl::GameObject* go) { HandleEnter(go); });
    exitConnection = s->OnObjectExit.Subscribe(this, [this](vl::GameObject* go) { HandleExit(go); });
}

void CheckPoint::OnDisable() {
    enterConnection.Disconnect();
    exitConnection.Disconnect();
}

void CheckPoint::Start() {
    if (!sensor) return;
    // Holds until the manager has answered. Without a manager it stays true, and HandleEnter then
    // ignores entries.
    triggered = true;
    Show(redArrow, true);
    Show(greenArrow, false);
    ICheckPointManager* manager = ICheckPointManager::Instance.get();
    if (!manager) {
        vl::LogWarningFormat(this, "{}", kNoManager);
        return;
    }
    // A true answer means not yet reached, so the sensor stays on and entries count. Otherwise
    // BeTrigged restores the reached look without a reward, sound or report.
    if (manager->CompareLastCheckpoint(this)) {
        triggered = false;
    } else {
        BeTrigged();
    }
    // Needed for the unreached case. After BeTrigged it only repeats the same result.
    SetUpKeyNextMap();
}

void CheckPoint::Reset() {
    Sensor_Collider* s = sensor.get();
    if (!s) return;
    s->gameObject()->SetActive(true);
    triggered = false;
    Show(redArrow, true);
    Show(greenArrow, false);
}

void CheckPoint::BeTrigged() {
    Sensor_Collider* s = sensor.get();
    if (!s) return;
    s->gameObject()->SetActive(false);
    // Must be set before SetUpKeyNextMap, which reads it to decide on the gate. It also makes
    // HandleEnter drop later entries, a bot's included, until Reset.
    triggered = true;
    Show(redArrow, false);
    Show(greenArrow, true);
    SetUpKeyNextMap();
}

void CheckPoint::SetUpKeyNextMap() {
    if (!sensor) return;
    IGameManager* game = IGameManager::Instance.get();
    if (!game) return;
    // The next map is already open once the level has reached this scene's index. With index 5,
    // levels 5 and up return here and leave the decorations as they are, while level 4 goes on.
    if (preferenceService->GetLevel() >= game->GetSceneIndexFromOrder(ActiveSceneName())) return;
    Show(dice, !isKeyUnlockMap);
    Show(key, isKeyUnlockMap);
    Show(gate, isKeyUnlockMap && triggered);
}

void CheckPoint::SaveCheckpoint(CheckPointUser* user) {
    if (!user) return;
    if (user->gameObject()->CompareTag("Player")) {
        // A player's progress needs the manager. Without one the method returns before the respawn
        // point below changes, while a bot never gets into this branch.
        ICheckPointManager* manager = ICheckPointManager::Instance.get();
        if (!manager) {
            vl::LogWarningFormat(this, "{}", kNoManager);
            return;
        }
        manager->SetCheckPointLastIndex(this);
    }
    user->_currentCheckpoint = this;
}

void CheckPoint::Vibrate() {
    if (preferenceService && preferenceService->IsEnableVibrate()) vl::Handheld::Vibrate();
}

void CheckPoint::HandleExit(vl::GameObject* /*go*/) {}

void CheckPoint::HandleEnter(vl::GameObject* go) {
    if (triggered || !go) return;
    CheckPointUser* user = go->GetComponent<CheckPointUser>();
    if (!user) return;

    if (go->CompareTag("Player")) {
        if (vl::ParticleSystem* particles = _particleSystem.get()) particles->Play();
        if (IAudioService* audio = IAudioService::instance.get()) {
            audio->PlaySfx(SoundFXData::CheckPoint);
        } else {
            vl::LogWarningFormat(this, "{}: no audio service; the checkpoint sound is skipped.",
                                 gameObject()->name());
        }
        Vibrate();
        // The reward comes before BeTrigged and the win screen, and it is given at most once per
        // reach because triggered was still false on entry.
        GiveReward();
        BeTrigged();

        ICheckPointManager* manager = ICheckPointManager::Instance.get();
        if (isKeyUnlockMap) {
            // Comes after BeTrigged, so the decorations were chosen by the level as it stood
            // before the unlock.
            if (manager) manager->UnlockNextMap();
        }
        if (isFinalCheckPoint) {
            if (IUIManager* ui = IUIManager::Instance.get()) {
                ui->OpenGameWin();
            } else {
                vl::LogWarningFormat(this, "{}: no UI manager; the win screen is not opened.",
                                     gameObject()->name());
            }
        }
        IGameTrackingService* tracking = IGameTrackingService::Instance.get();
        IGameManager* game = IGameManager::Instance.get();
        // The report needs all three services. The warning names just the first one absent, in the
        // order tracking, game manager, checkpoint manager.
        if (tracking && game && manager) {
            tracking->WorldCheckPoint(game->GetSceneIndex(ActiveSceneName()),
                                      manager->GetCheckPointIndex(this));
        } else {
            vl::LogWarningFormat(this, "{}: the checkpoint is not reported (no {}).", gameObject()->name(),
                                 !tracking ? "game tracking"
                                 : !game   ? "game manager"
                                           : "checkpoint manager");
        }
    }
    // Shared by player and bot. A bot arrives here with triggered still false, so the player can
    // still earn the reward afterwards.
    SaveCheckpoint(user);
}

void CheckPoint::ReleaseStick() {
    inputZone = vl::FindObjectOfType<Tarvick::Mobile::InputMovingZone>();
    if (Tarvick::Mobile::InputMovingZone* zone = inputZone.get()) zone->JoyReset();
}

void CheckPoint::GiveReward() {
    MainGame::UI::IShowReward* station = _showReward.get();
    // A free checkpoint without a station falls through to the ticket or coins, since the ad
    // branch needs a station too.
    if (isFreeReward && station) {
        ReleaseStick();
        // Set before the popup opens, so that it is already in place when ShowRewardInGame runs.
        station->set_skipAds(true);
        station->ShowRewardInGame();
        return;
    }
    // The final checkpoint opens the win screen, so it never offers the item for an ad.
    if (!isFinalCheckPoint && station && !isFreeReward) {
        IAdService* ads = IAdService::instance.get();
        IGameManager* game = IGameManager::Instance.get();
        // These warnings do not end the method: with either service absent, or no ad ready or
        // allowed, the player still gets the ticket or coins below.
        if (!ads) vl::LogWarningFormat(this, "{}: no ad service; no ad offer.", gameObject()->name());
        if (!game) vl::LogWarningFormat(this, "{}: no game manager; no ad offer.", gameObject()->name());
        if (ads && game && ads->IsAvailableInter() && game->CanShowInter()) {
            ReleaseStick();
            station->ShowRewardInGame();
            return;
        }
    }
    // Reached when no popup was opened. Without a RewardInGame on this object the player gets
    // nothing.
    RewardInGame* reward = gameObject()->GetComponent<RewardInGame>();
    if (!reward) return;
    if (isSpinTicket) {
        reward->AddTicket();
    } else {
        reward->AddCash();
    }
}
