/*
 * Keeps the process-wide tables that describe component and record types, so that data code can
 * find a type by name or by C++ type and reach its fields through getters. Add and AddRecord only
 * store an entry and mark the registry dirty. The first lookup after that resolves the entries,
 * copying base class fields into derived types, and logs the problems collected so far. The
 * pointers handed out by lookups belong to the registry, which is never destroyed. The file also
 * holds the table of built-in field types and the helpers that shorten C++ type names for
 * messages.
 */
#include "engine/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace vl {

// The switch has no default, so a compiler with switch warnings can point out a kind added without
// a name. BuiltinType takes its initial names from here.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::LayerMask:
            return "LayerMask";
        case FieldKind::List:
            return "list";
        case FieldKind::Struct:
            return "struct";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::TemplateRef:
            return "template";
        case FieldKind::RecordRef:
            return "record";
    }
    return "?";
}

// When several members share a value, the first one listed gives the name. The pointer refers to
// the string inside members and lasts only as long as that string is unchanged.
const char* EnumInfo::NameOf(std::int64_t v) const {
    for (const auto& [n, value] : members) {
        if (value == v) return n.c_str();
    }
    return nullptr;
}

// The match is exact, including case. out is left untouched when the name is unknown.
bool EnumInfo::ValueOf(std::string_view n, std::int64_t& out) const {
    for (const auto& [member, value] : members) {
        if (member == n) {
            out = value;
            return true;
        }
    }
    return false;
}

// The result points into fields, and Resolve may replace that vector. Keep such a pointer only
// once the type is resolved, as it is when it comes from a registry lookup.
const FieldInfo* StructInfo::Find(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

// Visits one level only; a visitor that wants the fields of a nested struct can call this again
// with the path it was given. With basePath "body", field "mass" gets "body.mass"; with an empty
// one, just "mass". The path is one buffer rewritten for each field, so a visitor that keeps it
// must copy it.
void VisitStruct(const StructInfo& info, void* obj, FieldVisitor& visitor, std::string_view basePath) {
    std::string path;
    for (const FieldInfo& f : info.fields) {
        path.assign(basePath);
        if (!path.empty()) path += '.';
        path += f.name;
        visitor.Visit(f, f.get(obj), path);
    }
}

namespace data::detail {

// Cuts after the last "::" that lies outside angle brackets: "vl::Ref<vl::GameObject>" gives
// "Ref<vl::GameObject>", and "a::B<c::D>::E" gives "E".
std::string ShortTypeName(std::string_view qualified) {
    // Drop namespaces and enclosing classes, but not inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            start = i + 2;
            // Steps over the second colon, so the pair is handled as one separator.
            ++i;
        }
    }
    std::string s(qualified.substr(start));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Falls back to the raw type_info name when demangling fails. The demangled buffer is allocated
// with malloc, so it is released with free, which also accepts null.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? ShortTypeName(d) : std::string(type.name());
    std::free(d);
    return out;
}

