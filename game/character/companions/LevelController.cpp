/*
 * Looks up the player at start and reloads the active scene through a delayed coroutine. The
 * restarting flag spans the wait, from RestartLevel to the coroutine's resumption, and turns away
 * calls made in between.
 */
#include "game/character/companions/LevelController.h"

#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "game/character/health/Health.h"

namespace Tarvick::Components {

VL_COMPONENT(LevelController, fields.Add("delayToRestartLevel", &LevelController::delayToRestartLevel));

void LevelController::Start() {
    player = vl::GameObject::FindWithTag("Player");
    if (vl::GameObject* found = player.get()) {
        playerHealth = found->GetComponent<Health>();
    } else {
        vl::LogWarning(gameObject()->name() + ": no object tagged \"Player\"", this);
    }
}

void LevelController::RestartLevel() {
    if (restarting) return;
    // The flag is raised only if the coroutine started; otherwise nothing would lower it and later
    // restarts would be refused.
    if (vl::StartCoroutine(this, RestartAfterDelay())) restarting = true;
}

vl::Routine LevelController::RestartAfterDelay() {
    co_await vl::WaitForSeconds{delayToRestartLevel};
    // A load that fails leaves this scene in place, and a later call may try again.
    restarting = false;
    if (vl::Scene* scene = vl::SceneManager::GetActiveScene()) {
        // A copy, so the string does not depend on the old scene during the load.
        const std::string name = scene->name();
        vl::SceneManager::LoadScene(name);
    }
}

}  // namespace Tarvick::Components
