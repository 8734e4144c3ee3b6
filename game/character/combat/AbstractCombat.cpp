/*
 * Wraps a subclass's start and stop hooks with the running flag, the two timestamps and the stop
 * event.
 */
#include "game/character/combat/AbstractCombat.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Combat {

VL_COMPONENT(AbstractCombat, fields.Add("AllowedAbilities", &AbstractCombat::AllowedAbilities));

AbstractCombat::AbstractCombat() : _action(std::make_shared<CharacterActions>()) {}

void AbstractCombat::StartCombat() {
    // Set before the hook, so OnStartCombat already finds IsCombatRunning() true.
    isCombatRunning = true;
    OnStartCombat();
    startedTime = vl::Time::time();
}

void AbstractCombat::StopCombat() {
    stoppedTime = vl::Time::time();
    isCombatRunning = false;
    OnStopCombat();
    // Cleared after OnStopCombat, so the hook can still use the ability, but before OnCombatStop's
    // listeners run.
    _abilityRunning.reset();
    OnCombatStop(this);
}

void AbstractCombat::SetCurrentAbility(Abilities::AbstractAbility* ability) { _abilityRunning = ability; }

bool AbstractCombat::IsAbilityAllowed(const Abilities::AbstractAbility* ability) const {
    if (!ability) return false;
    for (const auto& allowed : AllowedAbilities) {
        if (allowed.get() == ability) return true;
    }
    return false;
}

}  // namespace Tarvick::Combat
