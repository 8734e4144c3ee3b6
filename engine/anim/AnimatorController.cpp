/*
 * Turns the plain description held by an AnimatorControllerBuilder into the flat, index-based form
 * an Animator runs, and answers lookups by hash or name on the result. Build hands the builder to
 * a Compiler, whose Run checks parameters first and then each layer's states, transitions and
 * default state, because later steps refer to earlier ones by index. The first problem stops the
 * work and comes back as text naming the place, so a half-built controller never leaves Build. On
 * success the compiled arrays move into the controller, and Build then works out which float
 * parameters are driven by clip curves.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vl {

namespace {

// Builds one step of an error path: Idx("states", 1) gives states[1], which callers join with dots
// into layers[0].states[1].
std::string Idx(const char* field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Takes the text after the last dot: "Air.Jump" gives "Jump", and a path without a dot is its own
// short name.
std::string ShortNameOf(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        default:
            return "Trigger";
    }
}

// Working state of one Build call. It refers to the builder rather than copying it, so the builder
// must outlive it. The checks append as they go and undo nothing on failure, so the arrays are
// usable only when Run returned true.
struct Compiler {
    const AnimatorControllerBuilder& b;
    std::vector<anim::detail::Param> params;
    std::vector<anim::detail::Layer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::string error;

    // Keeps only the first message, and returns false so that a check can report and leave in one
    // statement.
    bool Fail(std::string where, std::string what) {
        if (error.empty()) error = std::move(where) + ": " + std::move(what);
        return false;
    }

    // Searches the parameters compiled so far, which is why Run finishes them before it touches a
    // layer. The index returned is the one stored in states and conditions.
    int Param(const std::string& name) const {
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // A parameter of the wanted type, named by `name`; -1 (no failure) for an empty name.
    bool TypedParam(const std::string& name, AnimatorControllerParameterType want, const std::string& where,
                    int& out) {
        // An empty name succeeds with -1, meaning the optional parameter is not used. A caller
        // that requires the parameter has to test for -1 itself, as Motion does for its blend
        // parameters.
        out = -1;
        if (name.empty()) return true;
        out = Param(name);
        if (out < 0) return Fail(where, "unknown parameter " + Quote(name));
        if (params[static_cast<std::size_t>(out)].type != want)
            return Fail(where, "parameter " + Quote(name) + " is a " +
                                   TypeName(params[static_cast<std::size_t>(out)].type) + ", not a " +
                                   TypeName(want));
        return true;
    }

    // Gives the clip's index in the shared list, adding it on first use. Clips are told apart by
    // address, so two separate objects with equal content take two entries, while one clip used by
    // several states or layers takes one.
    bool Clip(const std::shared_ptr<const AnimationClip>& clip, const std::string& where, int& index) {
        if (!clip) return Fail(where, "missing clip");
        if (std::string e = clip->Validate(); !e.empty())
            return Fail(where, "clip " + Quote(clip->name) + ": " + e);
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].get() == clip.get()) {
                index = static_cast<int>(i);
                return true;
            }
        }
        index = static_cast<int>(clips.size());
        // This shared pointer keeps the clip alive for the raw pointers that MotionChild holds.
        clips.push_back(clip);
        return true;
    }

    // Checks one transition and appends it, with its conditions, to the layer's flat arrays. Run
    // calls it for one source state after another and then for the any-state list, and the stored
    // ranges depend on that order.
    bool Transition(const AnimatorControllerBuilder::Transition& t,
                    const AnimatorControllerBuilder::Layer& layer, anim::detail::Layer& cl,
                    const std::string& where, int layerIndex) {
        anim::detail::Transition ct;
        ct.to = -1;
        // An exact path wins over a short name. Run has already refused repeated paths, so at most
        // one state can match here.
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].path == t.to) ct.to = static_cast<int>(i);
        }
        if (ct.to < 0) {
            // Short names may repeat, so the first state in builder order is taken: with
            // "Air.Jump" before "Ground.Jump", the target "Jump" means "Air.Jump".
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (ShortNameOf(layer.states[i].path) == t.to) {
                    ct.to = static_cast<int>(i);
                    break;
                }
            }
        }
        if (ct.to < 0)
            return Fail(where + ".to", "unknown state " + Quote(t.to) + " in layer " + Quote(layer.name));
        (void)layerIndex;
        if (!std::isfinite(t.duration) || t.duration < 0.f) return Fail(where + ".duration", "is negative");
        if (t.hasExitTime && (!std::isfinite(t.exitTime) || t.exitTime < 0.f))
            return Fail(where + ".exitTime", "is negative");
        if (!std::isfinite(t.offset)) return Fail(where + ".offset", "not a finite number");
        if (!t.hasExitTime && t.conditions.empty())
            return Fail(where, "a transition needs an exit time or a condition, else it fires every frame");
        ct.hasExitTime = t.hasExitTime;
        ct.exitTime = t.exitTime;
        ct.duration = t.duration;
        ct.fixedDuration = t.fixedDuration;
        ct.offset = t.offset;
        ct.canTransitionToSelf = t.canTransitionToSelf;
        // Conditions of the whole layer share one array, so the start is noted before adding. With
        // 3 conditions already stored and 2 here, the range is first 3, count 2, covering indices
        // 3 and 4.
        ct.firstCondition = static_cast<int>(cl.conditions.size());
        for (std::size_t i = 0; i < t.conditions.size(); ++i) {
            const auto& c = t.conditions[i];
            const std::string cw = where + "." + Idx("conditions", i);
            anim::detail::Condition cc;
            cc.param = Param(c.parameter);
            if (cc.param < 0) return Fail(cw + ".parameter", "unknown parameter " + Quote(c.parameter));
            const auto type = params[static_cast<std::size_t>(cc.param)].type;
            using M = AnimatorConditionMode;
            using T = AnimatorControllerParameterType;
            // Bool and Trigger parameters accept only If and IfNot. Int accepts the four
            // comparisons, and Float accepts just Greater and Less, since exact equality is
            // unreliable on floats.
            const bool boolish = type == T::Bool || type == T::Trigger;
            const bool ok = boolish ? (c.mode == M::If || c.mode == M::IfNot)
                                    : (c.mode != M::If && c.mode != M::IfNot &&
                                       !(type == T::Float && (c.mode == M::Equals || c.mode == M::NotEqual)));
            if (!ok)
                return Fail(cw + ".mode", "does not apply to the " + std::string(TypeName(type)) + " " +
                                              Quote(c.parameter));
            cc.mode = c.mode;
            cc.threshold = c.threshold;
            cl.conditions.push_back(cc);
        }
        ct.conditionCount = static_cast<int>(t.conditions.size());
        cl.transitions.push_back(ct);
        return true;
    }

    // Compiles what the state plays. The children go to the end of the layer's shared array, and
    // the state keeps only their start and count: 0 for None, 1 for a clip, and one per entry for
    // a blend.
    bool Motion(const AnimatorControllerBuilder::State& s, anim::detail::State& cs, anim::detail::Layer& cl,
                const std::string& where) {
        cs.motion = s.motion;
        cs.firstChild = static_cast<int>(cl.children.size());
        cs.loop = false;
        switch (s.motion) {
            case MotionType::None:
                break;
            case MotionType::Clip: {
                anim::detail::MotionChild child;
                if (!Clip(s.clip, where + ".clip", child.clipIndex)) return false;
                child.clip = s.clip.get();
                cs.loop = s.clip->loop;
                cl.children.push_back(child);
                break;
            }
            case MotionType::Blend1D:
            case MotionType::Blend2D: {
                const bool two = s.motion == MotionType::Blend2D;
                if (!TypedParam(s.parameter, AnimatorControllerParameterType::Float,
                                where + ".blend.parameter", cs.paramX))
                    return false;
                // TypedParam lets an empty name through, so a blend without its parameter is
                // caught here.
                if (cs.paramX < 0) return Fail(where + ".blend.parameter", "missing");
                if (two) {
                    if (!TypedParam(s.parameterY, AnimatorControllerParameterType::Float,
                                    where + ".blend.parameterY", cs.paramY))
                        return false;
                    if (cs.paramY < 0) return Fail(where + ".blend.parameterY", "missing");
                }
                if (s.children.empty())
                    return Fail(where + ".blend.children", "a blend needs at least one clip");
                for (std::size_t i = 0; i < s.children.size(); ++i) {
                    const auto& kid = s.children[i];
                    anim::detail::MotionChild child;
                    const std::string kw = where + ".blend." + Idx("children", i);
                    if (!Clip(kid.clip, kw + ".clip", child.clipIndex)) return false;
                    // Besides rejecting bad data, this keeps NaN out of the sort below, whose
                    // comparison needs properly ordered values.
                    if (!std::isfinite(kid.threshold) || !std::isfinite(kid.position.x) ||
                        !std::isfinite(kid.position.y))
                        return Fail(kw, "threshold or position is not a finite number");
                    child.clip = kid.clip.get();
                    child.threshold = kid.threshold;
                    child.position = kid.position;
                    // A blend counts as looping as soon as one of its clips loops.
                    cs.loop = cs.loop || kid.clip->loop;
                    cl.children.push_back(child);
                }
                if (!two) {
                    // Orders a 1-D blend by threshold, so 1, 0, 0.5 becomes 0, 0.5, 1; equal
                    // thresholds keep the builder's order. Sorting up to the end of the array
                    // touches only this state's children because they were added last. 2-D
                    // children stay as given.
                    std::stable_sort(
                        cl.children.begin() + cs.firstChild, cl.children.end(),
                        [](const anim::detail::MotionChild& x, const anim::detail::MotionChild& y) {
                            return x.threshold < y.threshold;
                        });
                }
                break;
            }
        }
        cs.childCount = static_cast<int>(cl.children.size()) - cs.firstChild;
        return true;
    }

    // Compiles the parameters, then layer by layer the states, their transitions, the any-state
    // transitions and the default state. Returns false at the first failure, with the reason in
    // `error`.
    bool Run() {
        for (std::size_t i = 0; i < b.parameters.size(); ++i) {
            const auto& p = b.parameters[i];
            const std::string where = Idx("parameters", i);
            if (p.name.empty()) return Fail(where + ".name", "empty");
            // Only earlier parameters are in the list at this point, so a hit means a repeated
            // name.
            if (Param(p.name) >= 0) return Fail(where + ".name", "a second parameter named " + Quote(p.name));
            anim::detail::Param cp;
            cp.name = p.name;
            cp.hash = StringToHash(p.name);
            cp.type = p.type;
            cp.defaultFloat = p.defaultFloat;
            cp.defaultInt = p.defaultInt;
            // A trigger starts unset whatever default the builder carries.
            cp.defaultBool = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
            params.push_back(std::move(cp));
        }
        for (std::size_t li = 0; li < b.layers.size(); ++li) {
            const auto& layer = b.layers[li];
            const std::string lw = Idx("layers", li);
            anim::detail::Layer cl;
            // Unnamed layers get a name from their index: layer 0 becomes "Base Layer", layer 2
            // becomes "Layer 2". The final name is needed before the states are compiled, because
            // it is the first part of their full paths and so of their hashes.
            cl.name =
                layer.name.empty() ? (li == 0 ? "Base Layer" : "Layer " + std::to_string(li)) : layer.name;
            cl.hash = StringToHash(cl.name);
            // Must come before the clamp, which would let NaN through.
            if (!std::isfinite(layer.weight)) return Fail(lw + ".weight", "not a finite number");
            cl.weight = li == 0 ? 1.f : std::clamp(layer.weight, 0.f, 1.f);
            cl.ikPass = layer.ikPass;
            cl.mask = layer.mask & kAllBodyParts;
            for (std::size_t si = 0; si < layer.states.size(); ++si) {
                const auto& s = layer.states[si];
                const std::string sw = lw + "." + Idx("states", si);
                if (s.path.empty()) return Fail(sw + ".name", "empty");
                // Only the whole path has to be unique within the layer; "Air.Jump" and
                // "Ground.Jump" may share a short name.
                for (std::size_t k = 0; k < si; ++k) {
                    if (layer.states[k].path == s.path)
                        return Fail(sw + ".name", "a second state named " + Quote(s.path));
                }
                anim::detail::State cs;
                cs.path = s.path;
                cs.shortName = ShortNameOf(s.path);
                cs.fullPath = cl.name + "." + s.path;
                cs.tag = s.tag;
                cs.pathHash = StringToHash(cs.path);
                cs.shortNameHash = StringToHash(cs.shortName);
                cs.fullPathHash = StringToHash(cs.fullPath);
                cs.tagHash = StringToHash(cs.tag);
                if (!std::isfinite(s.speed)) return Fail(sw + ".speed", "not a finite number");
                cs.speed = s.speed;
                cs.mirror = s.mirror;
                if (!TypedParam(s.speedParameter, AnimatorControllerParameterType::Float,
                                sw + ".speedParameter", cs.speedParam))
                    return false;
                if (!TypedParam(s.mirrorParameter, AnimatorControllerParameterType::Bool,
                                sw + ".mirrorParameter", cs.mirrorParam))
                    return false;
                if (!Motion(s, cs, cl, sw)) return false;
                cl.states.push_back(std::move(cs));
            }
            for (std::size_t si = 0; si < layer.states.size(); ++si) {
                const auto& s = layer.states[si];
                // The pass above added exactly one compiled state per builder state, so the same
                // index names both. Transition targets rely on this too, as they are indices into
                // the builder's list.
                auto& cs = cl.states[si];
                // Transitions lie state by state, followed by the any-state ones. With 2 and 1
                // transitions on two states and 2 any-state ones, the states start at 0 and 2, and
                // the any-state range starts at 3 with count 2.
                cs.firstTransition = static_cast<int>(cl.transitions.size());
                for (std::size_t ti = 0; ti < s.transitions.size(); ++ti) {
                    if (!Transition(s.transitions[ti], layer, cl,
                                    lw + "." + Idx("states", si) + "." + Idx("transitions", ti),
                                    static_cast<int>(li)))
                        return false;
                }
                cs.transitionCount = static_cast<int>(cl.transitions.size()) - cs.firstTransition;
            }
            cl.firstAnyState = static_cast<int>(cl.transitions.size());
            for (std::size_t ti = 0; ti < layer.anyState.size(); ++ti) {
                if (!Transition(layer.anyState[ti], layer, cl, lw + "." + Idx("anyStateTransitions", ti),
                                static_cast<int>(li)))
                    return false;
            }
            cl.anyStateCount = static_cast<int>(cl.transitions.size()) - cl.firstAnyState;
            if (layer.defaultState.empty()) {
                // A layer without states is accepted and keeps -1 as its default state.
                cl.defaultState = cl.states.empty() ? -1 : 0;
            } else {
                for (std::size_t si = 0; si < cl.states.size(); ++si) {
                    // The first state whose path or short name matches is taken. The field starts
                    // at -1, so a value still negative after the loop means that nothing matched.
                    if (cl.states[si].path == layer.defaultState ||
                        cl.states[si].shortName == layer.defaultState) {
                        cl.defaultState = static_cast<int>(si);
                        break;
                    }
                }
                if (cl.defaultState < 0)
                    return Fail(lw + ".defaultState", "unknown state " + Quote(layer.defaultState));
            }
            layers.push_back(std::move(cl));
        }
        return true;
    }
};

}  // namespace

// The position in the table is cast to the enum, so the names must stay in the enum's declaration
// order. Matching is case-sensitive, and `out` is left alone when the name is unknown.
bool ConditionModeFromName(std::string_view name, AnimatorConditionMode& out) {
    static const char* const names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    for (int i = 0; i < 6; ++i) {
        if (name == names[i]) {
            out = static_cast<AnimatorConditionMode>(i);
            return true;
        }
    }
    return false;
}

// Works like ConditionModeFromName: the table has to follow the enum's order, and an unknown name
// leaves `out` unchanged.
bool ParameterTypeFromName(std::string_view name, AnimatorControllerParameterType& out) {
    static const char* const names[] = {"Float", "Int", "Bool", "Trigger"};
    for (int i = 0; i < 4; ++i) {
        if (name == names[i]) {
            out = static_cast<AnimatorControllerParameterType>(i);
            return true;
        }
    }
    return false;
}

// Adds without checking; an empty or repeated name is reported only by Build. Returning the
// builder allows calls to be chained.
AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string n, float def) {
    parameters.push_back(
        {.name = std::move(n), .type = AnimatorControllerParameterType::Float, .defaultFloat = def});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string n, int def) {
    parameters.push_back(
        {.name = std::move(n), .type = AnimatorControllerParameterType::Int, .defaultInt = def});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string n, bool def) {
    parameters.push_back(
        {.name = std::move(n), .type = AnimatorControllerParameterType::Bool, .defaultBool = def});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string n) {
    parameters.push_back({.name = std::move(n), .type = AnimatorControllerParameterType::Trigger});
    return *this;
}

// Leaves the builder unchanged, so it can be edited and built again. Strings and settings are
// copied, while the clips are shared with the controller. `error` may be null.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build(std::string* error) const {
    Compiler c{*this, {}, {}, {}, {}};
    if (!c.Run()) {
        if (error) *error = c.error;
        return nullptr;
    }
    auto out = std::make_shared<AnimatorController>();
    out->name_ = name;
    out->params_ = std::move(c.params);
    out->layers_ = std::move(c.layers);
    // Moving the list does not move the clips themselves, so the raw clip pointers inside the
    // layers stay valid.
    out->clips_ = std::move(c.clips);
    // Which parameters clip curves drive: a float parameter named like a curve of any clip.
    for (std::size_t p = 0; p < out->params_.size(); ++p) {
        if (out->params_[p].type != AnimatorControllerParameterType::Float) continue;
        for (const auto& clip : out->clips_) {
            if (clip->FindCurve(out->params_[p].name) >= 0) {
                // Slots follow parameter order, and leaving the loop at the first clip with such a
                // curve gives each parameter a single slot.
                out->driven_.push_back(static_cast<int>(p));
                break;
            }
        }
    }
    // One row per clip and one column per driven parameter. With 3 clips and 2 driven parameters
    // there are 6 entries, and clip 2, slot 1 is at 2 * 2 + 1 = 5. clipCurve reads with the same
    // formula, so the two must change together.
    out->curveTable_.assign(out->clips_.size() * out->driven_.size(), -1);
    for (std::size_t ci = 0; ci < out->clips_.size(); ++ci) {
        for (std::size_t s = 0; s < out->driven_.size(); ++s) {
            out->curveTable_[ci * out->driven_.size() + s] =
                out->clips_[ci]->FindCurve(out->params_[static_cast<std::size_t>(out->driven_[s])].name);
        }
    }
    for (const auto& l : out->layers_) {
        // The largest child count of any state; it starts at 1, so it stays at least 1 even when
        // no state plays a clip.
        for (const auto& st : l.states) out->maxChildren_ = std::max(out->maxChildren_, st.childCount);
    }
    // Removes a message left in the caller's string by an earlier failed build.
    if (error) error->clear();
    return out;
}

int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Compares the names themselves, not hashes. Layer names are not checked for repeats, so the first
// one with the name is returned.
int AnimatorController::FindLayer(std::string_view n) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// Tries paths and full paths over the whole layer before any short name. With states "Air.Jump"
// and "Jump", the hash of "Jump" gives the second, although the first has that short name. A layer
// index out of range gives -1.
int AnimatorController::FindState(int layerIndex, int hash) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layerIndex)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].pathHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].shortNameHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Takes a parameter index, not a slot; the -1 of a failed FindParameter gives false.
bool AnimatorController::IsDriven(int param) const {
    return std::find(driven_.begin(), driven_.end(), param) != driven_.end();
}

}  // namespace vl
