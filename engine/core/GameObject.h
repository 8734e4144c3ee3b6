#pragma once
// GameObject: a named node of a scene with a Transform and components. Objects are owned by the engine;
// game code holds raw pointers for the current frame and Ref<> handles for anything longer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace vl {

class Scene;

class GameObject final : public Object {
public:
    // A new active root object in the active scene (or under `parent`), with Awake/OnEnable of
    // components added later run at once.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);  // an unknown tag is an error logged, and the tag is kept anyway
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);  // 0..31; outside is an error logged and ignored

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // Counts the times this object went from active to inactive in the hierarchy; routines use it to
    // notice a deactivation even when the object was activated again before they looked.
    std::uint32_t deactivation_count() const { return deactivations_; }

    Scene* scene() const;
    bool isStatic = false;  // static geometry (the navigation mesh is built from it)

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds an already made component (the data loader's path). Takes ownership.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every receiver registered under `name` on this object's components (in added order).
    // With requireReceiver, none found is an error logged.
    void SendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

    // Finds. Names match exactly; a path "A/B/C" starts at a root object. Active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Replaces the Transform by a subclass (RectTransform) keeping pose and hierarchy. Only before
    // any other component holds on to the old one; used by the UI and the data loader.
    template <class T>
    T* ReplaceTransform();

private:
    friend class Engine;
    friend class Transform;
    friend struct GameObjectAccess;
    explicit GameObject(std::string name);
    void RefreshActivity();  // after a reparent
    void ReplaceTransformImpl(std::unique_ptr<Transform> t);
    Component* Attach(std::unique_ptr<Component> c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // components_[0] is the transform
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::uint32_t deactivations_ = 0;
    Scene* scene_ = nullptr;  // for roots; children take their root's
};

// ---- Object-level statics (the engine's Object API) ----
namespace Objects {
// Carried out at the end of this frame (OnDisable, then OnDestroy, children first), or after `delay`
// seconds of scaled time.
void Destroy(Object* obj, float delay = 0.f);
void DestroyImmediate(Object* obj);
// Moves the root of obj to the persistent scene, which scene loads do not unload.
void DontDestroyOnLoad(Object* obj);
// Every object, roots in scene order (persistent scene last), each depth first.
std::vector<GameObject*> AllGameObjects(bool includeInactive);
}  // namespace Objects

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : Objects::AllGameObjects(includeInactive)) {
        for (const auto& c : go->components()) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : Objects::AllGameObjects(includeInactive)) {
        for (const auto& c : go->components()) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

// ---- templates ----
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    std::unique_ptr<T> c;
    if constexpr (sizeof...(Args) == 0) {
        c = MakeComponent<T>();
    } else {
        c = std::make_unique<T>(std::forward<Args>(args)...);
        c->hookMask_ = HookMaskOf<T>();
    }
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i) {
        if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (int i = 0; i < transform_->childCount(); ++i) {
        auto sub = transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::ReplaceTransform() {
    auto t = MakeComponent<T>();
    T* raw = t.get();
    ReplaceTransformImpl(std::move(t));
    return raw;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace vl
