#pragma once
// LevelController: restarts the level a while after asking. Finds the player ("Player" tag) and its
// Health when it starts.
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Tarvick::Components {

class Health;

class LevelController : public vl::Component {
public:
    void Start() override;

    // Reloads the active scene by name after delayToRestartLevel seconds of game time; a second call
    // while waiting does not start a second reload.
    void RestartLevel();

    float delayToRestartLevel = 2.f;  // editor-set; seconds

    vl::GameObject* Player() const { return player.get(); }
    Health* PlayerHealth() const { return playerHealth.get(); }

private:
    vl::Routine RestartAfterDelay();

    vl::Ref<vl::GameObject> player;
    vl::Ref<Health> playerHealth;
    bool restarting = false;
};

}  // namespace Tarvick::Components
