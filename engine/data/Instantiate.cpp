/*
 * Creates a new object hierarchy from a loaded template or a live object, with an
 * Engine::WakeBatch open until the hierarchy is complete. Templates go through data::Builder, and
 * an exception there is undone and logged. Live objects go through Cloner in two passes:
 * CopyObject makes the objects and components and records each original with its copy, then
 * CopyFields copies field values and redirects references by that record. CloneComponentOf uses
 * the same record to find one component's copy.
 */
#include "engine/data/Instantiate.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Builder.h"

namespace vl {
namespace {

// position and rotation are given together or are both null, since only position is tested before
// both are dereferenced.
GameObject* FromTemplate(const TemplateRef& t, Transform* parent, bool worldSpace, const Vector3* position,
                         const Quaternion* rotation) {
    if (!t) {
        LogError("Instantiate: the template is null");
        return nullptr;
    }
    if (!t->ready()) {
        LogErrorFormat("Instantiate: template \"{}\" is not loaded", t->path());
        return nullptr;
    }
    // Declared before the builder and so destroyed after it. Undo in the catch blocks runs while
    // the batch is still open, so a failed build is taken back before the batch ends.
    Engine::WakeBatch batch;
    data::Builder builder;
    try {
        // For a world-space pose the root is built without a parent, where local and world pose
        // are the same, then attached with that pose kept. Built under the parent instead, a root
        // at (1, 0, 0) below an unrotated, unscaled parent at (5, 0, 0) would land at (6, 0, 0).
        GameObject* go = builder.BuildTemplate(*t, worldSpace ? nullptr : parent);
        Transform* tr = go->transform();
        if (worldSpace && parent) tr->SetParent(parent, true);
        if (position) tr->SetPositionAndRotation(*position, *rotation);
        go->set_name(go->name() + "(Clone)");
        return go;
    } catch (const std::exception& e) {
        builder.Undo();
        LogErrorFormat("Instantiate of template \"{}\" failed: {}", t->path(), e.what());
    } catch (...) {
        builder.Undo();
        LogErrorFormat("Instantiate of template \"{}\" failed", t->path());
    }
    return nullptr;
}

// ---- cloning a live hierarchy
struct Cloner {
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    struct Pair {
        const ComponentInfo* info;
        Component* from;
        Component* to;
    };
    // Component pairs whose fields are still to be copied, in creation order. CopyObject only
    // fills this list, because a field may refer to an object that has no copy yet.
    std::vector<Pair> pairs;

    GameObject* CopyObject(const GameObject* src, Transform* parent) {
        GameObject* go = GameObject::Create(src->name(), parent);
        map[src] = go;
        if (!src->activeSelf()) go->SetActive(false);
        if (src->tag() != "Untagged") go->set_tag(src->tag());
        go->set_layer(src->layer());
        go->isStatic = src->isStatic;
        const auto& comps = src->components();
        Transform* from = src->transform();
        // A registered transform type is created first. The map entry and the pose below go
        // through go->transform() afterwards, so they reach the transform the copy has by then.
        if (const ComponentInfo* ti = ComponentRegistry::InfoOf(from); ti && ti->isTransform && ti->create) {
            Component* t = ti->create(go);
            pairs.push_back({ti, from, t});
        }
        map[from] = go->transform();
        go->transform()->SetLocalPositionAndRotation(from->localPosition(), from->localRotation());
        go->transform()->set_localScale(from->localScale());
        // Index 0 is the transform, handled above. Components are made before the children are
        // visited, which gives the depth-first creation order that waking follows.
        for (std::size_t i = 1; i < comps.size(); ++i) {
            const Component* c = comps[i].get();
            if (c->IsDestroying()) continue;
            const ComponentInfo* info = ComponentRegistry::InfoOf(c);
            if (!info || !info->create) {
                LogErrorFormat(src,
                               "Instantiate: component {} of \"{}\" is not registered and was not copied",
                               data::detail::TypeName(typeid(*c)), src->name());
                continue;
            }
            Component* copy = info->create(go);
            if (!c->enabled()) copy->set_enabled(false);
            map[c] = copy;
            pairs.push_back({info, const_cast<Component*>(c), copy});
        }
        for (Transform* child : from->children()) {
            if (!child->gameObject()->IsDestroying()) CopyObject(child->gameObject(), go->transform());
        }
        return go;
    }

