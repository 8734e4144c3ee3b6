#pragma once
// Roll: a short ground roll with a lowered capsule. It starts on a roll request, and by itself after a
// hard landing and after a finished slide. Before it rolls it probes the ground ahead, so that its speed
// never carries the character over an edge within one roll.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

class AirControlAbility;

// What the roll asks of a slide ability on the same character: a slide that has just finished, which
// the roll takes over (and clears) once the character stands on the ground.
class ISlideDone {
public:
    virtual ~ISlideDone() = default;
    virtual bool IsSlideDone() const = 0;
    virtual void ClearSlideDone() = 0;
};

class Roll : public AbstractAbility {
public:
    static constexpr float kProbeStep = 0.1f;     // metres between two ground probes
    static constexpr float kProbeLength = 1.f;    // metres each probe reaches down
    static constexpr float kProbeLift = 0.1f;     // metres above the feet the probes start
    static constexpr float kTurnPerFrame = 0.1f;  // share of the way to the roll's yaw turned each frame

    void Awake() override;
    // Also finds the air and slide abilities, which may come after the roll in component order.
    void Start() override;

    // Takes a hard landing or a finished slide as a roll request; ready on the ground with a request.
    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // How far the character can roll along `direction` (unit, horizontal) before the ground ends, in
    // whole probe steps up to and including `limit`, less stepWarning steps when an edge was found;
    // 0 for a negative limit.
    float SafeRollDistance(const vl::Vector3& direction, float limit) const;

    vl::Vector3 RollDirection() const { return _rollDirection; }
    float TargetRotation() const { return _targetRotation; }

    // Editor-set.
    float rollSpeed = 7.f;            // m/s; also the furthest the probes look, in metres
    float rollSpeedCurrent = 7.f;     // m/s of the running roll
    float capsuleHeightOnRoll = 1.f;  // metres
    std::int32_t stepWarning = 0;     // probe steps kept back from a found edge

protected:
    VL_FIELDS_ACCESS(Roll);

    // The main camera's yaw in degrees; 0 without a main camera.
    float CameraYaw();

    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    vl::Ref<vl::GameObject> _camera;  // the main camera's object
    vl::Ref<AirControlAbility> _air;
    ISlideDone* _slide = nullptr;  // on the same object as the roll, so it lives as long
    vl::Vector3 _rollDirection = vl::Vector3::forward;
    float _targetRotation = 0.f;  // degrees of yaw
};

}  // namespace Tarvick::Abilities
