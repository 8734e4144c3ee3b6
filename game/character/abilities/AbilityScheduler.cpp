/*
 * Runs one ability and at most one combat per character by polling them each frame. Awake hands
 * the abilities and combats the same CharacterActions record and subscribes to their stop events;
 * those events, not the stop calls themselves, clear the current ability or combat. Update then
 * chooses, updates the ability, updates or starts a combat, and raises OnUpdatedAbilities last, so
 * both have had their turn with the one-frame requests before listeners clear them.
 */
#include "game/character/abilities/AbilityScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace Tarvick {

VL_COMPONENT(AbilityScheduler);

using Abilities::AbstractAbility;
using Combat::AbstractCombat;

AbilityScheduler::AbilityScheduler() : actions(std::make_shared<CharacterActions>()) {}

void AbilityScheduler::Awake() {
    charAbilities.clear();
    charCombats.clear();
    connections.clear();
    const auto abilities = GetComponents<AbstractAbility>();
    const auto combats = GetComponents<AbstractCombat>();
    charAbilities.reserve(abilities.size());
    charCombats.reserve(combats.size());
    connections.reserve(abilities.size() + combats.size());
    // One stop handler per ability for the scheduler's life; it acts only for the current ability, so a
    // stop of any other can never clear the one that runs.
    for (AbstractAbility* ability : abilities) {
        ability->SetActionReference(actions);
        charAbilities.emplace_back(ability);
        connections.push_back(ability->abilityStopped.Subscribe(
            this, [this](AbstractAbility* stopped) { OnAbilityStoppedHandler(stopped); }));
    }
    for (AbstractCombat* combat : combats) {
        combat->SetActionReference(actions);
        charCombats.emplace_back(combat);
        connections.push_back(combat->OnCombatStop.Subscribe(
            this, [this](AbstractCombat* stopped) { OnCombatStoppedHandler(stopped); }));
    }
}

void AbilityScheduler::Update() {
    ChooseAbility();
    if (AbstractAbility* current = currentAbility.get()) current->UpdateAbility();
    // The ability may have stopped itself in its update, in which case the combats are asked about
    // a null ability here.
    UpdateCombats();
    OnUpdatedAbilities();
}

void AbilityScheduler::StopScheduler() {
    if (AbstractCombat* combat = currentCombat.get(); combat && combat->IsCombatRunning())
        combat->StopCombat();
    set_enabled(false);
}

void AbilityScheduler::StartScheduler() { set_enabled(true); }

void AbilityScheduler::StopCurrentAbility() {
    if (AbstractAbility* current = currentAbility.get()) current->ForceStop();
}

void AbilityScheduler::ChooseAbility() {
    AbstractAbility* current = currentAbility.get();
    AbstractCombat* combat = currentCombat.get();
    const bool combatRunning = combat && combat->IsCombatRunning();

    AbstractAbility* candidate = current;
    for (const auto& entry : charAbilities) {
        AbstractAbility* ability = entry.get();
        if (!ability) continue;
        if (ability == current && !ability->AllowRestart()) continue;
        if (!ability->ReadyToRun()) continue;
        // With a current priority of 5, a ready 5 is skipped and a ready 7 takes over; a later 7
        // then loses to the first.
        if (candidate && candidate != ability && ability->AbilityPriority() <= candidate->AbilityPriority())
            continue;
        if (combatRunning && !combat->IsAbilityAllowed(ability)) continue;
        candidate = ability;
    }
    if (!candidate) return;
    // Because candidate began as current, an ability that allows a restart gets one even when its
    // ReadyToRun is false. The air jump depends on that: while AirControlAbility falls, its
    // ReadyToRun returns false and only AllowRestart lets the second jump through.
    if (candidate == current && !current->AllowRestart()) return;

    // Displacement and restart always stop the old run, tear-down included: the 0.1 s guard is only for an
    // ability's own stop, and a refused stop here would leave it running beside its successor.
    if (current) current->ForceStop();
    candidate->StartAbility();
    currentAbility = candidate;
    OnAbilityStarted(candidate);
    if (combatRunning) combat->SetCurrentAbility(candidate);
}

void AbilityScheduler::OnAbilityStoppedHandler(AbstractAbility* ability) {
    if (ability != currentAbility.get()) return;
    // Both references change before the event, so listeners find CurrentAbility() empty and the
    // stopped ability in LastAbility().
    lastAbility = currentAbility;
    currentAbility.reset();
    OnAbilityStopped(ability);
}

void AbilityScheduler::UpdateCombats() {
    if (AbstractCombat* combat = currentCombat.get(); combat && combat->IsCombatRunning()) {
        combat->UpdateCombat();
        return;
    }
    for (const auto& entry : charCombats) {
        AbstractCombat* combat = entry.get();
        if (!combat || !combat->CombatReadyToRun() || !combat->IsAbilityAllowed(currentAbility.get()))
            continue;
        // Set before StartCombat, so a stop raised during the start is recognised by
        // OnCombatStoppedHandler. The first UpdateCombat comes in the next frame at the earliest.
        currentCombat = combat;
        combat->SetCurrentAbility(currentAbility.get());
        combat->StartCombat();
        OnCombatUpdate();
        return;
    }
}

void AbilityScheduler::OnCombatStoppedHandler(AbstractCombat* combat) {
    if (combat != currentCombat.get()) return;
    currentCombat.reset();
    OnCombatUpdate();
}

}  // namespace Tarvick
