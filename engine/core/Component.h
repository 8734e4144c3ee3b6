#pragma once
// Component: behaviour attached to a GameObject. The engine calls the hooks below; a hook a component
// type does not override is never called (its frame lists only hold the types that override it).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace vl {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

// One argument of SendMessage; empty for receivers that take none.
using MessageArg = std::any;

namespace hooks {
enum : std::uint32_t {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kApplicationPause = 1u << 3,
    kApplicationFocus = 1u << 4,
    kApplicationQuit = 1u << 5,
    kAnimatorMove = 1u << 6,  // the animator calls these only on components that override them
    kAnimatorIK = 1u << 7,
};
}

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviour switch. Disabling runs OnDisable and takes the component out of the frame lists.
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- Hooks: override them public. ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}

    // --- Messages and delayed calls by name. ---
    // Registers a receiver: SendMessage(name, arg) on the object calls it; Invoke(name, t) too.
    void RegisterReceiver(std::string name, std::function<void(const MessageArg&)> fn);
    template <class T>
    void RegisterReceiver(std::string name, void (T::*method)());
    template <class T, class A>
    void RegisterReceiver(std::string name, void (T::*method)(A));
    // Calls the receiver registered under name; false when there is none.
    bool CallReceiver(std::string_view name, const MessageArg& arg);
    bool HasReceiver(std::string_view name) const;

    // After `delay` seconds of scaled time; repeating every `repeatRate` seconds. A receiver that does
    // not exist is an error logged at the call.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Engine internals.
    std::uint32_t hook_mask() const { return hookMask_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineAccess;
    template <class T>
    friend std::unique_ptr<T> MakeComponent();

    GameObject* gameObject_ = nullptr;
    std::uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not (it is in the frame lists)
    bool startQueued_ = false;
    int slots_[3] = {-1, -1, -1};  // positions in the Update, FixedUpdate and LateUpdate lists
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> receivers_;
};

// The hooks T overrides, worked out at compile time.
template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= hooks::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= hooks::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= hooks::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        m |= hooks::kApplicationPause;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>)
        m |= hooks::kApplicationFocus;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
        m |= hooks::kApplicationQuit;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>)
        m |= hooks::kAnimatorMove;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>)
        m |= hooks::kAnimatorIK;
    return m;
}

// Every component is made through here (AddComponent, the data loader), so its hook mask is known.
template <class T>
std::unique_ptr<T> MakeComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    c->hookMask_ = HookMaskOf<T>();
    return c;
}

template <class T>
void Component::RegisterReceiver(std::string name, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    RegisterReceiver(std::move(name), [self, method](const MessageArg&) { (self->*method)(); });
}

template <class T, class A>
void Component::RegisterReceiver(std::string name, void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    T* self = static_cast<T*>(this);
    std::string n = name;
    RegisterReceiver(std::move(name), [self, method, n](const MessageArg& a) {
        if (!a.has_value()) {
            (self->*method)(Arg{});
            return;
        }
        const Arg* v = std::any_cast<Arg>(&a);
        if (!v) throw std::bad_any_cast();
        (self->*method)(*v);
    });
}

}  // namespace vl
