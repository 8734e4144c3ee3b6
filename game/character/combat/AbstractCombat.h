#pragma once
// AbstractCombat: a layer that may run beside an ability (aiming, firing). The scheduler drives it, but
// the game has no combat of its own; a character without combats schedules its abilities alone.
#include <memory>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/character/abilities/CharacterActions.h"

namespace Tarvick::Abilities {
class AbstractAbility;
}

namespace Tarvick::Combat {

class AbstractCombat : public vl::Component {
public:
    AbstractCombat();

    virtual bool CombatReadyToRun() = 0;
    virtual void UpdateCombat() = 0;
    virtual void OnStartCombat() = 0;
    virtual void OnStopCombat() = 0;

    bool IsCombatRunning() const { return isCombatRunning; }

    // Running = true, OnStartCombat, startedTime = now.
    void StartCombat();
    // stoppedTime = now, running = false, OnStopCombat, the ability beside it cleared, OnCombatStop.
    void StopCombat();
    void SetActionReference(std::shared_ptr<CharacterActions> record) { _action = std::move(record); }
    void SetCurrentAbility(Abilities::AbstractAbility* ability);
    // True when the ability is one of AllowedAbilities (the same component); false for an empty list.
    bool IsAbilityAllowed(const Abilities::AbstractAbility* ability) const;

    vl::Event<AbstractCombat*> OnCombatStop;

    std::vector<vl::Ref<Abilities::AbstractAbility>> AllowedAbilities;  // editor-set
    float startedTime = 0.f;                                            // seconds of game time
    float stoppedTime = 0.f;

protected:
    std::shared_ptr<CharacterActions> _action;            // replaced by the scheduler's record
    vl::Ref<Abilities::AbstractAbility> _abilityRunning;  // the ability running beside this combat

private:
    bool isCombatRunning = false;
};

}  // namespace Tarvick::Combat
