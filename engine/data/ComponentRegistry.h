#pragma once
// The registry of data-set types: components, plain structs, enums and records declare their fields
// once, next to the type, so the loader can set them from JSON, Instantiate can clone them and tests can
// build the same objects in code.
//
//   VL_COMPONENT(CheckPointManager, fields.Add("checkPointList", &CheckPointManager::checkPointList)
//                                         .Add("rows", &CheckPointManager::rows));
//   VL_ENUM(TrapKind, {"Spike", TrapKind::Spike}, {"Saw", TrapKind::Saw});
//   VL_STRUCT(WaveSetting, fields.Add("count", &WaveSetting::count).Add("delay", &WaveSetting::delay));
//   VL_RECORD(SDKConfigSetting, fields.Add("appKey", &SDKConfigSetting::appKey));
//
// Place VL_COMPONENT and VL_RECORD in the type's own .cpp, in the namespace of the type. VL_ENUM and
// VL_STRUCT may go in a header (after the type, same namespace) when several files need them. A
// component whose fields are private names VL_FIELDS_ACCESS(Type) inside its class body.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vl {

class Template;

template <class C>
C* CreateComponentOn(GameObject* go);

enum class FieldKind : std::uint8_t {
    Bool,
    Int,  // int32
    Int64,
    Float,
    Double,
    String,
    Enum,  // by member name or number in data
    Vector2,
    Vector3,
    Vector4,
    Quaternion,    // Euler angles in degrees in data
    Color,         // [r, g, b, a?] or "#RRGGBB[AA]"
    LayerMask,     // a number or a list of layer names
    List,          // std::vector<element>
    Struct,        // a plain struct declared with VL_STRUCT (or a record held by value)
    ObjectRef,     // Ref<GameObject>: local id in the same file
    ComponentRef,  // Ref<T>: local id of a component, or of an object (its first T)
    TemplateRef,   // resource path of a template
    RecordRef,     // std::shared_ptr<const R>: resource path of a record
};

// A template (prefab) asset: what Instantiate takes. Fields of this type are set from a resource path.
using TemplateRef = std::shared_ptr<const Template>;

const char* FieldKindName(FieldKind kind);

struct TypeInfo;
struct StructInfo;

// One data-set field: its name in data, its type, and how to reach it from the owner's address.
struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    std::function<void*(void*)> get;  // owner (as void*, the described type) -> field address
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> members;  // in declared order
    std::int64_t (*read)(const void* value) = nullptr;
    void (*write)(void* value, std::int64_t v) = nullptr;
    const char* NameOf(std::int64_t v) const;  // null when no member has that value
    bool ValueOf(std::string_view name, std::int64_t& out) const;
};

// The fields of a struct, record or component, bases' fields first once resolved.
struct StructInfo {
    std::string name;
    const std::type_info* type = nullptr;
    std::vector<FieldInfo> fields;
    // Bases named with Base<B>(): their fields are merged in front on first use of the registry, so
    // a base may register in any library and in any order.
    struct BaseLink {
        const std::type_info* type;
        void* (*upcast)(void*);
        void (*describe)(StructInfo&);  // set for VL_STRUCT bases, null for registered components
    };
    std::vector<BaseLink> bases;
    bool resolved = false;

    const FieldInfo* Find(std::string_view fieldName) const;
};

// Describes a value type a field may have. One per C++ type, made once.
struct TypeInfo {
    FieldKind kind;
    std::string name;  // "int", "Vector3", "List<CheckPoint>", the struct's name...
    const std::type_info* cppType = nullptr;
    // Copy-assigns a value of this type (the cloner's path; references are then remapped).
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enum
    const EnumInfo* enumInfo = nullptr;
    // List
    const TypeInfo* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t n) = nullptr;
    void* (*listAt)(void* list, std::size_t i) = nullptr;
    // Struct
    const StructInfo* structInfo = nullptr;
    // ComponentRef: `refTarget` is the T of Ref<T>; set returns false when c is not a T.
    const std::type_info* refTarget = nullptr;
    bool (*accepts)(const Component* c) = nullptr;
    bool (*setComponent)(void* field, Component* c) = nullptr;
    Component* (*getComponent)(const void* field) = nullptr;
    // RecordRef: `recordType` is R; the record info is looked up at load time.
    const std::type_info* recordType = nullptr;
    void (*setRecord)(void* field, std::shared_ptr<const void> r) = nullptr;
    const void* (*getRecord)(const void* field) = nullptr;
};

