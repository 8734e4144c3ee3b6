#pragma once
// AbilityScheduler: once a frame it picks the single ability a character runs, switches to it and
// updates it, then lets the controllers clear their one-frame inputs (OnUpdatedAbilities). The
// character's abilities and combats are gathered when the scheduler wakes, in component order, which is
// the tie order: among ready abilities of equal priority the earlier one wins, and a running ability is
// displaced only by a ready one of strictly higher priority.
#include <memory>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/abilities/CharacterActions.h"
#include "game/character/combat/AbstractCombat.h"

namespace Tarvick {

class AbilityScheduler : public vl::Component {
public:
    AbilityScheduler();

    void Awake() override;
    void Update() override;

    // Stops a running combat and disables the scheduler: the current ability is kept, neither stopped
    // nor updated, until StartScheduler.
    void StopScheduler();
    void StartScheduler();
    // Stops the current ability with its tear-down, as a displacement does; nothing when none runs.
    void StopCurrentAbility();

    Abilities::AbstractAbility* CurrentAbility() const { return currentAbility.get(); }
    Abilities::AbstractAbility* LastAbility() const { return lastAbility.get(); }
    Combat::AbstractCombat* CurrentCombat() const { return currentCombat.get(); }

    const std::vector<vl::Ref<Abilities::AbstractAbility>>& CharAbilities() const { return charAbilities; }
    const std::vector<vl::Ref<Combat::AbstractCombat>>& CharCombats() const { return charCombats; }
    const std::shared_ptr<CharacterActions>& characterActions() const { return actions; }

    vl::Event<> OnUpdatedAbilities;                           // end of every scheduled frame
    vl::Event<Abilities::AbstractAbility*> OnAbilityStopped;  // the ability that was current
    vl::Event<Abilities::AbstractAbility*> OnAbilityStarted;
    vl::Event<> OnCombatUpdate;  // a combat started or stopped

private:
    void ChooseAbility();
    void UpdateCombats();
    void OnAbilityStoppedHandler(Abilities::AbstractAbility* ability);
    void OnCombatStoppedHandler(Combat::AbstractCombat* combat);

    std::shared_ptr<CharacterActions> actions;
    std::vector<vl::Ref<Abilities::AbstractAbility>> charAbilities;
    std::vector<vl::Ref<Combat::AbstractCombat>> charCombats;
    vl::Ref<Abilities::AbstractAbility> currentAbility;
    vl::Ref<Abilities::AbstractAbility> lastAbility;
    vl::Ref<Combat::AbstractCombat> currentCombat;
    std::vector<vl::Connection>
        connections;  // one stop handler per ability and combat, for the scheduler's life
};

}  // namespace Tarvick
