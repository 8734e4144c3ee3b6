#include "engine/data/Loader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/data/ResourcesInternal.h"
#include "engine/data/ValueReader.h"
#include "engine/json/Json.h"
#include "engine/text/Excerpt.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"

namespace vl::data {
namespace {

// A list index in an override resizes the list: a bound keeps a typo from asking for gigabytes.
constexpr long kMaxOverrideIndex = 100000;

constexpr auto kIdMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kIdMax = std::numeric_limits<std::int64_t>::max();

// Reads the objects of one scene or template: local ids first (so references may point forward), then
// objects, components, transforms and template instances with their overrides.
class Reader final : public RefReader {
public:
    int slotCount() const { return slotCount_; }

    RefDesc ReadRef(const TypeInfo& t, const json::Value& j) override {
        RefDesc r;
        std::optional<json::Value> id;
        if (j.IsObject()) {
            j.Keys({"id", "path"}, "a reference");
            if (auto path = j.Optional("path")) r.subPath = path->String("a path of child names");
            id = j.Optional("id");
            if (!id) j.Fail("a reference needs an \"id\"");
        } else if (!j.IsNumber()) {
            j.Fail("expected a local id (or null) for " + t.name + ", got " + j.Describe());
        }
        const std::int64_t n = (id ? *id : j).Integer(kIdMin, kIdMax, "a local id");
        auto found = ids_.find(n);
        if (found == ids_.end())
            j.Fail("dangling reference: no object or component in this file has local id " +
                   std::to_string(n));
        const IdInfo& info = found->second;
        if (t.kind == FieldKind::ObjectRef && info.kind != IdKind::Object && r.subPath.empty())
            j.Fail("local id " + std::to_string(n) + " is a component, but " + t.name + " takes an object");
        // Whether a component id fits Ref<T> needs the built component (T may be a base or an
        // interface): that is checked when the object is built, which undoes the whole build on a misfit.
        r.slot = info.slot;
        r.where = j.Where();
        return r;
    }

    // ---- local ids: every one in the file is known before any reference is read
    void CollectIds(const json::Value& j) {
        j.ExpectObject("an object");
        for (const json::Member& m : j.Members()) {
            const json::Value& v = m.value;
            if (m.key == "id") {
                AddId(v, IdKind::Object, nullptr);
            } else if (m.key == "transform" && v.IsObject()) {
                if (auto id = v.Optional("id")) AddId(*id, IdKind::Transform, nullptr);
            } else if (m.key == "components" && v.IsArray()) {
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const json::Value c = v.At(i);
                    if (!c.IsObject()) continue;
                    auto id = c.Optional("id");
                    if (!id) continue;
                    const ComponentInfo* info = nullptr;
                    if (auto type = c.Optional("type"); type && type->IsString())
                        info = ComponentRegistry::Find(type->String());
                    AddId(*id, IdKind::Component, info);
                }
            } else if (m.key == "children" && v.IsArray()) {
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const json::Value c = v.At(i);
                    CollectIds(c);
                }
            }
        }
    }

    // ---- objects
    ObjectDesc ReadObject(const json::Value& j) {
        j.Keys({"id", "name", "tag", "layer", "active", "static", "transform", "components", "children",
                "template", "overrides"},
               "an object", true);
        ObjectDesc s;
        s.where = j.Where();
        std::optional<json::Value> overrides, components;
        for (const json::Member& m : j.Members()) {
            const json::Value& v = m.value;
            if (m.key == "id") {
                s.slot = SlotOf(v);
            } else if (m.key == "name") {
                s.name = v.String("a name");
                s.given |= kGivenName;
            } else if (m.key == "tag") {
                s.tag = ReadTag(v);
                s.given |= kGivenTag;
            } else if (m.key == "layer") {
                s.layer = ReadLayer(v);
                s.given |= kGivenLayer;
            } else if (m.key == "active") {
                s.active = v.Bool();
                s.given |= kGivenActive;
            } else if (m.key == "static") {
                s.isStatic = v.Bool();
                s.given |= kGivenStatic;
            } else if (m.key == "transform") {
                ReadTransform(s, v);
            } else if (m.key == "components") {
                components = v.ExpectArray("a list of components");
            } else if (m.key == "children") {
                v.ExpectArray("a list of child objects");
                s.children.reserve(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const json::Value c = v.At(i);
                    s.children.push_back(ReadObject(c));
                }
            } else if (m.key == "template") {
                s.instanceOf = TemplateForData(v.String("a template's resource path"), true, v.Where());
            } else if (m.key == "overrides") {
                overrides = v.ExpectArray("a list of overrides");
            }
        }
        if (components) {
            s.components.reserve(components->size());
            for (std::size_t i = 0; i < components->size(); ++i) {
                const json::Value c = components->At(i);
                s.components.push_back(ReadComponent(c));
                if (s.components.back().info->isTransform) {
                    if (s.instanceOf) c.Fail("a template instance keeps its template's transform type");
                    if (s.components.front().info->isTransform && s.components.size() > 1)
                        c.Fail("an object has one transform; " + s.components.front().info->name +
                               " is already given");
                    std::rotate(s.components.begin(), s.components.end() - 1, s.components.end());
                }
            }
        }
        if (overrides) {
            if (!s.instanceOf)
                overrides->Fail("overrides belong to a template instance (an object with \"template\")");
            for (std::size_t i = 0; i < overrides->size(); ++i) {
                const json::Value o = overrides->At(i);
                s.overrides.push_back(ReadOverride(s, o));
            }
        }
        return s;
    }

