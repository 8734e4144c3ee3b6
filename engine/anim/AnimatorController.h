#pragma once
// An animator controller: parameters, layers with weights, and per layer a state machine whose states
// play a clip or a 1-D/2-D blend of clips, with transitions (exit time, duration, conditions) between
// them. Controllers are immutable once built and shared by every animator that runs them; build one in
// code with AnimatorControllerBuilder or load one from data (AnimationAssets).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/math/Vector2.h"

namespace vl {

class AnimatorController;

enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
enum class MotionType : std::uint8_t { None, Clip, Blend1D, Blend2D };

bool ConditionModeFromName(std::string_view name, AnimatorConditionMode& out);
bool ParameterTypeFromName(std::string_view name, AnimatorControllerParameterType& out);

// Describes a controller. References returned by the Add* calls stay valid while the builder lives.
class AnimatorControllerBuilder {
public:
    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        std::string to;  // a state of the same layer, by path or short name
        bool hasExitTime = false;
        float exitTime = 1;      // normalised time of the source; below 1 it fires every loop
        float duration = 0.25f;  // seconds, or a fraction of the source's length
        bool fixedDuration = true;
        float offset = 0;                  // normalised time the destination starts at
        bool canTransitionToSelf = false;  // any-state transitions only
        std::vector<Condition> conditions;

        Transition& ExitTime(float t) {
            hasExitTime = true;
            exitTime = t;
            return *this;
        }
        Transition& Duration(float seconds) {
            duration = seconds;
            fixedDuration = true;
            return *this;
        }
        Transition& NormalizedDuration(float fraction) {
            duration = fraction;
            fixedDuration = false;
            return *this;
        }
        Transition& Offset(float normalizedTime) {
            offset = normalizedTime;
            return *this;
        }
        Transition& When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                         float threshold = 0) {
            conditions.push_back({std::move(parameter), mode, threshold});
            return *this;
        }
    };
    struct BlendChild {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0;  // 1-D blends
        Vector2 position;     // 2-D blends
    };
    struct State {
        std::string path;  // "Air.Jump": dots separate sub-machines; the short name is the last part
        std::string tag;
        MotionType motion = MotionType::None;
        std::shared_ptr<const AnimationClip> clip;
        std::string parameter, parameterY;  // blend parameters (floats)
        std::vector<BlendChild> children;
        float speed = 1;
        std::string speedParameter;  // a float multiplying the speed
        bool mirror = false;
        std::string mirrorParameter;  // a bool that mirrors the state while true
        std::deque<Transition> transitions;

        State& Clip(std::shared_ptr<const AnimationClip> c) {
            motion = MotionType::Clip;
            clip = std::move(c);
            return *this;
        }
        State& Blend1D(std::string param, std::vector<BlendChild> kids) {
            motion = MotionType::Blend1D;
            parameter = std::move(param);
            children = std::move(kids);
            return *this;
        }
        State& Blend2D(std::string paramX, std::string paramY, std::vector<BlendChild> kids) {
            motion = MotionType::Blend2D;
            parameter = std::move(paramX);
            parameterY = std::move(paramY);
            children = std::move(kids);
            return *this;
        }
        State& Speed(float s, std::string multiplier = {}) {
            speed = s;
            speedParameter = std::move(multiplier);
            return *this;
        }
        State& Tag(std::string t) {
            tag = std::move(t);
            return *this;
        }
        State& Mirror(std::string boolParameter) {
            mirrorParameter = std::move(boolParameter);
            return *this;
        }
        Transition& AddTransition(std::string to) {
            transitions.push_back({});
            transitions.back().to = std::move(to);
            return transitions.back();
        }
        // The automatic "then go to" step: leaves at `exitTime` with a cross-fade of `duration` seconds.
        Transition& Then(std::string to, float exitTime = 1, float duration = 0.25f) {
            return AddTransition(std::move(to)).ExitTime(exitTime).Duration(duration);
        }
    };
    struct Layer {
        std::string name;
        float weight = 1;  // the base layer always counts as 1
        bool ikPass = false;
        std::uint32_t mask = kAllBodyParts;  // AvatarMaskBodyPart bits this layer overrides
        std::string defaultState;            // empty: the first state
        std::deque<State> states;
        std::deque<Transition> anyState;

        State& AddState(std::string path) {
            states.push_back({});
            states.back().path = std::move(path);
            return states.back();
        }
        Transition& AddAnyStateTransition(std::string to) {
            anyState.push_back({});
            anyState.back().to = std::move(to);
            return anyState.back();
        }
        Layer& Weight(float w) {
            weight = w;
            return *this;
        }
        Layer& IKPass(bool on = true) {
            ikPass = on;
            return *this;
        }
        Layer& Mask(std::uint32_t bits) {
            mask = bits;
            return *this;
        }
        Layer& DefaultState(std::string s) {
            defaultState = std::move(s);
            return *this;
        }
    };
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    explicit AnimatorControllerBuilder(std::string controllerName = "Controller")
        : name(std::move(controllerName)) {}

    std::string name;
    std::vector<Parameter> parameters;
    std::deque<Layer> layers;

    AnimatorControllerBuilder& Float(std::string n, float def = 0);
    AnimatorControllerBuilder& Int(std::string n, int def = 0);
    AnimatorControllerBuilder& Bool(std::string n, bool def = false);
    AnimatorControllerBuilder& Trigger(std::string n);
    Layer& AddLayer(std::string n) {
        layers.push_back({});
        layers.back().name = std::move(n);
        return layers.back();
    }

    // Checks and compiles. Null with `error` naming the place ("layers[0].states[1].transitions[0].to:
    // unknown state \"Air.Jmp\"") when something is wrong.
    std::shared_ptr<const AnimatorController> Build(std::string* error = nullptr) const;
};

