/*
 * Turns object descriptions into live game objects in two passes. The first walks the description
 * tree, creates objects and components, and notes in a Scope which slot each one fills. The second
 * fills component fields and then applies instance overrides, so a reference can point at an
 * object built after its holder. A template instance gets its own Scope and is finished before the
 * outer one goes on, which lets the outer file's values replace the template's. Created objects
 * are also held in made_, so that a build that throws can be undone.
 */
#include "engine/data/Builder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vl::data {
namespace {

// Template instances nest through other files: the reader refuses cycles, this only bounds a chain
// of distinct templates.
constexpr int kMaxTemplateDepth = 64;

// Writes only the properties whose bit is set in given; the others keep what the template built. A
// template root on layer 3 stays there unless the instance sets kGivenLayer.
void ApplyGiven(const ObjectDesc& s, GameObject* go) {
    if (s.given & kGivenName) go->set_name(s.name);
    if (s.given & kGivenTag) go->set_tag(s.tag);
    if (s.given & kGivenLayer) go->set_layer(s.layer);
    if (s.given & kGivenStatic) go->isStatic = s.isStatic;
    Transform* t = go->transform();
    if (s.given & kGivenPosition) t->set_localPosition(s.position);
    if (s.given & kGivenRotation) t->set_localRotation(s.rotation);
    if (s.given & kGivenScale) t->set_localScale(s.scale);
    if (s.given & kGivenActive) go->SetActive(s.active);
}

}  // namespace

// The roots share one Scope, so a component under the first root can refer to a slot filled by the
// last. Each object is added to roots before Finish has filled in its fields.
void Builder::BuildFile(const FileDesc& file, Transform* parent, std::vector<GameObject*>* roots) {
    Scope scope;
    scope.slots.assign(static_cast<std::size_t>(file.slotCount), nullptr);
    scope.components.reserve(file.roots.size() * 3);
    for (const ObjectDesc& r : file.roots) {
        GameObject* go = BuildObject(r, parent, scope, 0);
        if (roots) roots->push_back(go);
    }
    Finish(scope);
}

GameObject* Builder::BuildTemplate(const Template& t, Transform* parent) {
    if (!t.ready()) throw DataError("template \"" + t.path() + "\" is not loaded");
    Scope scope;
    // Slot numbers are local to one file, so the table is sized from the template's own file.
    scope.slots.assign(static_cast<std::size_t>(t.file().slotCount), nullptr);
    GameObject* go = BuildObject(t.root(), parent, scope, 0);
    Finish(scope);
    return go;
}

// depth counts nested instances, not levels of the tree: children pass it on unchanged, and only
// the step into a template adds one.
GameObject* Builder::BuildObject(const ObjectDesc& s, Transform* parent, Scope& scope, int depth) {
    GameObject* go = nullptr;
    std::size_t first = 0;
    if (s.instanceOf) {
        if (!s.instanceOf->ready())
            throw DataError(s.where + ": template \"" + s.instanceOf->path() + "\" is not loaded");
        if (depth > kMaxTemplateDepth) throw DataError(s.where + ": template instances nest too deep");
        Scope inner;
        inner.slots.assign(static_cast<std::size_t>(s.instanceOf->file().slotCount), nullptr);
        go = BuildObject(s.instanceOf->root(), parent, inner, depth + 1);
        // The template's own fields and overrides must be in place first, because the values given
        // by this instance replace them. The instance's overrides wait for the outer Finish, as
        // they may refer to slots of the outer file that are not filled yet.
        Finish(inner);
        ApplyGiven(s, go);
        scope.instances.emplace_back(&s, go);
    } else {
        go = GameObject::Create(s.name, parent);
        made_.emplace_back(go);
        // Deactivated before anything is added, so nothing on it wakes with the batch.
        if (!s.active) go->SetActive(false);
        if (s.tag != "Untagged") go->set_tag(s.tag);
        if (s.layer != 0) go->set_layer(s.layer);
        go->isStatic = s.isStatic;
        // A transform component is looked for only at the front of the list and is created before
        // the pose is set. Setting first to 1 keeps the loop below from creating it again.
        if (!s.components.empty() && s.components.front().info->isTransform) {
            const ComponentDesc& cs = s.components.front();
            Component* t = cs.info->create(go);
            if (cs.slot >= 0) scope.slots[cs.slot] = t;
            scope.components.emplace_back(&cs, t);
            first = 1;
        }
        go->transform()->SetLocalPositionAndRotation(s.position, s.rotation);
        go->transform()->set_localScale(s.scale);
    }
    // These are slots of the outer scope for an instance too, so the outer file can refer to the
    // template's root object and its transform.
    if (s.slot >= 0) scope.slots[s.slot] = go;
    if (s.transformSlot >= 0) scope.slots[s.transformSlot] = go->transform();
    for (std::size_t i = first; i < s.components.size(); ++i) {
        const ComponentDesc& cs = s.components[i];
        Component* c = cs.info->create(go);
        if (!c) throw DataError(s.where + ": component " + cs.info->name + " could not be added");
        if (!cs.enabled) c->set_enabled(false);
        if (cs.slot >= 0) scope.slots[cs.slot] = c;
        scope.components.emplace_back(&cs, c);
    }
    for (const ObjectDesc& child : s.children) BuildObject(child, go->transform(), scope, depth);
    return go;
}

