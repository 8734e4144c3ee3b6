#pragma once
// Instantiate: builds a template's objects, or clones a live object, as one hierarchy that wakes up
// together: every object and component is made and every field set before the first Awake, then
// Awake/OnEnable run in creation order (depth first, components in order), all before the call returns.
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

// The root keeps the template's local pose under `parent`; with instantiateInWorldSpace its pose is
// taken as a world pose instead. The root is named after the template's root with "(Clone)" appended.
// A null or unusable template, or a build that fails, logs an error naming the template and returns null
// with nothing left behind.
GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr,
                        bool instantiateInWorldSpace = false);
// The root placed at a world position and rotation (its scale from the template).
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// A copy of a live object and its children: registered components with their fields (references into
// the copied hierarchy point at the copies, others stay), names, tags, layers, active flags and local
// poses. A component whose type is not registered cannot be copied: it is left out with an error logged.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool instantiateInWorldSpace = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The first T on the new root (null when it has none, the objects stay).
template <class T>
T* Instantiate(const TemplateRef& original, Transform* parent = nullptr,
               bool instantiateInWorldSpace = false) {
    GameObject* go = Instantiate(original, parent, instantiateInWorldSpace);
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    GameObject* go = Instantiate(original, position, rotation, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

namespace data::detail {
// The copy's component at the original's place on the original's object.
Component* CloneComponentOf(const Component* original, Transform* parent, bool worldSpace,
                            const Vector3* position, const Quaternion* rotation);
}  // namespace data::detail

// Clones the component's object and returns the copy's matching component.
template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(const C* original, Transform* parent = nullptr,
                                                        bool instantiateInWorldSpace = false) {
    return static_cast<C*>(
        data::detail::CloneComponentOf(original, parent, instantiateInWorldSpace, nullptr, nullptr));
}
template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(const C* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    return static_cast<C*>(data::detail::CloneComponentOf(original, parent, false, &position, &rotation));
}

}  // namespace vl