    // References to objects of the copied hierarchy are moved onto their copies.
    void Remap(const TypeInfo& t, void* value) {
        // Runs on a value already copied from the original, so a reference whose target is not in
        // the map keeps its outside target. Lists and structs are walked down to the references
        // inside them; a list of plain values such as floats is skipped without visiting its
        // elements.
        switch (t.kind) {
            case FieldKind::ObjectRef: {
                auto& ref = *static_cast<Ref<GameObject>*>(value);
                if (auto it = map.find(ref.get()); ref && it != map.end())
                    ref = Ref<GameObject>(static_cast<GameObject*>(it->second));
                break;
            }
            case FieldKind::ComponentRef: {
                Component* c = t.getComponent(value);
                if (auto it = map.find(c); c && it != map.end())
                    t.setComponent(value, static_cast<Component*>(it->second));
                break;
            }
            case FieldKind::List: {
                const std::size_t n = t.listSize(value);
                if (t.element->kind == FieldKind::ObjectRef || t.element->kind == FieldKind::ComponentRef ||
                    t.element->kind == FieldKind::List || t.element->kind == FieldKind::Struct) {
                    for (std::size_t i = 0; i < n; ++i) Remap(*t.element, t.listAt(value, i));
                }
                break;
            }
            case FieldKind::Struct:
                for (const FieldInfo& f : t.structInfo->fields) Remap(*f.type, f.get(value));
                break;
            default:
                break;
        }
    }

    void CopyFields() {
        for (const Pair& p : pairs) {
            void* to = p.info->cast(p.to);
            void* from = p.info->cast(p.from);
            for (const FieldInfo& f : p.info->fields.fields) {
                f.type->copy(f.get(to), f.get(from));
                Remap(*f.type, f.get(to));
            }
        }
    }
};

GameObject* FromObject(const GameObject* original, Transform* parent, bool worldSpace,
                       const Vector3* position, const Quaternion* rotation, Cloner* out = nullptr) {
    if (!original || original->IsDestroying()) {
        LogError("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    Engine::WakeBatch batch;
    Cloner local;
    Cloner& cl = out ? *out : local;
    GameObject* go = cl.CopyObject(original, parent);
    cl.CopyFields();
    Transform* tr = go->transform();
    // Without a parent, or asked for, the copy stands where the original stands in the world.
    if (worldSpace || !parent)
        tr->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    // An explicit pose comes last, so it wins over the original's world pose set just above when
    // there is no parent.
    if (position) tr->SetPositionAndRotation(*position, *rotation);
    go->set_name(go->name() + "(Clone)");
    return go;
}

}  // namespace

GameObject* Instantiate(const TemplateRef& original, Transform* parent, bool instantiateInWorldSpace) {
    return FromTemplate(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromTemplate(original, parent, false, &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return FromObject(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromObject(original, parent, false, &position, &rotation);
}

namespace data::detail {
Component* CloneComponentOf(const Component* original, Transform* parent, bool worldSpace,
                            const Vector3* position, const Quaternion* rotation) {
    if (!original || !original->gameObject()) {
        LogError("Instantiate: the component to copy is null");
        return nullptr;
    }
    Cloner cl;
    if (!FromObject(original->gameObject(), parent, worldSpace, position, rotation, &cl)) return nullptr;
    // The lookup misses when the component itself was left out of the copy, for instance because
    // its type is not registered. The result is then null although the new objects exist.
    auto it = cl.map.find(original);
    return it == cl.map.end() ? nullptr : static_cast<Component*>(it->second);
}
}  // namespace data::detail

}  // namespace vl
