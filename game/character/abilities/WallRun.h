#pragma once
// WallRun: a character that jumps at a marked wall (a WallRunTrigger in the wall-run layers) runs along it
// for one animation with gravity off, after a short snap to a fixed distance off the wall.
#include <array>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/character/abilities/AbstractAbility.h"

namespace vl {
class Collider;
}

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Climbing {
class WallRunTrigger;
}

namespace Tarvick::Abilities {

class WallRun : public AbstractAbility {
public:
    static constexpr float kMinRiseSpeed = 1.f;      // m/s upward the character must still be rising at
    static constexpr float kMaxFacingWall = 0.5f;    // dot of wall normal and heading must stay below
    static constexpr float kMinAlongRun = 0.1f;      // dot of run direction and heading must exceed
    static constexpr std::size_t kMaxOverlaps = 16;  // colliders the wall search looks at

    void Awake() override;

    // Airborne, rising faster than kMinRiseSpeed, and a marked wall is found.
    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // The wall search; the marker found becomes the current wall.
    bool FindWall();
    Climbing::WallRunTrigger* Wall() const { return _wall.get(); }
    vl::Vector3 SnapTarget() const { return _targetPos; }

    // Editor-set.
    vl::LayerMask wallRunMask;    // the layers of the markers' trigger volumes
    float wallRunSpeed = 5.f;     // m/s along the run direction
    float smoothnessTime = 0.1f;  // seconds of the snap onto the wall
    float offsetFromWall = 0.3f;  // metres between the wall's surface and the character's position
    std::string wallRunAnimState = "Wall Run";
    std::string mirrorBoolParameter = "Mirror";

protected:
    VL_FIELDS_ACCESS(WallRun);

    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    vl::Ref<Climbing::WallRunTrigger> _wall;
    std::array<vl::Collider*, kMaxOverlaps> _overlaps{};

    vl::Vector3 _startPos;
    vl::Vector3 _targetPos;
    vl::Quaternion _startRot = vl::Quaternion::identity;
    vl::Quaternion _targetRot = vl::Quaternion::identity;
    float _weight = 1.f;
    float _step = 0.f;  // weight per second
};

}  // namespace Tarvick::Abilities
