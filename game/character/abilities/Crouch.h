#pragma once
// Crouch: a low walk with a shorter capsule, while the crouch input is held, or for as long as a ceiling
// lower than the standing capsule stays overhead after it was let go.
#include "engine/core/Layers.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

// The low-ceiling test of crouch and crawl: a sphere of `radius` cast `length` metres straight up from
// the feet against `mask` (triggers ignored) hits something more than `minHeight` above the feet.
bool CeilingAbove(const vl::Vector3& feet, float radius, float length, vl::LayerMask mask, float minHeight);

class Crouch : public AbstractAbility {
public:
    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // A ceiling over the standing capsule keeps the character crouched.
    bool ForcedCrouch() const;

    // Editor-set.
    vl::LayerMask obstaclesMask;        // what counts as a ceiling
    float capsuleHeightOnCrouch = 1.f;  // metres
    float speed = 3.f;                  // m/s

protected:
    VL_FIELDS_ACCESS(Crouch);

    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    float _defaultCapsuleHeight = 2.f;  // metres, from the capsule when made
    float _defaultCapsuleRadius = 0.28f;
};

}  // namespace Tarvick::Abilities
