#pragma once
// What the loader makes of a scene or template file: objects and field values already checked against
// the registry, with local ids turned into slots, so building it again (Instantiate, a scene load)
// only creates objects and stores values. Internal to engine/data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/json/Json.h"

namespace vl::data {

// Every loading problem: its text names the file and where in it. The JSON readers' error itself, so
// a problem found while reading and one found while building are caught alike.
using DataError = json::Error;

// A reference to an object or component of the same file.
struct RefDesc {
    int slot = -1;        // -1: none
    std::string subPath;  // an object under the slot's object, by child names ("Flag/Pole")
    std::string where;    // file and JSON path, for problems found while building
};

struct FieldValue;

// One checked value; the members used follow the kind of the field's type.
struct Value {
    std::int64_t i = 0;         // Bool, Int, Int64, Enum, LayerMask
    double d = 0;               // Float, Double
    float f[4] = {0, 0, 0, 0};  // vectors, Color, Quaternion (as x, y, z, w)
    std::string s;
    std::vector<Value> items;        // List
    std::vector<FieldValue> fields;  // Struct
    RefDesc ref;                     // ObjectRef, ComponentRef
    TemplateRef tpl;                 // TemplateRef
    // A template still being read when this value was (itself, or one that builds this file): held
    // weakly, so a template naming itself is not a cycle of owners that never frees.
    std::weak_ptr<const Template> tplWeak;
    std::shared_ptr<const void> record;  // RecordRef
};

struct FieldValue {
    const FieldInfo* field = nullptr;
    Value value;
};

struct ComponentDesc {
    const ComponentInfo* info = nullptr;
    int slot = -1;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

// One step of a field path in an override: a field, or (field null) a list element.
struct FieldStep {
    const FieldInfo* field = nullptr;
    int index = -1;
};

enum class ObjectProp : std::uint8_t {
    None,
    Name,
    Tag,
    Layer,
    Active,
    Static,
    Position,
    Rotation,
    Scale,
    Enabled
};

// A change a template instance makes to the template's objects.
struct OverrideDesc {
    std::string objectPath;                    // "" the instance root, else child names "Flag/Pole"
    const ComponentInfo* component = nullptr;  // null: an object property
    int componentIndex = 0;                    // which one of that type on the object
    std::vector<FieldStep> steps;              // empty: `prop` (an object property or Enabled)
    ObjectProp prop = ObjectProp::None;
    const TypeInfo* type = nullptr;  // the type of the value
    Value value;
    std::string where;
};

enum Given : std::uint32_t {
    kGivenName = 1u << 0,
    kGivenTag = 1u << 1,
    kGivenLayer = 1u << 2,
    kGivenActive = 1u << 3,
    kGivenStatic = 1u << 4,
    kGivenPosition = 1u << 5,
    kGivenRotation = 1u << 6,
    kGivenScale = 1u << 7,
};

struct ObjectDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool isStatic = false;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1.f, 1.f, 1.f};
    int slot = -1;
    int transformSlot = -1;
    std::vector<ComponentDesc> components;  // a transform type, when there is one, comes first
    std::vector<ObjectDesc> children;
    // A template instance: the template's objects, then these properties (those `given`), the
    // overrides, and the components and children above added to the instance root.
    TemplateRef instanceOf;
    std::uint32_t given = 0;
    std::vector<OverrideDesc> overrides;
    std::string where;
};

struct FileDesc {
    std::string file;               // for messages
    std::vector<ObjectDesc> roots;  // a template has exactly one
    int slotCount = 0;
};

// Stores a checked value into a field. `slots` resolves references (null for records, which hold none).
void ApplyValue(const TypeInfo& type, void* target, const Value& value, const std::vector<Object*>* slots);
void ApplyFields(const std::vector<FieldValue>& fields, void* owner, const std::vector<Object*>* slots);

}  // namespace vl::data
