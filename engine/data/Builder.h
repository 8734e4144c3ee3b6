#pragma once
// Makes live objects from the checked model. Internal to engine/data: callers hold an
// Engine::WakeBatch around it, so nothing wakes before everything is built, and call Undo when a
// build throws, which destroys every object made (none of them has run a hook yet).
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/DataModel.h"

namespace vl {
class GameObject;
class Transform;
}  // namespace vl

namespace vl::data {

class Builder {
public:
    // Every root of `file`, under `parent` (null: roots of the active scene). Throws DataError.
    void BuildFile(const FileDesc& file, Transform* parent, std::vector<GameObject*>* roots = nullptr);
    GameObject* BuildTemplate(const Template& t, Transform* parent);
    void Undo();

private:
    struct Scope {
        std::vector<Object*> slots;
        std::vector<std::pair<const ComponentDesc*, Component*>> components;
        std::vector<std::pair<const ObjectDesc*, GameObject*>> instances;
    };
    GameObject* BuildObject(const ObjectDesc& desc, Transform* parent, Scope& scope, int depth);
    void Finish(Scope& scope);
    void ApplyOverride(const OverrideDesc& o, GameObject* root, const std::vector<Object*>& slots);

    std::vector<Ref<GameObject>> made_;
};

}  // namespace vl::data
