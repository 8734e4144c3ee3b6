#pragma once
// Health: the character's life; one hit kills. Damage runs the player's death road (the death event, the
// character taken off push zones, platforms and sensors, vibration, the death sound and the next music
// track, the death-point report, the lose screen); Revive brings it back when the checkpoint manager
// respawns it. Health points do not fall on damage: they stay full. Bots carry a subclass that overrides
// Damage and Revive and never opens the lose screen.
#include <cstdint>
#include <memory>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/health/IDamage.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class ParticleSystem;
}

namespace Tarvick::Components {

class Health : public vl::Component, public IDamage {
public:
    Health();

    // Health points full, then OnHealthChanged.
    void Start() override;

    // The death road; the amount is not used: any call kills a living character. A call while dead
    // only writes its log line.
    void Damage(std::int32_t damagePoints) override;
    // Only while dead: alive again with full points, OnHealthChanged, the Revive sound.
    virtual void Revive();

    // Smoke, model hidden, dead, OnDead; nothing when already dead.
    void CallDead();
    // Model shown, alive, OnRevive; points unchanged and no sound.
    void CallRevive();
    void RestoreFullHealth();
    void RestoreHealth(std::int32_t amount);  // at most MaxHealthPoints
    bool GetIsDead() const { return isDead; }
    // A device vibration when the player's settings allow it.
    void Vibrate();

    std::int32_t CurrentHP() const { return _currentHP; }
    std::int32_t MaxHP() const { return MaxHealthPoints; }

    vl::Event<> OnHealthChanged;
    vl::Event<> OnDead;
    vl::Event<> OnRevive;

    // Editor-set.
    std::int32_t MaxHealthPoints = 100;
    vl::Ref<vl::ParticleSystem> smokeEffect;  // played at death
    vl::Ref<vl::GameObject> model;            // the visible model: hidden at death, shown at revive

    bool isDead = false;

protected:
    std::int32_t _currentHP = 100;
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;

private:
    // The death road after the death itself: audio, the death point, the lose screen.
    void ReportDeath();
};

}  // namespace Tarvick::Components
