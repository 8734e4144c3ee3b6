#pragma once
// Internal to engine/anim: the state machines of one animator's layers. Holds the parameter values and
// each layer's current and next state with their times; steps them, takes the data transitions and the
// cross-fades scripts ask for, and lists the clips every layer plays in the step.
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Playback.h"

namespace vl::anim::detail {

struct StateMachine {
    const AnimatorController* controller = nullptr;
    std::vector<ParamValue> params;
    std::vector<LayerPlayback> layers;
    std::vector<PlayingClip> clips;  // this evaluation's, layer after layer
    std::vector<float> weights;      // scratch: the blend weights of one state

    // Sizes every buffer for the controller (null: none), then Reset.
    void Allocate(const AnimatorController* c);
    // Default parameter values, every layer in its default state at time 0, no transition.
    void Reset();
    // Advances every layer by dt (seconds, already times the animator's speed), ends or takes
    // transitions, and lists the playing clips.
    void Step(float dt);

    // Switches the layer to the state at once, ending any transition. kCurrentTime (-infinity) keeps the
    // time of a state that is already current, else starts at 0.
    void Play(int layer, int state, float normalizedTime);
    // Starts a cross-fade from the current state (or from whichever of a running fade's two states shows
    // more); does nothing when the running fade already heads for `state`. `duration` is in seconds when
    // `fixed`, else a fraction of the source's length; `offset` is in seconds when `offsetInSeconds`.
    void CrossFade(int layer, int state, float duration, bool fixed, float offset, bool offsetInSeconds);

    // One pass of the state in seconds at the current parameter values.
    float StateSeconds(int layer, int state);
    // The info of a layer's state at the given normalised time; empty for state -1 or no controller.
    AnimatorStateInfo Info(int layer, int state, double time);

private:
    void Begin(LayerPlayback& l, int to, float durationSec, double offset, bool fromScript, bool anyState);
    void TryTransitions(LayerPlayback& l, int layer);
    bool ConditionsHold(const Layer& cl, const Transition& t) const;
    void ConsumeTriggers(const Layer& cl, const Transition& t);
    void AdvanceState(int layer, int state, double& time, double& prev, float dt);
    void Record(int layer, int state, double prev, double now, float stateWeight, bool fresh, bool isNext);
    void StepLayer(int layer, float dt);
};

}  // namespace vl::anim::detail