// Must run once the whole scope is built, when its slots are filled. Overrides run in list order,
// so the later of two on the same target wins.
void Builder::Finish(Scope& scope) {
    for (auto& [desc, c] : scope.components) {
        if (!desc->fields.empty()) ApplyFields(desc->fields, desc->info->cast(c), &scope.slots);
    }
    for (auto& [desc, go] : scope.instances) {
        for (const OverrideDesc& o : desc->overrides) ApplyOverride(o, go, scope.slots);
    }
}

// An empty objectPath means the instance root. The slots are those of the file that holds the
// instance, so a reference in the value is looked up there and not in the template's file.
void Builder::ApplyOverride(const OverrideDesc& o, GameObject* root, const std::vector<Object*>& slots) {
    GameObject* go = root;
    if (!o.objectPath.empty()) {
        Transform* t = root->transform()->Find(o.objectPath);
        if (!t) throw DataError(o.where + ": the instance has no object at \"" + o.objectPath + "\"");
        go = t->gameObject();
    }
    if (!o.component) {
        Transform* t = go->transform();
        switch (o.prop) {
            case ObjectProp::Name:
                go->set_name(o.value.s);
                break;
            case ObjectProp::Tag:
                go->set_tag(o.value.s);
                break;
            case ObjectProp::Layer:
                go->set_layer(static_cast<int>(o.value.i));
                break;
            case ObjectProp::Active:
                go->SetActive(o.value.i != 0);
                break;
            case ObjectProp::Static:
                go->isStatic = o.value.i != 0;
                break;
            case ObjectProp::Position:
                t->set_localPosition(Vector3(o.value.f[0], o.value.f[1], o.value.f[2]));
                break;
            case ObjectProp::Rotation:
                t->set_localRotation(Quaternion(o.value.f[0], o.value.f[1], o.value.f[2], o.value.f[3]));
                break;
            case ObjectProp::Scale:
                t->set_localScale(Vector3(o.value.f[0], o.value.f[1], o.value.f[2]));
                break;
            default:
                break;
        }
        return;
    }
    Component* c = nullptr;
    int seen = 0;
    // componentIndex counts only components of the wanted type: with components A, B, A and index
    // 1 for A, B is skipped and the third one is taken.
    for (const auto& k : go->components()) {
        if (ComponentRegistry::InfoOf(k.get()) != o.component) continue;
        if (seen++ == o.componentIndex) {
            c = k.get();
            break;
        }
    }
    if (!c)
        throw DataError(o.where + ": object \"" + go->name() + "\" has no component " + o.component->name);
    if (o.prop == ObjectProp::Enabled) {
        c->set_enabled(o.value.i != 0);
        return;
    }
    void* p = o.component->cast(c);
    const TypeInfo* type = nullptr;
    // Walks from the component down to the target value, moving p and type together. An index step
    // reads the type left by the step before it, so the first step has to be a field.
    for (const FieldStep& step : o.steps) {
        if (step.field) {
            p = step.field->get(p);
            type = step.field->type;
        } else {
            auto index = static_cast<std::size_t>(step.index);
            // Index 4 on a list of 2 grows it to 5 elements. The address is taken after the
            // resize, so that p points into the grown list.
            if (type->listSize(p) <= index) type->listResize(p, index + 1);
            p = type->listAt(p, index);
            type = type->element;
        }
    }
    ApplyValue(*o.type, p, o.value, &slots);
}

// A successful build leaves its handles in made_, so this destroys the objects of every build
// since the last Undo.
void Builder::Undo() {
    // Parents come first and take their children along; a handle already empty was one of those.
    for (auto& r : made_) {
        if (GameObject* go = r.get()) Objects::DestroyImmediate(go);
    }
    made_.clear();
}

}  // namespace vl::data