// A registered component type.
struct ComponentInfo {
    std::string name;
    const std::type_info* type = nullptr;
    StructInfo fields;
    // Adds a new component of this type to go (through MakeComponent, so its hooks are known); a
    // transform type replaces the object's Transform instead. Null for abstract types.
    Component* (*create)(GameObject* go) = nullptr;
    // Component* -> the registered type's address, for the field accessors.
    void* (*cast)(Component* c) = nullptr;
    // A true dynamic type check (dynamic_cast): c is this type or derived from it.
    bool (*is)(const Component* c) = nullptr;
    bool isTransform = false;  // a Transform subclass (RectTransform): set with ReplaceTransform
    bool isAbstract = false;
};

// A registered record type (configuration records, clips, sprites, materials, sounds...): a plain
// struct loaded from its own file and shared by every holder.
struct RecordInfo {
    std::string name;
    const std::type_info* type = nullptr;
    StructInfo fields;
    std::shared_ptr<void> (*create)() = nullptr;
};

// Walks values of registered types. The JSON loader, the writer and the cloner implement it; VisitStruct
// calls Visit once per field of `info` on the object at `obj`.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // `path` is the field's path from the walk's start ("rows", "waves[2].delay").
    virtual void Visit(const FieldInfo& field, void* value, std::string_view path) = 0;
};
void VisitStruct(const StructInfo& info, void* obj, FieldVisitor& visitor, std::string_view basePath = {});

namespace ComponentRegistry {
const ComponentInfo* Find(std::string_view name);
const ComponentInfo* Find(const std::type_info& type);
template <class T>
const ComponentInfo* Of() {
    return Find(typeid(T));
}
// The registered type that is exactly c's dynamic type; null when that type is not registered.
const ComponentInfo* InfoOf(const Component* c);
const RecordInfo* FindRecord(std::string_view name);
const RecordInfo* FindRecord(const std::type_info& type);
std::vector<const ComponentInfo*> AllComponents();

// Registration (the macros below call these from static initialisers).
void Add(std::unique_ptr<ComponentInfo> info);
void AddRecord(std::unique_ptr<RecordInfo> info);
// Merges base fields into every struct registered so far; called before any lookup returns.
void Resolve(StructInfo& info);
}  // namespace ComponentRegistry

template <class T>
class FieldList;

namespace data::detail {
const TypeInfo& BuiltinType(FieldKind kind);  // the scalar, maths, ObjectRef and TemplateRef kinds
const TypeInfo* InternType(std::unique_ptr<TypeInfo> t);
std::string ShortTypeName(std::string_view qualified);  // "game::Foo" -> "Foo"
std::string TypeName(const std::type_info& type);       // demangled, namespaces dropped

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using Element = U;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsSharedConst : std::false_type {};
template <class U>
struct IsSharedConst<std::shared_ptr<const U>> : std::true_type {
    using Target = U;
};
template <class>
inline constexpr bool kAlwaysFalse = false;
template <class T>
void CopyAs(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
}  // namespace data::detail

template <class T>
const TypeInfo& TypeOf();

// Builds the field list of T. Add takes a data member of T or of one of its bases.
template <class T>
class FieldList {
public:
    explicit FieldList(StructInfo& info) : info_(info) {}

    template <class M, class O>
    FieldList& Add(std::string name, M O::*member) {
        static_assert(std::is_base_of_v<O, T>, "the member must belong to the registered type or a base");
        static_assert(!std::is_const_v<M>, "a data-set field cannot be const");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &TypeOf<M>();
        f.get = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Includes the fields of a base (a registered component, or a VL_STRUCT type) before T's own.
    template <class B>
    FieldList& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        StructInfo::BaseLink link{
            &typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }, nullptr};
        if constexpr (requires(B * b, FieldList<B> & fl) { VlDescribeStruct(b, fl); }) {
            link.describe = [](StructInfo& s) {
                FieldList<B> fl(s);
                VlDescribeStruct(static_cast<B*>(nullptr), fl);
            };
        }
        info_.bases.push_back(link);
        return *this;
    }

    StructInfo& info() { return info_; }

private:
    StructInfo& info_;
};

namespace data::detail {

template <class S>
const StructInfo& StructOf() {
    static const StructInfo* info = [] {
        auto* s = new StructInfo();  // lives for the process, like every registered type
        s->type = &typeid(S);
        FieldList<S> fl(*s);
        VlDescribeStruct(static_cast<S*>(nullptr), fl);
        s->name = detail::ShortTypeName(VlStructName(static_cast<S*>(nullptr)));
        ComponentRegistry::Resolve(*s);
        return s;
    }();
    return *info;
}

template <class E>
EnumInfo MakeEnum(const char* name, std::initializer_list<std::pair<const char*, E>> members) {
    EnumInfo info;
    info.name = ShortTypeName(name);
    for (const auto& [n, v] : members) info.members.emplace_back(n, static_cast<std::int64_t>(v));
    info.read = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); };
    info.write = [](void* p, std::int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
    return info;
}

