#include "game/character/abilities/SpringBuff.h"

#include "engine/input/Input.h"
#include "game/character/abilities/AirControlAbility.h"

namespace Tarvick::Abilities {

VL_COMPONENT(SpringBuff, fields.Add("airControl", &SpringBuff::airControl)
                             .Add("buffMultiplier", &SpringBuff::buffMultiplier)
                             .Add("duration", &SpringBuff::duration));

SpringBuff::SpringBuff() { RegisterReceiver(kDelayedRestore, &SpringBuff::RestoreJump); }

void SpringBuff::Update() {
    if (vl::Input::GetKeyDown(vl::KeyCode::Q)) Activate();
}

void SpringBuff::Activate() {
    AirControlAbility* air = airControl.get();
    if (!air) return;
    // Only the first running boost remembers: a later one would remember the boosted scale and leave
    // the jump boosted for good.
    if (runningBuffs == 0) originalScale = air->scalejumpHeight;
    ++runningBuffs;
    air->scalejumpHeight *= buffMultiplier;
    Invoke(kDelayedRestore, duration);
}

void SpringBuff::RestoreJump() {
    if (runningBuffs > 0) --runningBuffs;
    if (runningBuffs > 0) return;
    if (AirControlAbility* air = airControl.get()) air->scalejumpHeight = originalScale;
}

}  // namespace Tarvick::Abilities
