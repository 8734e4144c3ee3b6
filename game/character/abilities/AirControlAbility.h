#pragma once
// AirControlAbility: everything the character does off the ground. It jumps and jumps again in the air
// (the second jump is a restart through the scheduler), plays the air roll when the character leaves the
// ground without jumping, steers in the air at the ground locomotion's speed, remembers the highest point
// for hard landings and kills the character after a long fall. A hard landing is left set for the roll to
// take over. The bot jump ability is a subclass and uses the protected members below.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace Tarvick::Components {
class IDamage;
class IMover;
}  // namespace Tarvick::Components

namespace Tarvick::Controller {
class CSPlayerController;
}

namespace Tarvick::Abilities {

class Locomotion;

class AirControlAbility : public AbstractAbility {
public:
    AirControlAbility();

    // Fetches the mover, the damage entry, the main camera and the ground locomotion of the character.
    // The bot subclass overrides it and calls it.
    void Awake() override;

    // A jump request on the ground (or within the coyote time), or off the ground past the coyote time
    // without a run going.
    bool ReadyToRun() override;
    // A jump request in the air while jumps are left: the scheduler restarts the ability, which jumps.
    bool AllowRestart() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // Takes off: the vertical velocity that reaches jumpHeight x scalejumpHeight, the jump or double jump
    // clip, and the Jump sound for the player.
    void PerformJump();
    // Leaving the ground without a jump: the air roll clip; the take-off speed is the current speed.
    void RollAir();
    // A device vibration when the player's settings allow it.
    void Vibrate();
    // Asks the player controller for a roll; for events wired in data.
    void HardLand();
    // Turns toward the camera's yaw at take-off, smoothed over airControl seconds, while the stick is
    // held. Nothing in the game calls it.
    void TurnTowardTargetRotation();

    // The last landing was hard and no roll has taken it yet.
    bool HardLanding() const { return _hardLanding; }
    void ClearHardLanding() { _hardLanding = false; }
    bool IsFalling() const { return _isFalling; }
    std::int32_t JumpCount() const { return _jumpCount; }
    float TakeOffHeight() const { return _startPosition; }    // world y, metres
    float HighestHeight() const { return _highestPosition; }  // world y, metres

    // Editor-set.
    std::int32_t maxJumpCount = 2;  // jumps between two take-offs from the ground, the first included
    std::string animJumpState = "Air.Jump";
    std::string animDoubleJumpState = "Air.DoubleJump";
    std::string animRollJump = "Air.RollJump";
    std::string animHardLandState = "Air.Hard Land";
    float jumpHeight = 1.2f;          // metres a jump rises, with no drag, as the frame time tends to 0
    float scalejumpHeight = 1.f;      // multiplies jumpHeight; raised for a while by the spring buff
    float speedOnAir = 6.f;           // m/s; the take-off speed of a jump
    float airControl = 0.5f;          // seconds; smoothing of the unused turn toward the take-off yaw
    float heightForHardLand = 3.f;    // metres fallen from the highest point that make a landing hard
    float heightForKillOnLand = 7.f;  // metres below the take-off height that kill in the air
    vl::UIEvent<> OnLanded;           // an ordinary landing faster than 3 m/s downward
    vl::Ref<Controller::CSPlayerController> _playerController;  // HardLand's roll receiver

protected:
    VL_FIELDS_ACCESS(AirControlAbility);

    // The main camera's yaw in degrees; 0 without a main camera.
    float CameraYaw();

    Components::IMover* _mover = nullptr;
    Components::IDamage* _damage = nullptr;
    vl::Ref<vl::GameObject> _camera;  // the main camera's object
    Locomotion* _locomotion = nullptr;
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;

    std::int32_t _jumpCount = 0;   // jumps since the last take-off from the ground
    float _startSpeed = 0.f;       // m/s at take-off
    float _targetRotation = 0.f;   // degrees of yaw
    float _angleVel = 0.f;         // degrees a second; state of the turn's smoothing
    float _highestPosition = 0.f;  // world heights, metres
    float _lowestPosition = 0.f;
    float _startPosition = 0.f;
    bool _hardLanding = false;
    bool _isFalling = false;  // from start to stop

private:
    std::int32_t stoppedFrame = -1;  // frame of the last stop: a start in that frame is a restart
    float highestBeforeStop = 0.f;   // what a restart carries on from
};

}  // namespace Tarvick::Abilities
