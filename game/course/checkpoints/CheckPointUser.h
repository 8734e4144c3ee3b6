#pragma once
// CheckPointUser: a racer (the player or a bot) that respawns at its checkpoint: when first updated, on
// every revive of its health, and when the checkpoint manager respawns everyone.
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CheckPoint;

namespace Tarvick::Components {
class Health;
}

class CheckPointUser : public vl::Component {
public:
    void Awake() override;  // takes the Health of this object
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // the first respawn

    // A teleport to the checkpoint's spawn point, the camera behind the racer; nothing without a checkpoint.
    void RespawnAtCheckpoint();
    void SetCheckpoint(CheckPoint* checkpoint);
    CheckPoint* currentCheckpoint() const { return _currentCheckpoint.get(); }

    vl::Ref<CheckPoint> _currentCheckpoint;

private:
    vl::Ref<Tarvick::Components::Health> _health;
    vl::Connection reviveConnection;
};
