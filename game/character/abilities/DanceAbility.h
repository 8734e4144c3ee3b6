#pragma once
// DanceAbility: a dance on request (bots ask for it through the record's `dance`), or for good with
// `danceNow`. The character stands still; the dance animation itself starts `timer` seconds after the
// request, and that delayed start still happens when the request has ended in between.
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
}

namespace Tarvick::Abilities {

class DanceAbility : public AbstractAbility {
public:
    static constexpr const char* kDefaultDance = "Dance 0";
    static constexpr const char* kDelayedDance = "PlayDance";  // the delayed call's receiver

    DanceAbility();
    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    bool IsDanced() const { return isdanced; }

    // Editor-set.
    std::string nameDance;  // the animator state; "Dance 0" when left empty
    bool danceNow = false;  // dance for good
    float timer = 0.5f;     // seconds from the request to the dance animation

protected:
    VL_FIELDS_ACCESS(DanceAbility);

    void PlayDance();

    bool isdanced = false;
    Components::IMover* _mover = nullptr;
};

}  // namespace Tarvick::Abilities