    void ReadTransform(ObjectDesc& s, const json::Value& j) {
        j.Keys({"id", "position", "rotation", "scale"}, "a transform", true);
        for (const json::Member& m : j.Members()) {
            const json::Value& v = m.value;
            float f[3];
            if (m.key == "id") {
                s.transformSlot = SlotOf(v);
            } else if (m.key == "position") {
                ReadFloats(v, f, "a position");
                s.position = {f[0], f[1], f[2]};
                s.given |= kGivenPosition;
            } else if (m.key == "rotation") {
                s.rotation = ReadEuler(v);
                s.given |= kGivenRotation;
            } else if (m.key == "scale") {
                ReadFloats(v, f, "a scale");
                s.scale = {f[0], f[1], f[2]};
                s.given |= kGivenScale;
            }
        }
    }

    ComponentDesc ReadComponent(const json::Value& j) {
        j.Keys({"type", "id", "enabled", "fields"}, "a component", true);
        ComponentDesc c;
        auto type = j.Optional("type");
        if (!type) j.Fail("a component needs a \"type\"");
        const std::string& name = type->String("a component type name");
        c.info = ComponentRegistry::Find(name);
        if (!c.info) {
            if (name == "Transform")
                type->Fail("the Transform is given by the object's \"transform\" key, not as a component");
            type->Fail("unknown component type " + json::Quote(name));
        }
        if (!c.info->create)
            type->Fail("component type " + json::Quote(name) + " is abstract and cannot be created");
        if (auto id = j.Optional("id")) c.slot = SlotOf(*id);
        if (auto enabled = j.Optional("enabled")) c.enabled = enabled->Bool();
        if (auto fields = j.Optional("fields")) {
            fields->ExpectObject("the component's fields");
            ValueReader(this).ReadFields(c.info->fields, *fields, c.fields, "component " + c.info->name);
        }
        return c;
    }