// The table is indexed by the enumerator's value, which requires the kinds to run from 0 without
// gaps and RecordRef to stay last. Enum, List, Struct, ComponentRef and RecordRef get only a kind
// and a name here, since no single C++ type stands for them.
const TypeInfo& BuiltinType(FieldKind kind) {
    static const std::vector<TypeInfo> table = [] {
        std::vector<TypeInfo> t;
        for (int k = 0; k <= static_cast<int>(FieldKind::RecordRef); ++k) {
            TypeInfo ti{};
            ti.kind = static_cast<FieldKind>(k);
            ti.name = FieldKindName(ti.kind);
            t.push_back(ti);
        }
        t[static_cast<int>(FieldKind::Bool)].cppType = &typeid(bool);
        t[static_cast<int>(FieldKind::Int)].cppType = &typeid(std::int32_t);
        t[static_cast<int>(FieldKind::Int64)].cppType = &typeid(std::int64_t);
        t[static_cast<int>(FieldKind::Float)].cppType = &typeid(float);
        t[static_cast<int>(FieldKind::Double)].cppType = &typeid(double);
        t[static_cast<int>(FieldKind::String)].cppType = &typeid(std::string);
        t[static_cast<int>(FieldKind::Vector2)].cppType = &typeid(Vector2);
        t[static_cast<int>(FieldKind::Vector3)].cppType = &typeid(Vector3);
        t[static_cast<int>(FieldKind::Vector4)].cppType = &typeid(Vector4);
        t[static_cast<int>(FieldKind::Quaternion)].cppType = &typeid(Quaternion);
        t[static_cast<int>(FieldKind::Color)].cppType = &typeid(Color);
        t[static_cast<int>(FieldKind::LayerMask)].cppType = &typeid(LayerMask);
        t[static_cast<int>(FieldKind::ObjectRef)].cppType = &typeid(Ref<GameObject>);
        t[static_cast<int>(FieldKind::ObjectRef)].name = "Ref<GameObject>";
        t[static_cast<int>(FieldKind::TemplateRef)].cppType = &typeid(TemplateRef);
        t[static_cast<int>(FieldKind::TemplateRef)].name = "Template";
        t[static_cast<int>(FieldKind::Bool)].copy = &CopyAs<bool>;
        t[static_cast<int>(FieldKind::Int)].copy = &CopyAs<std::int32_t>;
        t[static_cast<int>(FieldKind::Int64)].copy = &CopyAs<std::int64_t>;
        t[static_cast<int>(FieldKind::Float)].copy = &CopyAs<float>;
        t[static_cast<int>(FieldKind::Double)].copy = &CopyAs<double>;
        t[static_cast<int>(FieldKind::String)].copy = &CopyAs<std::string>;
        t[static_cast<int>(FieldKind::Vector2)].copy = &CopyAs<Vector2>;
        t[static_cast<int>(FieldKind::Vector3)].copy = &CopyAs<Vector3>;
        t[static_cast<int>(FieldKind::Vector4)].copy = &CopyAs<Vector4>;
        t[static_cast<int>(FieldKind::Quaternion)].copy = &CopyAs<Quaternion>;
        t[static_cast<int>(FieldKind::Color)].copy = &CopyAs<Color>;
        t[static_cast<int>(FieldKind::LayerMask)].copy = &CopyAs<LayerMask>;
        t[static_cast<int>(FieldKind::ObjectRef)].copy = &CopyAs<Ref<GameObject>>;
        t[static_cast<int>(FieldKind::TemplateRef)].copy = &CopyAs<TemplateRef>;
        return t;
    }();
    return table[static_cast<int>(kind)];
}

// Each entry has its own allocation, so the returned pointer stays valid while the vector grows.
// Nothing is compared with earlier entries: two calls give two distinct pointers even for equal
// types.
const TypeInfo* InternType(std::unique_ptr<TypeInfo> t) {
    // Kept for the life of the process; one per C++ type per library that names it.
    static std::vector<std::unique_ptr<TypeInfo>>* all = new std::vector<std::unique_ptr<TypeInfo>>();
    all->push_back(std::move(t));
    return all->back().get();
}

}  // namespace data::detail

namespace {

// Registration runs from static initialisers of every library, in no set order: the state is made on
// first use, and problems found then are logged at the first lookup, once logging surely works.
struct Registry {
    // The two vectors own the entries; the four maps hold plain pointers to them.
    std::vector<std::unique_ptr<ComponentInfo>> components;
    std::vector<std::unique_ptr<RecordInfo>> records;
    std::unordered_map<std::string, ComponentInfo*> byName;
    std::unordered_map<std::type_index, ComponentInfo*> byType;
    std::unordered_map<std::string, RecordInfo*> recordsByName;
    std::unordered_map<std::type_index, RecordInfo*> recordsByType;
    std::vector<std::string> pendingErrors;
    // Set when an entry is added and cleared by ResolveAll, so lookups with nothing new to resolve
    // cost one test.
    bool dirty = false;
};

Registry& R() {
    static Registry* r = new Registry();
    return *r;
}

// Entries resolved earlier return at once from Resolve, so types added by a library loaded later
// cost little more than their own work. Errors are logged last because resolving can add some.
void ResolveAll() {
    Registry& r = R();
    if (!r.dirty) return;
    // Cleared before the work starts, so a lookup made while this runs returns here and does not
    // start over.
    r.dirty = false;
    for (auto& c : r.components) ComponentRegistry::Resolve(c->fields);
    for (auto& rec : r.records) ComponentRegistry::Resolve(rec->fields);
    for (const std::string& e : r.pendingErrors) LogError(e);
    r.pendingErrors.clear();
}

}  // namespace