template <class C>
bool RegisterComponent(const char* qualifiedName, void (*describe)(FieldList<C>&)) {
    static_assert(std::is_base_of_v<Component, C>, "VL_COMPONENT needs a Component type");
    auto info = std::make_unique<ComponentInfo>();
    info->name = ShortTypeName(qualifiedName);
    info->type = &typeid(C);
    info->fields.name = info->name;
    info->fields.type = &typeid(C);
    info->isTransform = std::is_base_of_v<Transform, C>;
    info->isAbstract = std::is_abstract_v<C>;
    info->cast = [](Component* c) -> void* { return static_cast<C*>(c); };
    info->is = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        info->create = [](GameObject* go) -> Component* { return CreateComponentOn<C>(go); };
    }
    FieldList<C> fl(info->fields);
    describe(fl);
    ComponentRegistry::Add(std::move(info));
    return true;
}

template <class R>
bool RegisterRecord(const char* qualifiedName) {
    auto info = std::make_unique<RecordInfo>();
    info->name = ShortTypeName(qualifiedName);
    info->type = &typeid(R);
    info->fields = StructOf<R>();
    info->create = []() -> std::shared_ptr<void> { return std::make_shared<R>(); };
    ComponentRegistry::AddRecord(std::move(info));
    return true;
}

}  // namespace data::detail

template <class C>
C* CreateComponentOn(GameObject* go) {
    if constexpr (std::is_base_of_v<Transform, C>) {
        return go->ReplaceTransform<C>();
    } else {
        auto made = MakeComponent<C>();
        C* raw = made.get();
        go->AddComponent(std::move(made));
        return raw;
    }
}

template <class T>
const TypeInfo& TypeOf() {
    using namespace data::detail;
    if constexpr (std::is_same_v<T, bool>) {
        return BuiltinType(FieldKind::Bool);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return BuiltinType(FieldKind::Int);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return BuiltinType(FieldKind::Int64);
    } else if constexpr (std::is_same_v<T, float>) {
        return BuiltinType(FieldKind::Float);
    } else if constexpr (std::is_same_v<T, double>) {
        return BuiltinType(FieldKind::Double);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return BuiltinType(FieldKind::String);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return BuiltinType(FieldKind::Vector2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return BuiltinType(FieldKind::Vector3);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return BuiltinType(FieldKind::Vector4);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return BuiltinType(FieldKind::Quaternion);
    } else if constexpr (std::is_same_v<T, Color>) {
        return BuiltinType(FieldKind::Color);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return BuiltinType(FieldKind::LayerMask);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return BuiltinType(FieldKind::TemplateRef);
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        return BuiltinType(FieldKind::ObjectRef);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(
            requires(T * p) { VlEnumInfo(p); }, "declare the enum's members with VL_ENUM");
        static const TypeInfo* t = [] {
            auto ti = std::make_unique<TypeInfo>();
            ti->kind = FieldKind::Enum;
            ti->cppType = &typeid(T);
            ti->copy = &CopyAs<T>;
            ti->enumInfo = &VlEnumInfo(static_cast<T*>(nullptr));
            ti->name = ti->enumInfo->name;
            return InternType(std::move(ti));
        }();
        return *t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be a field: use std::vector<char>");
        static const TypeInfo* t = [] {
            auto ti = std::make_unique<TypeInfo>();
            ti->kind = FieldKind::List;
            ti->cppType = &typeid(T);
            ti->copy = &CopyAs<T>;
            ti->element = &TypeOf<E>();
            ti->name = "List<" + ti->element->name + ">";
            ti->listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
            ti->listResize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            ti->listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            return InternType(std::move(ti));
        }();
        return *t;
    } else if constexpr (IsRef<T>::value) {
        using C = typename IsRef<T>::Target;
        static const TypeInfo* t = [] {
            auto ti = std::make_unique<TypeInfo>();
            ti->kind = FieldKind::ComponentRef;
            ti->cppType = &typeid(T);
            ti->copy = &CopyAs<T>;
            ti->refTarget = &typeid(C);
            ti->accepts = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
            ti->name = "Ref<" + TypeName(typeid(C)) + ">";
            ti->setComponent = [](void* field, Component* c) {
                auto& ref = *static_cast<Ref<C>*>(field);
                if (!c) {
                    ref.reset();
                    return true;
                }
                C* target = dynamic_cast<C*>(c);
                if (!target) return false;
                ref = Ref<C>(c, target);
                return true;
            };
            ti->getComponent = [](const void* field) -> Component* {
                C* p = static_cast<const Ref<C>*>(field)->get();
                return p ? dynamic_cast<Component*>(p) : nullptr;
            };
            return InternType(std::move(ti));
        }();
        return *t;
    } else if constexpr (IsSharedConst<T>::value) {
        using R = typename IsSharedConst<T>::Target;
        static const TypeInfo* t = [] {
            auto ti = std::make_unique<TypeInfo>();
            ti->kind = FieldKind::RecordRef;
            ti->cppType = &typeid(T);
            ti->copy = &CopyAs<T>;
            ti->recordType = &typeid(R);
            ti->name = TypeName(typeid(R));
            ti->setRecord = [](void* field, std::shared_ptr<const void> r) {
                *static_cast<T*>(field) = std::static_pointer_cast<const R>(r);
            };
            ti->getRecord = [](const void* field) -> const void* {
                return static_cast<const T*>(field)->get();
            };
            return InternType(std::move(ti));
        }();
        return *t;
    } else if constexpr (std::is_class_v<T> &&
                         requires(T * p, FieldList<T> & fl) { VlDescribeStruct(p, fl); }) {
        static const TypeInfo* t = [] {
            auto ti = std::make_unique<TypeInfo>();
            ti->kind = FieldKind::Struct;
            ti->cppType = &typeid(T);
            ti->copy = &CopyAs<T>;
            ti->structInfo = &StructOf<T>();
            ti->name = ti->structInfo->name;
            return InternType(std::move(ti));
        }();
        return *t;
    } else {
        static_assert(
            kAlwaysFalse<T>,
            "not a data-set field type: use int, int64, float, double, bool, std::string, a VL_ENUM "
            "enum, Vector2/3/4, Quaternion, Color, LayerMask, std::vector, a VL_STRUCT struct, "
            "Ref<GameObject>, Ref<Component type>, TemplateRef or std::shared_ptr<const Record>");
    }
}

}  // namespace vl