    // ---- template instances
    // The object of a template's hierarchy at a path of child names, seen as the instance will build
    // it (nested instances included); null when there is none.
    static const std::string& NameOf(const ObjectDesc& s) {
        if (s.instanceOf && !(s.given & kGivenName) && s.instanceOf->ready())
            return NameOf(s.instanceOf->root());
        return s.name;
    }
    static void ChildrenOf(const ObjectDesc& s, std::vector<const ObjectDesc*>& out) {
        if (s.instanceOf && s.instanceOf->ready()) ChildrenOf(s.instanceOf->root(), out);
        for (const ObjectDesc& c : s.children) out.push_back(&c);
    }
    static int CountComponents(const ObjectDesc& s, const ComponentInfo* info) {
        int n = 0;
        if (s.instanceOf && s.instanceOf->ready()) n += CountComponents(s.instanceOf->root(), info);
        for (const ComponentDesc& c : s.components) n += c.info == info;
        return n;
    }
    static const ObjectDesc* FindDesc(const ObjectDesc& root, std::string_view path) {
        const ObjectDesc* cur = &root;
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            std::vector<const ObjectDesc*> kids;
            ChildrenOf(*cur, kids);
            const ObjectDesc* next = nullptr;
            for (const ObjectDesc* k : kids) {
                if (NameOf(*k) == part) {
                    next = k;
                    break;
                }
            }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    OverrideDesc ReadOverride(const ObjectDesc& instance, const json::Value& j) {
        j.Keys({"path", "component", "index", "field", "value"}, "an override", true);
        OverrideDesc o;
        o.where = j.Where();
        const auto path = j.Optional("path");
        const auto component = j.Optional("component");
        const auto fieldValue = j.Optional("field");
        const auto value = j.Optional("value");
        if (path) o.objectPath = path->String("a path of child names");
        if (component) {
            const std::string& name = component->String("a component type name");
            o.component = ComponentRegistry::Find(name);
            if (!o.component) component->Fail("unknown component type " + json::Quote(name));
        }
        if (auto index = j.Optional("index")) o.componentIndex = index->Int(0, 1000, "a component index");
        if (!fieldValue) j.Fail("an override needs a \"field\"");
        if (!value) j.Fail("an override needs a \"value\"");
        const json::Value& fv = *fieldValue;
        const std::string& field = fv.String("a field name or path");

        const Template& tpl = *instance.instanceOf;
        const ObjectDesc* target = tpl.ready() ? FindDesc(tpl.root(), o.objectPath) : nullptr;
        if (tpl.ready() && !target)
            (path ? *path : j)
                .Fail("template " + json::Quote(tpl.path()) + " has no object at " +
                      json::Quote(o.objectPath));

        if (!o.component) {
            static const struct {
                const char* name;
                ObjectProp prop;
                FieldKind kind;
            } kProps[] = {{"name", ObjectProp::Name, FieldKind::String},
                          {"tag", ObjectProp::Tag, FieldKind::String},
                          {"layer", ObjectProp::Layer, FieldKind::Int},
                          {"active", ObjectProp::Active, FieldKind::Bool},
                          {"static", ObjectProp::Static, FieldKind::Bool},
                          {"position", ObjectProp::Position, FieldKind::Vector3},
                          {"rotation", ObjectProp::Rotation, FieldKind::Quaternion},
                          {"scale", ObjectProp::Scale, FieldKind::Vector3}};
            for (const auto& k : kProps) {
                if (field != k.name) continue;
                o.prop = k.prop;
                o.type = &detail::BuiltinType(k.kind);
                if (k.prop == ObjectProp::Tag)
                    o.value.s = ReadTag(*value);
                else if (k.prop == ObjectProp::Layer)
                    o.value.i = ReadLayer(*value);
                else
                    o.value = ValueReader(this).Read(*o.type, *value);
                return o;
            }
            fv.Fail("unknown object property " + json::Quote(field) +
                    " (name, tag, layer, active, static, position, rotation, scale; a component field needs "
                    "\"component\")");
        }

        if (target && CountComponents(*target, o.component) <= o.componentIndex)
            component->Fail("the object at " + json::Quote(o.objectPath) + " of template " +
                            json::Quote(tpl.path()) + " has no " +
                            (o.componentIndex ? "component #" + std::to_string(o.componentIndex) + " of type "
                                              : "component ") +
                            o.component->name);
        if (field == "enabled" && !o.component->fields.Find("enabled")) {
            o.prop = ObjectProp::Enabled;
            o.type = &detail::BuiltinType(FieldKind::Bool);
            o.value = ValueReader(this).Read(*o.type, *value);
            return o;
        }
        // "waves[2].delay": fields joined by dots, list elements by [index].
        const StructInfo* cur = &o.component->fields;
        const TypeInfo* type = nullptr;
        std::size_t i = 0;
        while (true) {
            std::size_t start = i;
            while (i < field.size() && field[i] != '.' && field[i] != '[') ++i;
            std::string name = field.substr(start, i - start);
            const FieldInfo* f = cur ? cur->Find(name) : nullptr;
            if (!f)
                fv.Fail("unknown field " + json::Quote(name) + " in " + json::Quote(field) + " of " +
                        (cur ? cur->name : "?"));
            o.steps.push_back(FieldStep{f, -1});
            type = f->type;
            while (i < field.size() && field[i] == '[') {
                std::size_t close = field.find(']', i);
                if (close == std::string::npos) fv.Fail("unclosed [ in " + json::Quote(field));
                std::string digits = field.substr(i + 1, close - i - 1);
                if (digits.empty() || digits.size() > 7 ||
                    digits.find_first_not_of("0123456789") != std::string::npos)
                    fv.Fail("not a list index: " + json::Quote("[" + digits + "]") + " in " +
                            json::Quote(field));
                long index = std::stol(digits);
                if (index > kMaxOverrideIndex) fv.Fail("list index " + digits + " is too large");
                if (type->kind != FieldKind::List)
                    fv.Fail(json::Quote(name) + " is not a list, in " + json::Quote(field));
                o.steps.push_back(FieldStep{nullptr, static_cast<int>(index)});
                type = type->element;
                i = close + 1;
            }
            if (i >= field.size()) break;
            if (field[i] != '.')
                fv.Fail("unexpected " + json::Quote(field.substr(i, 1)) + " in " + json::Quote(field));
            ++i;
            if (type->kind != FieldKind::Struct)
                fv.Fail("the field before '.' is not a struct, in " + json::Quote(field));
            cur = type->structInfo;
        }
        o.type = type;
        o.value = ValueReader(this).Read(*type, *value);
        return o;
    }

private:
    enum class IdKind : std::uint8_t { Object, Transform, Component };
    struct IdInfo {
        int slot;
        IdKind kind;
        const ComponentInfo* info;
        std::string where;
    };

    void AddId(const json::Value& j, IdKind kind, const ComponentInfo* info) {
        std::int64_t id = j.Integer(kIdMin, kIdMax, "a local id");
        auto [it, fresh] = ids_.emplace(id, IdInfo{slotCount_, kind, info, j.Pointer()});
        if (!fresh)
            j.Fail("local id " + std::to_string(id) + " is used twice (first at " + it->second.where + ")");
        ++slotCount_;
    }

    int SlotOf(const json::Value& j) const {
        std::int64_t id = j.Integer(kIdMin, kIdMax, "a local id");
        auto it = ids_.find(id);
        if (it == ids_.end()) j.Fail("local id " + std::to_string(id) + " was not collected");
        return it->second.slot;
    }

    std::unordered_map<std::int64_t, IdInfo> ids_;
    int slotCount_ = 0;
};

void CheckType(const json::Value& root, const char* want) {
    if (auto t = root.Optional("$type")) {
        const std::string& type = t->String("a file type");
        if (type != want) t->Fail("expected a " + std::string(want) + " file, got " + t->Describe());
    }
}

// Anything else that escapes the reader (an allocation failure, a throwing constructor) still names
// the file and never leaves the loader as another exception type.
template <class F>
auto Guarded(const std::string& file, F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw DataError(file + ": " + e.what());
    }
}

}  // namespace

