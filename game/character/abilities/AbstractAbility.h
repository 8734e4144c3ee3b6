#pragma once
// AbstractAbility: one thing a character can do (walk, jump, climb, ...). The character's AbilityScheduler
// decides each frame which single ability runs; an ability says when it wants to run (ReadyToRun), sets
// itself up (OnStartAbility), works every frame while it is current (UpdateAbility) and tears down
// (OnStopAbility). Abilities read the shared CharacterActions record and move the body through the
// mover interfaces only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/CharacterActions.h"

namespace vl {
class Animator;
}

namespace Tarvick {
class AbilityScheduler;
}

namespace Tarvick::Abilities {

class AbstractAbility : public vl::Component {
public:
    // An ability's own stop is refused this soon after its start (seconds of game time), so a request
    // that ends the ability in the frame it began does not cut it off.
    static constexpr float kMinRunTime = 0.1f;
    // An animation counts as finished from this much of its progress on.
    static constexpr float kFinishedProgress = 0.95f;

    // Fetches the animator of the character's object.
    void Start() override;

    // True when the ability wants to run now.
    virtual bool ReadyToRun() = 0;
    // Set-up when the ability becomes current.
    virtual void OnStartAbility() = 0;
    // Work of every frame while current.
    virtual void UpdateAbility() = 0;
    // True asks the scheduler to stop and start the ability again while it is current.
    virtual bool AllowRestart() { return false; }
    // Tear-down when the ability stops.
    virtual void OnStopAbility() {}

    std::int32_t AbilityPriority() const { return abilityPriority; }
    bool IsAbilityRunning() const { return isAbilityRunning; }
    float StartTime() const { return startTime; }  // seconds of game time
    float StopTime() const { return stopTime; }

    // Raised with this ability when it started / stopped.
    vl::Event<AbstractAbility*> abilityStopped;
    vl::Event<AbstractAbility*> abilityStarted;

    void SetActionReference(std::shared_ptr<CharacterActions> record) { _action = std::move(record); }

    // Running from now: StartTime, OnStartAbility, then abilityStarted.
    void StartAbility();
    // The ability's own stop: nothing when it is not running, refused within kMinRunTime of its start;
    // otherwise OnStopAbility, then abilityStopped.
    void StopAbility();

    // Cross-fades layer 0 to `stateName` over `transitionDuration` seconds when layer 0 has that state;
    // otherwise changes nothing.
    void SetAnimationState(std::string_view stateName, float transitionDuration = 0.1f);
    // True once layer 0 plays `stateName` outside a transition at kFinishedProgress or more. A state the
    // animator lacks (or no animator at all) counts as finished, so an ability waiting on it still ends;
    // that is logged once per state name.
    bool HasFinishedAnimation(std::string_view stateName);
    // How far through its clip a state is, 0..1: the fraction of the current loop for a looping state,
    // and min(time, 1) for one that plays once (it holds its last pose past 1).
    static float AnimationProgress(const vl::AnimatorStateInfo& state);

protected:
    VL_FIELDS_ACCESS(AbstractAbility);

    std::int32_t abilityPriority = 0;           // editor-set; higher displaces lower, equal never displaces
    std::shared_ptr<CharacterActions> _action;  // shared with every ability of the character
    vl::Animator* _animator = nullptr;          // of the character's object; null when it has none

private:
    friend class Tarvick::AbilityScheduler;
    // The scheduler's stop when it displaces or restarts the ability: never refused, so the tear-down
    // always runs. Nothing when the ability is not running.
    void ForceStop();
    void Stop();
    // The animator, fetched now if Start has not run yet.
    vl::Animator* Anim();

    bool isAbilityRunning = false;
    float startTime = 0.f;
    float stopTime = 0.f;
    std::vector<int> loggedMissingStates;  // state hashes already reported missing
};

}  // namespace Tarvick::Abilities
