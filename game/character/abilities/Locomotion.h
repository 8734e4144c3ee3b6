#pragma once
// Locomotion: walking and running on the ground, the ability a grounded character runs whenever nothing
// more specific does. One walk/run switch (isWalking) is shared by every character; the sprint button and
// the left Shift key set it. While current it also eases the player's camera lens between the walking
// and running fields of view and shows the walk trail. The bot locomotion is a subclass.
#include <cstdint>
#include <string>

#include "engine/async/Event.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace vl {
class ParticleSystem;
class VirtualCamera;
}  // namespace vl

namespace Tarvick::Components {
class Health;
class IMover;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

class Locomotion : public AbstractAbility {
public:
    // What the walk switch does.
    enum class MovementStyle : std::int32_t {
        HoldToWalk = 0,  // runs; walks while isWalking
        HoldToRun = 1,   // walks; runs while isWalking
        DoNothing = 2,   // always runs
    };

    // The walk/run switch of every character. Cleared when a locomotion wakes and at every revive.
    inline static bool isWalking = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;

    // Clears the walk switch; raised by the character's revive.
    virtual void ResetState();

    float TargetSpeed() const { return targetSpeed; }

    // Editor-set.
    float walkSpeed = 2.f;     // m/s
    float sprintSpeed = 5.3f;  // m/s
    MovementStyle movementByKey = MovementStyle::HoldToWalk;
    std::string groundedAnimBlendState = "Grounded";
    vl::Ref<vl::VirtualCamera> playerCamera;  // the player's follow camera; none for bots
    float walkFOV = 70.f;                     // degrees, standing and walking
    float runFOV = 90.f;                      // degrees, moving at sprint speed
    float fovTransitionSpeed = 5.f;           // seconds of smoothing toward the target lens
    vl::Ref<vl::ParticleSystem> particle;     // the walk trail

protected:
    VL_FIELDS_ACCESS(Locomotion);

    // The speed for this frame from the style and the switch.
    float ChooseSpeed() const;
    void UpdateTrail();
    void UpdateFieldOfView();

    Components::IMover* _mover = nullptr;
    vl::Ref<Components::Health> _health;
    int _animIDSpeed = 0;
    float targetSpeed = 0.f;  // m/s; bots set and read it
    float currentFOVVelocity = 0.f;

private:
    vl::Connection reviveConnection;
};

VL_ENUM(Locomotion::MovementStyle, {"HoldToWalk", Locomotion::MovementStyle::HoldToWalk},
        {"HoldToRun", Locomotion::MovementStyle::HoldToRun},
        {"DoNothing", Locomotion::MovementStyle::DoNothing});

}  // namespace Tarvick::Abilities
