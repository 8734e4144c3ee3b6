/*
 * Builds the nodes of the scene tree, keeps each node's cached activity in step with its
 * ancestors, and carries messages and lookups across the tree. The links between nodes live in
 * their transforms, and a node's scene is read from the root above it. An activity change runs in
 * two passes: the flags of the whole subtree are settled first, and only then is the engine told
 * about each component of the nodes that changed. Callbacks can alter the tree, so several loops
 * here use handles or indexes instead of raw pointers and iterators.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vl {

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    auto t = MakeComponent<Transform>();
    t->gameObject_ = go;
    t->name_ = go->name_;
    t->awoken_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    Scene& scene = Engine::ActiveScene();
    // A parent that is being destroyed is ignored, and the new object becomes a root of the active
    // scene instead.
    if (parent && !parent->IsDestroying()) {
        go->scene_ = nullptr;
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->transform_->MarkDirty();
        // activeSelf_ starts true, so the parent's state alone decides the child's.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        go->scene_ = &scene;
        scene.roots_.push_back(go);
        go->activeInHierarchy_ = true;
    }
    Engine::RegisterObject(go);
    return go;
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::set_tag(std::string tag) {
    if (!Tags::IsDefined(tag)) LogErrorFormat(this, "Tag: {} is not defined.", tag);
    tag_ = std::move(tag);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    layer_ = layer;
}

// Propagate lists parents before their children. If A is switched off and its child B already had
// activeSelf_ false, B stays inactive and is not listed, so its components get no second
// notification.
struct GameObjectAccess {
    static void Propagate(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
        bool now = parentActive && go->activeSelf_;
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            if (!now) ++go->deactivations_;
            changed.push_back(go);
        }
        for (Transform* child : go->transform_->children()) Propagate(child->gameObject(), now, changed);
    }
    static void Apply(const std::vector<GameObject*>& changed) {
        // Handles are taken because a callback for one object may destroy another later in the
        // list; its handle then reads as null and is skipped.
        std::vector<Ref<GameObject>> keep(changed.begin(), changed.end());
        for (auto& r : keep) {
            GameObject* go = r.get();
            if (!go) continue;
            // The index and the fresh size() cope with a callback that adds a component, which may
            // reallocate the vector.
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                Engine::OnComponentActivityChanged(go->components_[i].get());
            }
        }
    }
};

void GameObject::SetActive(bool value) {
    // Compares the object's own flag, not the hierarchy state. Under an inactive parent,
    // SetActive(false) is still recorded although nothing is notified, and the object then stays
    // off when the parent comes back.
    if (activeSelf_ == value || IsDestroying()) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
    std::vector<GameObject*> changed;
    GameObjectAccess::Propagate(this, parentActive, changed);
    GameObjectAccess::Apply(changed);
}

// activeSelf_ is kept and only the inherited state is recomputed; a root counts as having an
// active parent.
void GameObject::RefreshActivity() {
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
    std::vector<GameObject*> changed;
    GameObjectAccess::Propagate(this, parentActive, changed);
    GameObjectAccess::Apply(changed);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->name_ = name_;
    components_.push_back(std::move(c));
    // Under an inactive hierarchy nothing is notified here; Apply does it once the object becomes
    // active.
    if (activeInHierarchy_) Engine::OnComponentActivityChanged(raw);
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // The cast also catches subclasses of Transform. The refused component is deleted on return,
    // since this function owns it.
    if (dynamic_cast<Transform*>(component.get())) {
        LogErrorFormat(this, "Cannot add a second Transform to {}", name_);
        return nullptr;
    }
    return Attach(std::move(component));
}

// Every pointer to the old transform has to be redirected before the last line deletes it: the
// children's parent_, the parent's child list and transform_.
void GameObject::ReplaceTransformImpl(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->name_ = name_;
    t->awoken_ = true;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    for (Transform* child : t->children_) child->parent_ = t.get();
    if (old->parent_) {
        auto& siblings = old->parent_->children_;
        // Replacing in place keeps the sibling index.
        std::replace(siblings.begin(), siblings.end(), old, t.get());
    }
    transform_ = t.get();
    t->MarkDirty();
    components_[0] = std::move(t);  // deletes the old transform; its handles go empty
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg, bool requireReceiver) {
    bool found = false;
    Ref<GameObject> keep(this);
    // A receiver may destroy this object, so the handle is tested before components_ is read
    // again. In that case found is already true, and the error branch below is not entered.
    for (std::size_t i = 0; keep && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->HasReceiver(name)) continue;
        found = true;
        // An exception in one receiver is logged, and the remaining receivers still run.
        Engine::Guard("SendMessage", c, [&] { c->CallReceiver(name, arg); });
    }
    if (!found && requireReceiver) {
        LogErrorFormat(this, "SendMessage {} has no receiver!", name);
    }
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
    // Stopping here loses no receivers on active objects, since everything below an inactive
    // object is inactive too.
    if (!activeInHierarchy_) return;
    SendMessage(name, arg);
    auto children = transform_->children();
    for (Transform* child : children) child->gameObject()->BroadcastMessage(name, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // "/A/B/C" loses its leading slash and splits into root "A" and rest "B/C"; "A/" leaves
        // rest empty and means the root itself.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (Scene* sc : Engine::LoadedScenes()) {
            for (GameObject* root : sc->GetRootGameObjects()) {
                if (root->name() != rootName || root->IsDestroying()) continue;
                Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
                // A missing or inactive match does not end the search, as another root may have
                // the same name.
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    for (GameObject* go : Objects::AllGameObjects(false)) {
        if (go->name() == nameOrPath) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Objects::AllGameObjects(false)) {
        if (go->tag() == tag) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Objects::AllGameObjects(false)) {
        if (go->tag() == tag) out.push_back(go);
    }
    return out;
}

void Objects::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // Accepts a game object or one of its components; null fails both casts and returns quietly.
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    if (go->transform()->parent()) {
        LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.",
                   go);
        return;
    }
    Scene* from = go->scene();
    Scene& to = Engine::PersistentScene();
    if (from == &to) return;
    go->transform()->MoveToScene(&to);
}

}  // namespace vl