namespace ComponentRegistry {

void Add(std::unique_ptr<ComponentInfo> info) {
    Registry& r = R();
    // The name decides what counts as a duplicate, and the first registration wins; a refused
    // entry is freed on return. Moving the unique_ptr below does not move the entry, so the
    // pointers in the maps stay valid.
    auto [it, fresh] = r.byName.emplace(info->name, info.get());
    if (!fresh) {
        r.pendingErrors.push_back("component registry: two component types are registered as \"" +
                                  info->name + "\"; the second is ignored");
        return;
    }
    // Assignment replaces an earlier entry, so a C++ type registered under two names is found by
    // type as the later one.
    r.byType[std::type_index(*info->type)] = info.get();
    r.components.push_back(std::move(info));
    r.dirty = true;
}

void AddRecord(std::unique_ptr<RecordInfo> info) {
    // Records have maps of their own, so a record and a component may share a name.
    Registry& r = R();
    auto [it, fresh] = r.recordsByName.emplace(info->name, info.get());
    if (!fresh) {
        r.pendingErrors.push_back("component registry: two record types are registered as \"" + info->name +
                                  "\"; the second is ignored");
        return;
    }
    r.recordsByType[std::type_index(*info->type)] = info.get();
    r.records.push_back(std::move(info));
    r.dirty = true;
}

// Puts the fields of all bases, direct and indirect, into this type's own list. A base without a
// describe function has to be registered before the lookup that first resolves this type, because
// the work is done only once.
void Resolve(StructInfo& info) {
    if (info.resolved) return;
    // Set before the bases are followed, so a type met again on the way ends the recursion.
    info.resolved = true;
    std::vector<FieldInfo> inherited;
    for (const StructInfo::BaseLink& b : info.bases) {
        StructInfo described;
        const StructInfo* base = nullptr;
        // A base with a describe function needs no registration: its description is built in a
        // local that lasts for this pass of the loop, which is why its fields are copied below.
        if (b.describe) {
            described.type = b.type;
            b.describe(described);
            Resolve(described);
            base = &described;
        } else if (auto it = R().byType.find(std::type_index(*b.type)); it != R().byType.end()) {
            Resolve(it->second->fields);
            base = &it->second->fields;
        } else {
            R().pendingErrors.push_back("component registry: " + info.name + " includes the fields of " +
                                        data::detail::TypeName(*b.type) + ", which is not registered");
            continue;
        }
        for (const FieldInfo& f : base->fields) {
            FieldInfo g;
            g.name = f.name;
            g.type = f.type;
            // The base's getter expects a pointer to the base part, which can lie at another
            // address than the derived object, so the pointer goes through upcast first. Both
            // functions are captured by value, since the description they come from may be gone
            // when the getter runs. For a grandparent the getters nest, one upcast per level.
            g.get = [up = b.upcast, inner = f.get](void* p) { return inner(up(p)); };
            inherited.push_back(std::move(g));
        }
    }
    if (inherited.empty()) return;
    // A field the derived type declares again replaces the base's.
    std::vector<FieldInfo> merged;
    for (FieldInfo& f : inherited) {
        bool shadowed = false;
        for (const FieldInfo& own : info.fields) shadowed |= own.name == f.name;
        if (!shadowed) merged.push_back(std::move(f));
    }
    // Inherited fields come first, then the type's own in declared order: a base with hp and speed
    // under a type with speed and armor gives hp, speed, armor, where speed is the derived one.
    for (FieldInfo& f : info.fields) merged.push_back(std::move(f));
    info.fields = std::move(merged);
}

const ComponentInfo* Find(std::string_view name) {
    ResolveAll();
    auto it = R().byName.find(std::string(name));
    return it == R().byName.end() ? nullptr : it->second;
}

const ComponentInfo* Find(const std::type_info& type) {
    ResolveAll();
    auto it = R().byType.find(std::type_index(type));
    return it == R().byType.end() ? nullptr : it->second;
}

// Looks up the object's dynamic type exactly. A class that derives from a registered one but is
// not registered itself gives null, not its base's entry.
const ComponentInfo* InfoOf(const Component* c) {
    if (!c) return nullptr;
    return Find(typeid(*c));
}

const RecordInfo* FindRecord(std::string_view name) {
    ResolveAll();
    auto it = R().recordsByName.find(std::string(name));
    return it == R().recordsByName.end() ? nullptr : it->second;
}

const RecordInfo* FindRecord(const std::type_info& type) {
    ResolveAll();
    auto it = R().recordsByType.find(std::type_index(type));
    return it == R().recordsByType.end() ? nullptr : it->second;
}

// The order is that of registration, which can differ between builds, so callers that need a fixed
// order must sort. The vector is a copy, but the entries it points to belong to the registry.
std::vector<const ComponentInfo*> AllComponents() {
    ResolveAll();
    std::vector<const ComponentInfo*> out;
    for (const auto& c : R().components) out.push_back(c.get());
    return out;
}

}  // namespace ComponentRegistry
}  // namespace vl