#define VL_DATA_CONCAT_(a, b) a##b
#define VL_DATA_CONCAT(a, b) VL_DATA_CONCAT_(a, b)

// Inside a class body whose data-set fields are private or protected.
#define VL_FIELDS_ACCESS(Type) friend void VlDescribeFields(Type*, ::vl::FieldList<Type>&)

// Registers a component type under its short name: `fields` is the FieldList<Type> to fill.
#define VL_COMPONENT(Type, ...) VL_COMPONENT_NAMED(Type, #Type, __VA_ARGS__)
#define VL_COMPONENT_NAMED(Type, Name, ...)                              \
    void VlDescribeFields(Type*, ::vl::FieldList<Type>& fields) {        \
        (void)fields;                                                    \
        __VA_ARGS__;                                                     \
    }                                                                    \
    static const bool VL_DATA_CONCAT(vlComponentRegistered_, __LINE__) = \
        ::vl::data::detail::RegisterComponent<Type>(                     \
            Name, [](::vl::FieldList<Type>& f) { VlDescribeFields(static_cast<Type*>(nullptr), f); })

// Declares a plain struct's fields (usable as a field value, in lists, and as a component base).
#define VL_STRUCT(Type, ...)                                             \
    inline const char* VlStructName(Type*) { return #Type; }             \
    inline void VlDescribeStruct(Type*, ::vl::FieldList<Type>& fields) { \
        (void)fields;                                                    \
        __VA_ARGS__;                                                     \
    }                                                                    \
    static_assert(true)

// A record type: a struct with its own files (Resources::Load<Type>(path)), held as
// std::shared_ptr<const Type>. In one .cpp only.
#define VL_RECORD(Type, ...)                                          \
    VL_STRUCT(Type, __VA_ARGS__);                                     \
    static const bool VL_DATA_CONCAT(vlRecordRegistered_, __LINE__) = \
        ::vl::data::detail::RegisterRecord<Type>(#Type)

// The members an enum field accepts by name (numbers are accepted too).
#define VL_ENUM(Type, ...)                                                                           \
    inline const ::vl::EnumInfo& VlEnumInfo(Type*) {                                                 \
        static const ::vl::EnumInfo info = ::vl::data::detail::MakeEnum<Type>(#Type, {__VA_ARGS__}); \
        return info;                                                                                 \
    }                                                                                                \
    static_assert(true)
