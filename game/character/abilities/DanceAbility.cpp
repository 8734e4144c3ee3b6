/*
 * Holds the character still while a dance is requested and starts the animation through a delayed
 * call. The constructor registers PlayDance under a name and OnStartAbility schedules that name,
 * so the animation comes independently of UpdateAbility, which sends zero movement and watches for
 * the request to end.
 */
#include "game/character/abilities/DanceAbility.h"

#include "engine/math/Vector2.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(DanceAbility, fields.Base<AbstractAbility>()
                               .Add("nameDance", &DanceAbility::nameDance)
                               .Add("danceNow", &DanceAbility::danceNow)
                               .Add("timer", &DanceAbility::timer));

namespace {
constexpr float kDanceFade = 0.1f;  // seconds of cross-fade into the dance
}

DanceAbility::DanceAbility() { RegisterReceiver(kDelayedDance, &DanceAbility::PlayDance); }

void DanceAbility::Awake() {
    if (nameDance.empty()) nameDance = kDefaultDance;
    _mover = GetComponent<Components::IMover>();
}

bool DanceAbility::ReadyToRun() { return _action && (_action->dance || danceNow); }

void DanceAbility::OnStartAbility() {
    // Keeps a repeated start from scheduling a second dance before OnStopAbility clears the flag.
    if (isdanced) return;
    isdanced = true;
    // The name must match the one registered in the constructor.
    Invoke(kDelayedDance, timer);
}

void DanceAbility::UpdateAbility() {
    if (!_action) return;
    if (!_action->dance && !danceNow) {
        StopAbility();
        if (!IsAbilityRunning()) return;
    }
    if (_mover) _mover->Move(vl::Vector2::zero, 0.f, true);
}

// The pending dance is left to come: a request that ended early still gets its dance animation.
void DanceAbility::OnStopAbility() { isdanced = false; }

void DanceAbility::PlayDance() { SetAnimationState(nameDance, kDanceFade); }

}  // namespace Tarvick::Abilities