// The compiled form the Animator runs. Engine internals: game code reads it through the Animator.
namespace anim::detail {
struct Param {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};
struct Condition {
    int param = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};
struct Transition {
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool fixedDuration = true;
    float offset = 0;
    bool canTransitionToSelf = false;
    int firstCondition = 0, conditionCount = 0;
};
struct MotionChild {
    const AnimationClip* clip = nullptr;
    int clipIndex = 0;  // in AnimatorController::animationClips()
    float threshold = 0;
    Vector2 position;
};
struct State {
    std::string path, shortName, fullPath, tag;
    int pathHash = 0, shortNameHash = 0, fullPathHash = 0, tagHash = 0;
    MotionType motion = MotionType::None;
    int paramX = -1, paramY = -1;
    int firstChild = 0, childCount = 0;
    float speed = 1;
    int speedParam = -1;
    bool mirror = false;
    int mirrorParam = -1;
    bool loop = false;
    int firstTransition = 0, transitionCount = 0;
};
struct Layer {
    std::string name;
    int hash = 0;
    float weight = 1;
    bool ikPass = false;
    std::uint32_t mask = kAllBodyParts;
    int defaultState = -1;
    std::vector<State> states;
    std::vector<Transition> transitions;  // by state, then the any-state ones
    int firstAnyState = 0, anyStateCount = 0;
    std::vector<Condition> conditions;
    std::vector<MotionChild> children;
};
}  // namespace anim::detail

class AnimatorController {
public:
    const std::string& name() const { return name_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int parameterCount() const { return static_cast<int>(params_.size()); }
    const anim::detail::Layer& layer(int i) const { return layers_[static_cast<std::size_t>(i)]; }
    const anim::detail::Param& parameter(int i) const { return params_[static_cast<std::size_t>(i)]; }
    int FindParameter(int hash) const;
    int FindLayer(std::string_view name) const;
    // By full path, path or (when no path matches) short name; -1 when the layer has none.
    int FindState(int layer, int hash) const;
    // Every clip the controller plays, each once.
    const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const { return clips_; }

    // Parameters that some clip's curve drives, and for each clip which of its curves drives each one.
    int drivenCount() const { return static_cast<int>(driven_.size()); }
    int drivenParam(int slot) const { return driven_[static_cast<std::size_t>(slot)]; }
    int clipCurve(int clipIndex, int slot) const {
        return curveTable_[static_cast<std::size_t>(clipIndex) * driven_.size() +
                           static_cast<std::size_t>(slot)];
    }
    bool IsDriven(int param) const;
    int maxChildren() const { return maxChildren_; }

private:
    friend class AnimatorControllerBuilder;
    std::string name_;
    std::vector<anim::detail::Param> params_;
    std::vector<anim::detail::Layer> layers_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<int> driven_;
    std::vector<int> curveTable_;
    int maxChildren_ = 1;
};

}  // namespace vl