std::unique_ptr<FileDesc> ReadScene(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        const json::Document doc = json::Parse(text, file);
        const json::Value root = doc.root();
        root.ExpectObject("a scene");
        CheckType(root, "Scene");
        root.Keys({"objects"}, "a scene", true);
        auto desc = std::make_unique<FileDesc>();
        desc->file = file;
        Reader r;
        if (auto objects = root.Optional("objects")) {
            objects->ExpectArray("the scene's root objects");
            for (std::size_t i = 0; i < objects->size(); ++i) {
                const json::Value o = objects->At(i);
                r.CollectIds(o);
            }
            desc->roots.reserve(objects->size());
            for (std::size_t i = 0; i < objects->size(); ++i) {
                const json::Value o = objects->At(i);
                desc->roots.push_back(r.ReadObject(o));
            }
        }
        desc->slotCount = r.slotCount();
        return desc;
    });
}

std::unique_ptr<FileDesc> ReadTemplate(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        const json::Document doc = json::Parse(text, file);
        const json::Value root = doc.root();
        root.ExpectObject("a template");
        CheckType(root, "Template");
        root.Keys({"root"}, "a template", true);
        auto obj = root.Optional("root");
        if (!obj) root.Fail("a template needs a \"root\" object");
        auto desc = std::make_unique<FileDesc>();
        desc->file = file;
        Reader r;
        r.CollectIds(*obj);
        desc->roots.push_back(r.ReadObject(*obj));
        desc->slotCount = r.slotCount();
        return desc;
    });
}

std::shared_ptr<void> ReadRecord(const RecordInfo& info, std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        const json::Document doc = json::Parse(text, file);
        const json::Value root = doc.root();
        root.ExpectObject("a " + info.name + " record");
        CheckType(root, info.name.c_str());
        std::vector<FieldValue> fields;
        ValueReader(nullptr).ReadFields(info.fields, root, fields, "record " + info.name);
        std::shared_ptr<void> rec = info.create();
        ApplyFields(fields, rec.get(), nullptr);
        return rec;
    });
}

BuildSettings ReadBuildSettings(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        const json::Document doc = json::Parse(text, file);
        const json::Value root = doc.root();
        root.ExpectObject("the build list");
        CheckType(root, "BuildList");
        root.Keys({"scenes", "tags", "layers"}, "the build list", true);
        BuildSettings b;
        if (auto scenes = root.Optional("scenes")) {
            scenes->ExpectArray("the scene names by build index");
            for (std::size_t i = 0; i < scenes->size(); ++i) {
                const json::Value s = scenes->At(i);
                const std::string& name = s.String("a scene name");
                if (name.empty()) s.Fail("a scene name cannot be empty");
                if (std::find(b.scenes.begin(), b.scenes.end(), name) != b.scenes.end())
                    s.Fail("scene " + json::Quote(name) + " is listed twice");
                b.scenes.push_back(name);
            }
        }
        if (auto tags = root.Optional("tags")) {
            tags->ExpectArray("the game's tags");
            for (std::size_t i = 0; i < tags->size(); ++i) b.tags.push_back(tags->At(i).String("a tag"));
        }
        if (auto layers = root.Optional("layers")) {
            layers->ExpectObject("layer names by number");
            for (const json::Member& m : layers->Members()) {
                int index = -1;
                if (!TryParseInt(m.key, index) || index < 0 || index > 31)
                    m.value.Fail("layer numbers are 0 to 31, got " + json::Quote(m.key));
                b.layers.emplace_back(index, m.value.String("a layer name"));
            }
        }
        return b;
    });
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    try {
        text = json::ReadFile(path);
        return true;
    } catch (const json::Error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace vl::data
