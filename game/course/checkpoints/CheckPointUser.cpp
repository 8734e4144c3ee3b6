/*
 * Places a racer at its assigned checkpoint. SetCheckpoint only records the target; Start, the
 * revive event and the manager's respawn all lead to RespawnAtCheckpoint, which does the move.
 */
#include "game/course/checkpoints/CheckPointUser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/health/Health.h"
#include "game/course/checkpoints/CheckPoint.h"

VL_COMPONENT(CheckPointUser, fields.Add("_currentCheckpoint", &CheckPointUser::_currentCheckpoint));

void CheckPointUser::Awake() { _health = gameObject()->GetComponent<Tarvick::Components::Health>(); }

// Relies on Awake having found the Health; without one, no revive is heard.
void CheckPointUser::OnEnable() {
    if (Tarvick::Components::Health* health = _health.get()) {
        reviveConnection = health->OnRevive.Subscribe(this, [this] { RespawnAtCheckpoint(); });
    }
}

// Pairs with OnEnable, so a disabled racer isn't moved by a revive and enabling it again doesn't
// leave two subscriptions.
void CheckPointUser::OnDisable() { reviveConnection.Disconnect(); }

void CheckPointUser::Start() { RespawnAtCheckpoint(); }

void CheckPointUser::SetCheckpoint(CheckPoint* checkpoint) { _currentCheckpoint = checkpoint; }

void CheckPointUser::RespawnAtCheckpoint() {
    CheckPoint* checkpoint = _currentCheckpoint.get();
    if (!checkpoint) return;
    vl::Transform* spawn = checkpoint->spawnPoint.get();
    if (!spawn) {
        vl::LogWarningFormat(this, "{}: checkpoint {} has no spawn point; the racer stays where it is.",
                             gameObject()->name(), checkpoint->gameObject()->name());
        return;
    }
    // With the capsule off the move is a teleport: nothing in between blocks it or reports contacts.
    vl::CharacterController* capsule = gameObject()->GetComponent<vl::CharacterController>();
    if (capsule) capsule->set_enabled(false);
    transform()->set_position(spawn->position());
    transform()->set_rotation(spawn->rotation());
    // Follows the rotation, so the camera is reset against the racer's new facing.
    if (auto* controller = gameObject()->GetComponent<Tarvick::Controller::CSPlayerController>()) {
        controller->ResetCameraToPlayerDirection();
    }
    // Both early returns come before the capsule is switched off, so neither can leave it
    // disabled.
    if (capsule) capsule->set_enabled(true);
}
