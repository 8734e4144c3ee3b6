#pragma once
// SpawnAbility: the spawn animation, played standing still when the scene starts (a new action record asks
// for it) and after every revive, for `timer` seconds; then it clears the request and stops by itself.
#include "engine/async/Event.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class Health;
class IMover;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

class SpawnAbility : public AbstractAbility {
public:
    static constexpr const char* kSpawnState = "SpawnAbility";
    static constexpr const char* kDelayedStop = "StopSpawning";  // the delayed call's receiver

    SpawnAbility();
    void Awake() override;
    // Listens to the character's revive while enabled: each revive asks for the spawn again.
    void OnEnable() override;
    void OnDisable() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    // Cancels the pending delayed stop, so a displaced spawn stops nothing later.
    void OnStopAbility() override;

    bool IsSpawning() const { return isSpawning; }

    // Editor-set.
    float timer = 0.5f;  // seconds the spawn plays

protected:
    VL_FIELDS_ACCESS(SpawnAbility);

    // The delayed stop: the spawn is over.
    void StopSpawning();

    bool isSpawning = false;
    vl::Ref<Components::Health> _health;
    Components::IMover* _mover = nullptr;
    vl::Connection reviveConnection;
};

}  // namespace Tarvick::Abilities
