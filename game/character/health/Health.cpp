/*
 * Takes a character through death and back. Damage goes through CallDead, which sets isDead and
 * raises OnDead, and then clears the course, vibrates and reports the death. Revive takes the
 * opposite way through CallRevive and refills the points. Both test isDead first, so a second hit
 * on the dead or a revive of the living changes nothing. The health bar, the ragdoll and the touch
 * controls are not called from here: they follow the events.
 */
#include "game/character/health/Health.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Handheld.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/health/CourseTargets.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"

namespace Tarvick::Components {

VL_COMPONENT(Health, fields.Add("MaxHealthPoints", &Health::MaxHealthPoints)
                         .Add("smokeEffect", &Health::smokeEffect)
                         .Add("model", &Health::model));

namespace {

using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::Interfaces::IAudioService;
using MainGame::Services::Interfaces::IGameTrackingService;

}  // namespace

// The preference service is fetched once and held by shared ownership, so it lives at least as
// long as this component.
Health::Health()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

void Health::Start() { RestoreFullHealth(); }

void Health::Damage(std::int32_t /*damagePoints*/) {
    vl::Log("CALL DAMAGE", this);
    // CallDead makes the same test, but this one also keeps the course clearing, the vibration and
    // the report from running twice for one death.
    if (isDead) return;
    CallDead();
    RemoveTargetFromCourse(gameObject());
    Vibrate();
    ReportDeath();
}

// Each service is looked up on its own, and a missing one costs only its own step: without audio,
// for example, the lose screen still opens.
void Health::ReportDeath() {
    if (IAudioService* audio = IAudioService::instance.get()) {
        audio->PlaySfx(SoundFXData::Dead);
        audio->NextMusic();
    } else {
        vl::LogWarning(
            gameObject()->name() + ": no audio service; the death sound and next track are skipped", this);
    }

    if (ICheckPointManager* checkpoints = ICheckPointManager::Instance.get()) {
        std::int32_t xIndex = -1;
        std::int32_t zIndex = -1;
        // When the position maps to no cell, the death point is left out without a warning, and
        // the lose screen still follows.
        if (checkpoints->GetCellIndex(transform()->position(), xIndex, zIndex)) {
            IGameManager* manager = IGameManager::Instance.get();
            IGameTrackingService* tracking = IGameTrackingService::Instance.get();
            vl::Scene* scene = vl::SceneManager::GetActiveScene();
            if (manager && tracking && scene) {
                tracking->DeadPoint(xIndex, zIndex, manager->GetSceneIndex(scene->name()),
                                    checkpoints->GetCheckPointLastIndex());
            } else {
                vl::LogWarning(gameObject()->name() + ": the death point is not reported (" +
                                   (manager ? "no game tracking" : "no game manager") + ")",
                               this);
            }
        }
    }

    if (IUIManager* ui = IUIManager::Instance.get()) {
        ui->OpenGameLose();
    } else {
        vl::LogWarning(gameObject()->name() + ": no UI manager; the lose screen is not opened", this);
    }
}

void Health::Revive() {
    if (!isDead) return;
    // Comes before the refill, so that listeners to OnHealthChanged already find a living
    // character.
    CallRevive();
    _currentHP = MaxHealthPoints;
    OnHealthChanged();
    if (IAudioService* audio = IAudioService::instance.get()) audio->PlaySfx(SoundFXData::Revive);
}

void Health::CallDead() {
    if (isDead) return;
    if (vl::ParticleSystem* smoke = smokeEffect.get()) smoke->Play();
    if (vl::GameObject* body = model.get()) body->SetActive(false);
    // Set before the event, so that a listener asking GetIsDead gets true and a Damage call made
    // from a listener returns early.
    isDead = true;
    OnDead();
}

// Has no isDead test of its own, unlike Revive: calling it on a living character raises OnRevive
// again.
void Health::CallRevive() {
    if (vl::GameObject* body = model.get()) body->SetActive(true);
    isDead = false;
    OnRevive();
}

void Health::RestoreFullHealth() {
    _currentHP = MaxHealthPoints;
    OnHealthChanged();
}

void Health::RestoreHealth(std::int32_t amount) {
    // With 90 of 100 points, an amount of 30 gives 100, not 120. isDead is not touched, so points
    // alone do not bring a character back.
    _currentHP = std::min(_currentHP + amount, MaxHealthPoints);
    OnHealthChanged();
}

void Health::Vibrate() {
    if (preferenceService && preferenceService->IsEnableVibrate()) vl::Handheld::Vibrate();
}

}  // namespace Tarvick::Components
