#pragma once
// A test ability: ready when told, counts its starts, updates and stops, and can run a step every update.
#include <functional>

#include "game/character/abilities/AbstractAbility.h"

namespace character_test {

class ProbeAbility : public Tarvick::Abilities::AbstractAbility {
public:
    bool ready = false;
    bool restart = false;
    int starts = 0;
    int updates = 0;
    int stops = 0;
    std::function<void(ProbeAbility&)> onUpdate;

    void SetPriority(int priority) { abilityPriority = priority; }
    const std::shared_ptr<Tarvick::CharacterActions>& Actions() const { return _action; }

    bool ReadyToRun() override { return ready; }
    void OnStartAbility() override { ++starts; }
    void UpdateAbility() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    bool AllowRestart() override { return restart; }
    void OnStopAbility() override { ++stops; }
};

}  // namespace character_test
