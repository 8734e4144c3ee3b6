/*
 * Plays a timed spawn animation whenever the action record's spawn flag is raised, which a revive
 * does through the subscription made in OnEnable. Starting sets isSpawning and schedules
 * StopSpawning after timer seconds; that call clears the flag and stops the ability. Clearing the
 * flag elsewhere ends the spawn early, on the next update.
 */
#include "game/character/abilities/SpawnAbility.h"

#include "engine/math/Vector2.h"
#include "game/character/health/Health.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(SpawnAbility, fields.Base<AbstractAbility>().Add("timer", &SpawnAbility::timer));

SpawnAbility::SpawnAbility() { RegisterReceiver(kDelayedStop, &SpawnAbility::StopSpawning); }

void SpawnAbility::Awake() {
    _health = GetComponent<Components::Health>();
    _mover = GetComponent<Components::IMover>();
}

void SpawnAbility::OnEnable() {
    // Retries the lookup, in case Awake found no Health.
    if (!_health) _health = GetComponent<Components::Health>();
    if (Components::Health* health = _health.get())
        reviveConnection = health->OnRevive.Subscribe(this, [this] {
            if (_action) _action->spawn = true;
        });
}

void SpawnAbility::OnDisable() { reviveConnection = vl::Connection(); }

bool SpawnAbility::ReadyToRun() { return _action && _action->spawn && !isSpawning; }

void SpawnAbility::OnStartAbility() {
    if (isSpawning) return;
    SetAnimationState(kSpawnState, 0.1f);
    isSpawning = true;
    Invoke(kDelayedStop, timer);
}

void SpawnAbility::UpdateAbility() {
    if (!_action) return;
    if (!_action->spawn) {
        StopAbility();
        if (!IsAbilityRunning()) return;
    }
    if (_mover) _mover->Move(vl::Vector2::zero, 0.f, true);
}

void SpawnAbility::StopSpawning() {
    // The request is cleared before stopping: OnStopAbility resets isSpawning, so a flag still set
    // would make ReadyToRun true again.
    if (_action) _action->spawn = false;
    StopAbility();
}

void SpawnAbility::OnStopAbility() {
    CancelInvoke();
    isSpawning = false;
}

}  // namespace Tarvick::Abilities
