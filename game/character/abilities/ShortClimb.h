#pragma once
// ShortClimb: pulls an airborne character up onto an edge between minClimbHeight and maxClimbHeight above
// its feet. The clip's root motion carries it, bent by target matching so that the root lands on the edge.
#include <string>

#include "engine/core/Layers.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Debugging {
class CastDebug;
}

namespace Tarvick::Abilities {

class ShortClimb : public AbstractAbility {
public:
    // Normalised times of the clip between which the root is matched onto the edge.
    static constexpr float kMatchStart = 0.15f;
    static constexpr float kMatchEnd = 0.42f;

    void Awake() override;
    void Start() override;

    // Airborne, and the short-climb search finds an edge.
    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // The search: on success TargetHit is the edge's top, its normal the wall's, flattened, facing the
    // character.
    bool FindEdge();
    const vl::RaycastHit& TargetHit() const { return _targetHit; }
    // Where the root is matched to: onto the top by half the capsule's radius, 5 cm under its surface.
    vl::Vector3 MatchPosition();

    // Editor-set.
    vl::LayerMask shortClimbMask;  // what can be climbed
    float overlapRadius = 0.75f;   // metres; also how far ahead the wall is looked for
    float capsuleCastRadius = 0.2f;
    float capsuleCastHeight = 1.f;  // metres above the feet the wall probe reaches
    float minClimbHeight = 0.5f;    // metres above the feet
    float maxClimbHeight = 1.5f;
    std::string shortClimbAnimState = "Short Climb";

protected:
    VL_FIELDS_ACCESS(ShortClimb);

    vl::RaycastHit _targetHit;
    bool _hasMatchTarget = false;
    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    Debugging::CastDebug* _debug = nullptr;  // on the same object; null when absent
};

}  // namespace Tarvick::Abilities
