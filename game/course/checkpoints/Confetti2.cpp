/*
 * Plays this object's particle system whenever the checkpoint manager raises its reach event.
 */
#include "game/course/checkpoints/Confetti2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/ports/ICheckPointManager.h"

VL_COMPONENT(Confetti2);

void Confetti2::Awake() { particle = gameObject()->GetComponent<vl::ParticleSystem>(); }

// The manager is looked up only once; if it is absent now, there is no later attempt to subscribe.
void Confetti2::Start() {
    ICheckPointManager* manager = ICheckPointManager::Instance.get();
    if (!manager) {
        vl::LogWarningFormat(this, "Confetti2: no checkpoint manager; the confetti never plays.");
        return;
    }
    // Kept for the scene's life: the manager and the confetti go with it.
    reachConnection = manager->OnNewCheckPoint().Subscribe(this, [this] { PlayeParticle(); });
}

void Confetti2::PlayeParticle() {
    // Without a particle system a reach is silently ignored.
    if (vl::ParticleSystem* system = particle.get()) system->Play();
}
