#pragma once
// Dance: the dance-floor ability. Standing on a floor of `groundLayer` the character plays the animator
// trigger `triggerName` once; it plays again only after it has left the floor and come back.
#include <string>

#include "engine/core/Layers.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Abilities {

class Dance : public AbstractAbility {
public:
    static constexpr float kRayLift = 0.1f;   // metres above the feet the floor ray starts
    static constexpr float kRayLength = 1.f;  // metres it reaches down

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // The ground straight under the character is a dance floor.
    bool OnDanceFloor() const;

    // Editor-set.
    std::string triggerName = "Dance";
    vl::LayerMask groundLayer;  // the dance floors' layers

protected:
    VL_FIELDS_ACCESS(Dance);

    bool _hasPlayedDance = false;
};

}  // namespace Tarvick::Abilities
