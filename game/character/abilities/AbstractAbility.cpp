/*
 * Holds the run state of an ability and the checks on its animation. StartAbility and Stop set the
 * flag and time first, then call the subclass hook, then raise the event, so listeners such as the
 * scheduler hear of a change once the hook is done. StopAbility and ForceStop both end in Stop and
 * differ only in the time guard.
 */
#include "game/character/abilities/AbstractAbility.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tarvick::Abilities {

VL_COMPONENT(AbstractAbility, fields.Add("abilityPriority", &AbstractAbility::abilityPriority));

void AbstractAbility::Start() { _animator = GetComponent<vl::Animator>(); }

vl::Animator* AbstractAbility::Anim() {
    if (!_animator) _animator = GetComponent<vl::Animator>();
    return _animator;
}

void AbstractAbility::StartAbility() {
    isAbilityRunning = true;
    startTime = vl::Time::time();
    OnStartAbility();
    abilityStarted(this);
}

void AbstractAbility::StopAbility() {
    if (!isAbilityRunning) return;
    // A refused request is not remembered: a stop asked for 0.05 s after the start does nothing,
    // and the caller must ask again.
    if (vl::Time::time() - startTime < kMinRunTime) return;
    Stop();
}

void AbstractAbility::ForceStop() {
    if (!isAbilityRunning) return;
    Stop();
}

void AbstractAbility::Stop() {
    // Cleared first, so a stop requested from OnStopAbility or a listener returns at once instead
    // of tearing down twice.
    isAbilityRunning = false;
    stopTime = vl::Time::time();
    OnStopAbility();
    abilityStopped(this);
}

void AbstractAbility::SetAnimationState(std::string_view stateName, float transitionDuration) {
    vl::Animator* animator = Anim();
    if (!animator || !animator->HasState(0, stateName)) return;
    animator->CrossFadeInFixedTime(stateName, transitionDuration, 0);
}

float AbstractAbility::AnimationProgress(const vl::AnimatorStateInfo& state) {
    const float time = state.normalizedTime;
    if (!std::isfinite(time) || time <= 0.f) return 0.f;
    // A time of 2.3 gives 0.3 here, while a state that plays once gives 1.
    if (state.loop) return time - std::floor(time);
    return std::min(time, 1.f);
}

bool AbstractAbility::HasFinishedAnimation(std::string_view stateName) {
    vl::Animator* animator = Anim();
    if (!animator || !animator->HasState(0, stateName)) {
        const int hash = vl::StringToHash(stateName);
        if (std::find(loggedMissingStates.begin(), loggedMissingStates.end(), hash) ==
            loggedMissingStates.end()) {
            loggedMissingStates.push_back(hash);
            vl::LogWarning(gameObject()->name() + ": " +
                               (animator ? "the animator has no state \"" : "no animator for \"") +
                               std::string(stateName) + "\"; it counts as finished",
                           this);
        }
        return true;
    }
    if (animator->IsInTransition(0)) return false;
    const vl::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName(stateName)) return false;
    // A looping state passes only in the last 5% of each loop: 2.96 counts as finished, 3.02 does
    // not.
    return AnimationProgress(state) >= kFinishedProgress;
}

}  // namespace Tarvick::Abilities
