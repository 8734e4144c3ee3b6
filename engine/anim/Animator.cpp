/*
 * Runs a component's animation step: advances the layer state machine, drives parameters from clip
 * curves, works out root motion, sends clip events, lets components adjust IK, and then writes the
 * bones. Two engine hooks, one in the animation phase and one in the fixed step, walk a registry
 * of enabled animators and evaluate those whose update mode fits. The script-facing calls mostly
 * work between those steps: they check the controller, layer or parameter, then read or change the
 * state that the next evaluation starts from. Calls that name a missing state or parameter log a
 * warning and do nothing or return a neutral value. Handlers run in the middle of an evaluation
 * and may destroy the animator or swap its controller, so both are tested again after each batch
 * of calls.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/detail/AnimatorImpl.h"
#include "engine/anim/detail/Index.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace vl {

using anim::detail::AnimatorImpl;
using anim::detail::At;
using anim::detail::IKGoals;
using anim::detail::LimbOfBone;
using anim::detail::ParamValue;

namespace {

// Entries are set to null rather than erased, because UpdateAll may be walking the list by index
// when an animator is disabled. dirty asks for nulls to be dropped and the order restored;
// iterating counts the UpdateAll calls in progress and holds that work back until none is running.
struct Registry {
    std::vector<Animator*> list;
    bool dirty = false;
    int iterating = 0;
};
// A function-local static is built on first use, so the registry exists whichever static
// initialiser or component reaches it first.
Registry& Animators() {
    static Registry r;
    return r;
}

// A parameter named by string or by hash; the name only words the warnings.
struct ParamKey {
    int hash;
    std::string_view name;
    // Both constructors are implicit on purpose of use: a caller hands FindParam either a string
    // or an id, and only the string form leaves a readable name for the warning.
    ParamKey(std::string_view n) : hash(StringToHash(n)), name(n) {}
    ParamKey(int id) : hash(id) {}
};

// An empty name means the call came in by hash: 42 gives "hash 42", while the name Run gives
// "\"Run\"" with its quotes.
std::string NameOr(std::string_view name, int hash) {
    return name.empty() ? "hash " + std::to_string(hash) : "\"" + std::string(name) + "\"";
}

// Resolves a state for Play/CrossFade: false (logged once) when there is none.
bool Resolve(AnimatorImpl& a, int hash, int& layer, int& state, std::string_view name, const char* op) {
    const AnimatorController* c = a.controller.get();
    if (!c) {
        a.Warn(hash, std::string(op) + " " + NameOr(name, hash) + ": no controller");
        return false;
    }
    // An index that is too high is refused here; a negative one is legal and means "search the
    // layers".
    if (layer >= c->layerCount()) {
        a.Warn(hash, std::string(op) + " " + NameOr(name, hash) + ": no layer " + std::to_string(layer));
        return false;
    }
    if (layer < 0) {
        // Layers are searched in order and the first one holding the state wins. The index is
        // written back, so a call with layer -1 whose state sits in layer 2 returns with layer 2
        // and the caller can index with it directly.
        for (int l = 0; l < c->layerCount(); ++l) {
            state = c->FindState(l, hash);
            if (state >= 0) {
                layer = l;
                return true;
            }
        }
    } else {
        state = c->FindState(layer, hash);
        if (state >= 0) return true;
    }
    // layer is still negative here after a failed search, so the message names a layer only when
    // the caller asked for one.
    a.Warn(hash, std::string(op) + ": state " + NameOr(name, hash) + " not found" +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
    return false;
}

// The parameter a call names, or null after a warning: no controller, no such parameter, or another
// type (a trigger reads as a bool when triggerOk).
ParamValue* FindParam(AnimatorImpl& a, ParamKey key, AnimatorControllerParameterType want,
                      bool triggerOk = false) {
    const int hash = key.hash;
    const std::string_view name = key.name;
    if (!a.controller) {
        a.Warn(hash, "parameter " + NameOr(name, hash) + ": no controller");
        return nullptr;
    }
    const int i = a.controller->FindParameter(hash);
    if (i < 0) {
        a.Warn(hash, "parameter " + NameOr(name, hash) + " does not exist");
        return nullptr;
    }
    const auto type = a.controller->parameter(i).type;
    // triggerOk is a one-way allowance: it admits a trigger where another type was wanted, and
    // GetBool is its user. SetBool leaves it off, so a trigger cannot be written through the bool
    // calls.
    if (type != want && !(triggerOk && type == AnimatorControllerParameterType::Trigger)) {
        a.Warn(hash, "parameter " + NameOr(name, hash) + " is not of the type asked for");
        return nullptr;
    }
    // Parameter values sit at the same indices as the controller's parameter list. The pointer
    // goes into machine.params, which SetController allocates anew, so use it at once and do not
    // keep it.
    return &At(a.machine.params, i);
}

}  // namespace

// ------------------------------------------------------------------------------------------ Impl
namespace anim::detail {

// The controller must be stored first: Where and ResetState read it, and ResetState returns early
// when it is null. Clearing the logged hashes lets a name that was missing from the old controller
// warn again under the new one.
void AnimatorImpl::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    logged.clear();
    machine.Allocate(controller.get());
    curves.Allocate(controller.get());
    events.pending.clear();
    // Room for eight events up front, so that a usual frame does not grow the list while
    // collecting.
    events.pending.reserve(8);
    ResetState();
}

// Used for a new controller, for Rebind and for enabling again after a disable. It also drops a
// running target match and all IK goals, and clears ik.done so that the IK getters stop returning
// results from before the reset.
void AnimatorImpl::ResetState() {
    if (!controller) return;
    machine.Reset();
    root.match = TargetMatch{};
    root.Clear();
    ik.goals.fill(IKGoal{});
    ik.done = false;
    skeleton.Invalidate();
}

// Records the hash as a side effect, so a second call with the same hash returns false until
// SetController empties the list.
bool AnimatorImpl::FirstTime(int hash) {
    if (std::find(logged.begin(), logged.end(), hash) != logged.end()) return false;
    logged.push_back(hash);
    return true;
}

std::string AnimatorImpl::Where() const {
    std::string w =
        "Animator on \"" + (owner->gameObject() ? owner->gameObject()->name() : std::string("?")) + "\"";
    if (controller) w += " (controller \"" + controller->name() + "\")";
    return w;
}

void AnimatorImpl::Warn(int hash, const std::string& message) {
    // logWarnings is tested first, so a warning suppressed while it is off does not use up its
    // hash and can still appear once logging is switched on. The key is the hash alone, not the
    // message: after one warning for a name, other warnings about that same name stay silent.
    if (owner->logWarnings && FirstTime(hash)) LogWarningFormat(owner, "{}: {}", Where(), message);
}

void AnimatorImpl::Evaluate(float dt) {
    // The unscaled dt is kept for velocity(), while the machine steps by dt times speed. With
    // speed 2 and dt 0.02 the clips advance 0.04 s, and dividing the resulting motion by 0.02
    // gives the speed seen in the world. Both lines come before the early return, so an animator
    // without a controller does not go on reporting old motion.
    root.lastDt = dt;
    root.Clear();
    if (!controller || !owner->gameObject()) return;
    if (skeleton.stale) BindBones();
    // A weak handle to this component. Event, move and IK handlers may destroy it, and after that
    // no member, including ik and root, may be touched; hence the tests of self below.
    Ref<Animator> self(owner);
    skeleton.Invalidate();
    machine.Step(dt * owner->speed);
    // Curves and root motion come after the step because they work from the layers and clip
    // weights it has just left behind.
    curves.Drive(*controller, machine.layers, machine.clips, machine.params);
    Transform* t = owner->transform();
    root.Evaluate(*controller, machine.layers, machine.clips, t->position(), t->rotation(), skeleton.rest);
    // Events go out before root motion and IK. If a handler destroys the animator or removes its
    // controller, the rest of this evaluation is dropped: the root does not move and no bones are
    // written.
    if (owner->fireEvents) {
        events.Collect(machine.layers, machine.clips);
        if (!events.pending.empty()) DispatchEvents(self);
        if (!self || !controller) return;
    }

    // Root motion: components that implement OnAnimatorMove take it over.
    GameObject* go = owner->gameObject();
    bool taken = false;
    // Indexed, with the size read again on each pass, because a handler may add or remove
    // components and so invalidate iterators.
    for (std::size_t i = 0; self && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!(c->hook_mask() & hooks::kAnimatorMove) || !c->isActiveAndEnabled()) continue;
        // Having an enabled handler is enough to switch the built-in motion off, whatever the
        // handler does. One that ignores deltaPosition therefore leaves the object in place, even
        // with applyRootMotion set.
        taken = true;
        Engine::Guard("OnAnimatorMove", c, [c] { c->OnAnimatorMove(); });
    }
    if (!self) return;
    if (!taken && owner->applyRootMotion) owner->ApplyBuiltinRootMotion();

    // BeginPass runs after the root has moved and before any handler, so handlers set goals in
    // world space against the final root. This is also why goals set at other times do not last.
    ik.BeginPass();
    ik.inPass = true;
    // A handler may have taken the controller away.
    for (int layer = 0; self && controller && layer < controller->layerCount(); ++layer) {
        // Handlers are called once for each layer that asks for IK, so with two such layers each
        // handler runs twice and tells them apart by the index.
        if (!controller->layer(layer).ikPass) continue;
        for (std::size_t i = 0; self && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!(c->hook_mask() & hooks::kAnimatorIK) || !c->isActiveAndEnabled()) continue;
            Engine::Guard("OnAnimatorIK", c, [c, layer] { c->OnAnimatorIK(layer); });
        }
    }
    if (!self) return;
    // The order matters from here: inPass goes off, FinishIK settles the limbs, and only then does
    // done let the getters return the final values. Bones are written last so that they carry the
    // IK result. This runs even when no layer asked for a pass.
    ik.inPass = false;
    FinishIK();
    ik.done = true;
    WriteBones();
}

}  // namespace anim::detail

// ------------------------------------------------------------------------------------------ Animator
Animator::Animator() : impl_(std::make_unique<AnimatorImpl>(this)) {}
Animator::~Animator() {
    // A component destroyed without OnDisable (never enabled) is not in the registry; one that was is
    // taken out by OnDisable. This is a last guard against a dangling entry.
    auto& r = Animators();
    for (auto& a : r.list) {
        if (a == this) {
            a = nullptr;
            r.dirty = true;
        }
    }
}

VL_ENUM(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
        {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime});

// The keys "controller" and "avatar" fill path strings, not the assets themselves; Awake turns the
// paths into loaded objects.
VL_COMPONENT(Animator, fields.Add("controller", &Animator::controllerPath)
                           .Add("avatar", &Animator::avatarPath)
                           .Add("applyRootMotion", &Animator::applyRootMotion)
                           .Add("speed", &Animator::speed)
                           .Add("updateMode", &Animator::updateMode)
                           .Add("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
                           .Add("fireEvents", &Animator::fireEvents)
                           .Add("logWarnings", &Animator::logWarnings));

void Animator::Awake() {
    // A controller or avatar assigned from code before Awake takes precedence over the path. When
    // loading yields nothing, the animator simply stays without one.
    if (!impl_->controller && !controllerPath.empty()) {
        if (auto c = AnimationAssets::LoadController(controllerPath))
            set_runtimeAnimatorController(std::move(c));
    }
    if (!impl_->avatar && !avatarPath.empty()) {
        if (auto a = AnimationAssets::LoadAvatar(avatarPath)) set_avatar(std::move(a));
    }
}

void Animator::OnEnable() {
    auto& r = Animators();
    // Appending keeps the list sorted unless the last entry has a higher id. With 5 enabled and
    // then 3, the list is 5, 3 and is marked for sorting. A null last entry needs no test, since
    // whoever nulled it has already set dirty.
    if (!r.list.empty() && r.list.back() && r.list.back()->GetInstanceID() > GetInstanceID()) r.dirty = true;
    r.list.push_back(this);
    // Only a repeated enable resets. On the first one everDisabled is still false, so a state
    // chosen with Play before enabling survives.
    if (impl_->everDisabled && !keepAnimatorStateOnDisable) impl_->ResetState();
}

void Animator::OnDisable() {
    auto& r = Animators();
    // The slot is nulled, not removed, so that a walk in progress keeps its indices and skips this
    // animator.
    for (auto& a : r.list) {
        if (a == this) {
            a = nullptr;
            r.dirty = true;
        }
    }
    impl_->everDisabled = true;
}

void Animator::UpdateAll(bool physicsStep) {
    auto& r = Animators();
    // Compacting would shift entries under an outer walk, so a nested call leaves it for later.
    // Sorting by instance id makes the update order independent of the order in which animators
    // were enabled.
    if (r.dirty && r.iterating == 0) {
        std::erase(r.list, nullptr);
        std::stable_sort(r.list.begin(), r.list.end(), [](const Animator* a, const Animator* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        r.dirty = false;
    }
    ++r.iterating;
    // The count is fixed before the walk: an animator enabled by a handler is appended past it and
    // waits for the next call. Access is by index because that append may reallocate the list.
    const std::size_t n = r.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = r.list[i];
        if (!a) continue;
        const bool physics = a->updateMode == AnimatorUpdateMode::AnimatePhysics;
        // Each animator belongs to one of the two hooks. AnimatePhysics runs only in the fixed
        // step; Normal and UnscaledTime run only in the animation phase and differ in the clock
        // they read.
        if (physics != physicsStep) continue;
        const float dt =
            a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Engine::Guard("Animator", a, [a, dt] { a->impl_->Evaluate(dt); });
    }
    --r.iterating;
}

namespace {
struct AnimatorHooks {
    AnimatorHooks() {
        Engine::AddHook(
            Phase::Animation, 100, [] { Animator::UpdateAll(false); }, "Animator");
        // Before the physics step, so bodies moved by root motion collide in the same step.
        Engine::AddHook(
            Phase::FixedStep, 50, [] { Animator::UpdateAll(true); }, "Animator (physics)");
    }
};
// Its constructor registers both hooks during static initialisation, so no set-up call is needed.
const AnimatorHooks animatorHooks;
}  // namespace

const std::shared_ptr<const AnimatorController>& Animator::runtimeAnimatorController() const {
    return impl_->controller;
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    impl_->SetController(std::move(controller));
}

const std::shared_ptr<const Avatar>& Animator::avatar() const { return impl_->avatar; }

void Animator::set_avatar(std::shared_ptr<const Avatar> avatar) {
    impl_->avatar = std::move(avatar);
    // Binding is put off: the next evaluation, or a GetBoneTransform call before it, finds the
    // stale mark and looks up the bones.
    impl_->skeleton.stale = true;
}

bool Animator::isHuman() const { return impl_->avatar && impl_->avatar->isHuman && impl_->avatar->isValid(); }

void Animator::Rebind() {
    // Binds at once instead of waiting for the stale mark, for use when the bone hierarchy has
    // changed under the same avatar.
    impl_->BindBones();
    impl_->ResetState();
}

// Steps by hand through the same path as the hooks, whatever the update mode. An enabled animator
// is still stepped by its hook as well, so its time advances by both.
void Animator::Update(float deltaTime) {
    Engine::Guard("Animator.Update", this, [this, deltaTime] { impl_->Evaluate(deltaTime); });
}

// ---------------------------------------------------------------- parameters
namespace {
constexpr auto kFloat = AnimatorControllerParameterType::Float;
constexpr auto kInt = AnimatorControllerParameterType::Int;
constexpr auto kBool = AnimatorControllerParameterType::Bool;
constexpr auto kTrigger = AnimatorControllerParameterType::Trigger;
}  // namespace

// A plain set drops the damping state, so the next damped set starts from rest.
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(*impl_, name, kFloat)) {
        p->f = value;
        p->velocity = 0;
    }
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = FindParam(*impl_, id, kFloat)) {
        p->f = value;
        p->velocity = 0;
    }
}
// Moves the value part of the way to the target and keeps the rate of change in the parameter
// between calls. Call it every frame with that frame's deltaTime; a single call does not reach the
// target.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (auto* p = FindParam(*impl_, name, kFloat))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (auto* p = FindParam(*impl_, id, kFloat))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParam(*impl_, name, kFloat);
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
    const auto* p = FindParam(*impl_, id, kFloat);
    return p ? p->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParam(*impl_, name, kInt)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = FindParam(*impl_, id, kInt)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParam(*impl_, name, kInt);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = FindParam(*impl_, id, kInt);
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(*impl_, name, kBool)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = FindParam(*impl_, id, kBool)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    // A trigger shares the bool slot, so this tells whether it is still set. Reading does not
    // consume it.
    const auto* p = FindParam(*impl_, name, kBool, true);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const auto* p = FindParam(*impl_, id, kBool, true);
    return p && p->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindParam(*impl_, name, kTrigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (auto* p = FindParam(*impl_, id, kTrigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(*impl_, name, kTrigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParam(*impl_, id, kTrigger)) p->b = false;
}
bool Animator::IsParameterControlledByCurve(std::string_view name) const {
    // A pure query: an unknown name or a missing controller gives false without a warning.
    if (!impl_->controller) return false;
    const int i = impl_->controller->FindParameter(StringToHash(name));
    return i >= 0 && impl_->controller->IsDriven(i);
}
int Animator::parameterCount() const { return impl_->controller ? impl_->controller->parameterCount() : 0; }

// ---------------------------------------------------------------- states
void Animator::Play(int stateHash, int layer, float normalizedTime, std::string_view name) {
    int state = -1;
    if (!Resolve(*impl_, stateHash, layer, state, name, "Play")) return;
    impl_->machine.Play(layer, state, normalizedTime);
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    const int hash = StringToHash(stateName);
    int state = -1;
    if (!Resolve(*impl_, hash, layer, state, stateName, "PlayInFixedTime")) return;
    // The length depends on the layer and state, so the state is resolved before the time is
    // converted. Starting 0.5 s into a 2 s state gives 0.5 / 2 = 0.25. Play then gets the layer
    // already found and does not search again.
    const float len = impl_->machine.StateSeconds(layer, state);
    Play(hash, layer, fixedTime / len, stateName);
}

// Shared by both cross-fade forms. fixed tells the machine how to read duration, and
// offsetInSeconds does the same for offset, so the two units are chosen separately.
void Animator::Fade(int stateHash, float duration, bool fixed, int layer, float offset, bool offsetInSeconds,
                    std::string_view name) {
    int state = -1;
    if (!Resolve(*impl_, stateHash, layer, state, name, fixed ? "CrossFadeInFixedTime" : "CrossFade")) return;
    impl_->machine.CrossFade(layer, state, duration, fixed, offset, offsetInSeconds);
}

bool Animator::HasState(int layer, int stateHash) const {
    return impl_->controller && impl_->controller->FindState(layer, stateHash) >= 0;
}

bool Animator::IsInTransition(int layer) const {
    // layerCount() is 0 without a controller, so the range test covers that case too; the other
    // layer queries rely on the same thing.
    return layer >= 0 && layer < layerCount() && At(impl_->machine.layers, layer).inTransition;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const auto& l = At(impl_->machine.layers, layer);
    // During a cross-fade this is still the state being left; the one being entered comes from
    // GetNextAnimatorStateInfo.
    return impl_->machine.Info(layer, l.cur, l.curTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const auto& l = At(impl_->machine.layers, layer);
    if (!l.inTransition) return {};
    return impl_->machine.Info(layer, l.next, l.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const auto& l = At(impl_->machine.layers, layer);
    // 0.1 s into a 0.25 s fade gives 0.4. A fade without duration reports 1, which also avoids
    // dividing by zero.
    info.normalizedTime = l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 1.f;
    info.duration = l.duration;
    info.anyState = l.anyState;
    info.fromScript = l.fromScript;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= layerCount()) return out;
    const auto& l = At(impl_->machine.layers, layer);
    const auto& clips = impl_->machine.clips;
    // All layers share one clip array, and a layer's current state owns the first curEntryCount
    // entries from entryBegin: begin 3 and count 2 give entries 3 and 4. The test against
    // clips.size() stops the loop if the array is shorter than the range.
    for (std::size_t e = l.entryBegin; e < l.entryBegin + l.curEntryCount && e < clips.size(); ++e)
        out.push_back({clips[e].child->clip, clips[e].weight});
    return out;
}

// ---------------------------------------------------------------- layers
int Animator::layerCount() const { return impl_->controller ? impl_->controller->layerCount() : 0; }
std::string_view Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return impl_->controller->layer(layer).name;
}
int Animator::GetLayerIndex(std::string_view name) const {
    return impl_->controller ? impl_->controller->FindLayer(name) : -1;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    return anim::detail::LayerWeight(layer, At(impl_->machine.layers, layer));
}
void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer's weight cannot be set: index 0 is ignored just like one out of range.
    if (layer <= 0 || layer >= layerCount()) return;
    At(impl_->machine.layers, layer).weight = Mathf::Clamp01(weight);
}

// ---------------------------------------------------------------- root motion
Vector3 Animator::deltaPosition() const { return impl_->root.deltaPosition; }
Quaternion Animator::deltaRotation() const { return impl_->root.deltaRotation; }
Vector3 Animator::velocity() const {
    // Zero before the first evaluation and after a step of zero time, where the division would
    // have no meaning.
    return impl_->root.lastDt > 0 ? impl_->root.deltaPosition / impl_->root.lastDt : Vector3::zero;
}
// The transform as it stands plus this step's motion. Inside OnAnimatorMove, before anything has
// moved the object, this is where the built-in motion would put it.
Vector3 Animator::rootPosition() const { return transform()->position() + impl_->root.deltaPosition; }
Quaternion Animator::rootRotation() const { return transform()->rotation() * impl_->root.deltaRotation; }
bool Animator::hasRootMotion() const {
    if (!impl_->controller) return false;
    // Looks at every clip in the controller, not just those playing now.
    for (const auto& c : impl_->controller->animationClips()) {
        if (c->hasRootMotion()) return true;
    }
    return false;
}
void Animator::ApplyBuiltinRootMotion() {
    Transform* t = transform();
    // The position change is added along world axes, while the rotation change is multiplied on
    // the right and so turns about the object's own axes. Normalising stops rounding errors from
    // building up over many frames.
    t->SetPositionAndRotation(t->position() + impl_->root.deltaPosition,
                              Quaternion::Normalize(t->rotation() * impl_->root.deltaRotation));
}

// ---------------------------------------------------------------- target matching
void Animator::MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation,
                           AvatarTarget targetBodyPart, const MatchTargetWeightMask& weightMask,
                           float startNormalizedTime, float targetNormalizedTime) {
    if (!impl_->controller || impl_->machine.layers.empty()) return;
    // Matching follows the base layer's current state only; with no current state the request is
    // dropped.
    const auto& l = impl_->machine.layers.front();
    if (l.cur < 0) return;
    const bool loop = At(impl_->controller->layer(0).states, l.cur).loop;
    impl_->root.match.Start(l, loop, matchPosition, matchRotation, targetBodyPart, weightMask,
                            startNormalizedTime, targetNormalizedTime);
}

void Animator::InterruptMatchTarget(bool completeMatch) {
    auto& m = impl_->root.match;
    if (completeMatch && m.active) {
        // The match stays active and is only flagged, so isMatchingTarget() remains true until
        // root evaluation deals with it. Without completeMatch it ends at once, wherever the body
        // has got to.
        m.complete = true;
    } else {
        m.active = false;
    }
}

bool Animator::isMatchingTarget() const { return impl_->root.match.active; }

// ---------------------------------------------------------------- IK
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (!impl_->ik.inPass)
        impl_->Warn(0x1c0ffee, "IK goals set outside OnAnimatorIK are reset before the IK pass");
    auto& g = impl_->ik[goal];
    g.pos = position;
    g.posSet = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (!impl_->ik.inPass)
        impl_->Warn(0x1c0ffee, "IK goals set outside OnAnimatorIK are reset before the IK pass");
    auto& g = impl_->ik[goal];
    g.rot = rotation;
    g.rotSet = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    auto& g = impl_->ik[goal];
    g.posWeight = Mathf::Clamp01(weight);
    // A weight without a target would pull the limb towards a default position. Taking the current
    // one instead means that, within the pass, a weight alone holds the limb where the animation
    // has it.
    if (!g.posSet) {
        g.pos = GetIKPosition(goal);
        g.posSet = true;
    }
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    auto& g = impl_->ik[goal];
    g.rotWeight = Mathf::Clamp01(weight);
    if (!g.rotSet) {
        g.rot = GetIKRotation(goal);
        g.rotSet = true;
    }
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const auto& g = impl_->ik[goal];
    // Outside a pass the result of the last finished one is returned. During the pass it is the
    // goal set so far, or the animated pose if none is set.
    if (!impl_->ik.inPass && impl_->ik.done) return g.finalPos;
    if (g.posSet) return g.pos;
    return impl_->WorldPose(IKGoals::Bone(goal)).position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const auto& g = impl_->ik[goal];
    if (!impl_->ik.inPass && impl_->ik.done) return g.finalRot;
    if (g.rotSet) return g.rot;
    return impl_->WorldPose(IKGoals::Bone(goal)).rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return impl_->ik[goal].posWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return impl_->ik[goal].rotWeight; }

// ---------------------------------------------------------------- bones
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int b = static_cast<int>(bone);
    if (b < 0 || b >= kHumanBoneCount || !impl_->avatar) return nullptr;
    // set_avatar leaves the bones unbound, so a lookup made before the next evaluation has to bind
    // them here.
    if (impl_->skeleton.stale) impl_->BindBones();
    return At(impl_->skeleton.transforms, bone).get();
}

Vector3 Animator::GetBonePosition(HumanBodyBones bone) const {
    const int b = static_cast<int>(bone);
    if (b < 0 || b >= kHumanBoneCount) return transform()->position();
    // For a bone that ends an IK limb, the settled position replaces the animated pose once a pass
    // has finished. Other bones, and calls made during the pass, get the pose itself.
    if (const auto* limb = LimbOfBone(bone); limb && !impl_->ik.inPass && impl_->ik.done)
        return impl_->ik[limb->goal].finalPos;
    return impl_->WorldPose(bone).position;
}

}  // namespace vl
