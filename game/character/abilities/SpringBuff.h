#pragma once
// SpringBuff: a temporary jump boost. Activate multiplies the linked air ability's jump scale by
// `buffMultiplier` for `duration` seconds; boosts taken while one runs multiply again, and when the last
// running boost ends the scale from before the first comes back. The keyboard key Q activates it (a
// debug key).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace Tarvick::Abilities {

class AirControlAbility;

class SpringBuff : public vl::Component {
public:
    static constexpr const char* kDelayedRestore = "RestoreJump";  // the delayed call's receiver

    SpringBuff();
    void Update() override;

    void Activate();
    std::int32_t RunningBuffs() const { return runningBuffs; }

    // Editor-set.
    vl::Ref<AirControlAbility> airControl;
    float buffMultiplier = 2.f;
    float duration = 5.f;       // seconds of scaled time
    float originalScale = 1.f;  // the jump scale before the first running boost

protected:
    VL_FIELDS_ACCESS(SpringBuff);

    void RestoreJump();

    std::int32_t runningBuffs = 0;
};

}  // namespace Tarvick::Abilities
