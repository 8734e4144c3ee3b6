#pragma once
// Confetti2: particles that play each time the player reaches a checkpoint.
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {
class ParticleSystem;
}

class Confetti2 : public vl::Component {
public:
    void Awake() override;  // takes the particle system of this object
    void Start() override;  // subscribes to the checkpoint manager's reach event

    void PlayeParticle();

private:
    vl::Ref<vl::ParticleSystem> particle;
    vl::Connection reachConnection;
};
