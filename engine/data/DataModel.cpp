/*
 * Holds a template's parsed file and turns checked values into live field contents. ApplyFields
 * finds each field's address in its owner and hands it to ApplyValue, which calls back into
 * ApplyFields for structs and into itself for list elements. References go through Resolve, which
 * reads the slot table of objects built so far, so a target must be in its slot before a value
 * that points to it is applied. A DataError thrown midway leaves the values stored before it in
 * place.
 */
#include "engine/data/DataModel.h"

#include "engine/core/GameObject.h"

namespace vl {

Template::Template(std::string path) : path_(std::move(path)) {}
Template::~Template() = default;

// Returns a reference, so the fallback is a static empty string that outlives the call.
const std::string& Template::name() const {
    static const std::string kNone;
    return file_ && !file_->roots.empty() ? file_->roots.front().name : kNone;
}

// Needs a file with at least one root; nothing is checked here.
const data::ObjectDesc& Template::root() const { return file_->roots.front(); }

void Template::SetFile(std::unique_ptr<data::FileDesc> file) {
    file_ = std::move(file);
    // A null file, or one with no root or several, leaves the template not ready.
    ready_ = file_ && file_->roots.size() == 1;
}

namespace data {
namespace {

// Slot -1 gives null, an intended empty reference, while a slot outside the table or still empty
// throws. With a subPath such as "Flag/Pole" the search starts at the slot's object, or at the
// owner if the slot holds a component, and the result is then a GameObject.
Object* Resolve(const RefDesc& r, const std::vector<Object*>* slots) {
    if (r.slot < 0) return nullptr;
    if (!slots || r.slot >= static_cast<int>(slots->size()) || !(*slots)[r.slot])
        throw DataError(r.where + ": the referenced object was not built");
    Object* o = (*slots)[r.slot];
    if (r.subPath.empty()) return o;
    GameObject* base = dynamic_cast<GameObject*>(o);
    if (!base) base = static_cast<Component*>(o)->gameObject();
    Transform* t = base->transform()->Find(r.subPath);
    if (!t)
        throw DataError(r.where + ": object \"" + base->name() + "\" has no child at \"" + r.subPath + "\"");
    return t->gameObject();
}

}  // namespace

void ApplyValue(const TypeInfo& t, void* p, const Value& v, const std::vector<Object*>* slots) {
    switch (t.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(p) = v.i != 0;
            break;
        case FieldKind::Int:
            *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v.i);
            break;
        case FieldKind::Int64:
            *static_cast<std::int64_t*>(p) = v.i;
            break;
        case FieldKind::Float:
            *static_cast<float*>(p) = static_cast<float>(v.d);
            break;
        case FieldKind::Double:
            *static_cast<double*>(p) = v.d;
            break;
        case FieldKind::String:
            *static_cast<std::string*>(p) = v.s;
            break;
        case FieldKind::Enum:
            t.enumInfo->write(p, v.i);
            break;
        case FieldKind::Vector2:
            *static_cast<Vector2*>(p) = Vector2(v.f[0], v.f[1]);
            break;
        case FieldKind::Vector3:
            *static_cast<Vector3*>(p) = Vector3(v.f[0], v.f[1], v.f[2]);
            break;
        case FieldKind::Vector4:
            *static_cast<Vector4*>(p) = Vector4(v.f[0], v.f[1], v.f[2], v.f[3]);
            break;
        // The four floats are already x, y, z, w; the Euler angles used in data are not converted
        // here.
        case FieldKind::Quaternion:
            *static_cast<Quaternion*>(p) = Quaternion(v.f[0], v.f[1], v.f[2], v.f[3]);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(p) = Color(v.f[0], v.f[1], v.f[2], v.f[3]);
            break;
        case FieldKind::LayerMask:
            *static_cast<LayerMask*>(p) = LayerMask(static_cast<std::uint32_t>(v.i));
            break;
        case FieldKind::List:
            // Resizing comes first because it may move the elements, which would spoil addresses
            // from listAt. A list of three given two items loses its last one.
            t.listResize(p, v.items.size());
            for (std::size_t i = 0; i < v.items.size(); ++i)
                ApplyValue(*t.element, t.listAt(p, i), v.items[i], slots);
            break;
        case FieldKind::Struct:
            ApplyFields(v.fields, p, slots);
            break;
        case FieldKind::ObjectRef: {
            Object* o = Resolve(v.ref, slots);
            GameObject* go = dynamic_cast<GameObject*>(o);
            // A component target stands for the object it sits on; a null target stores an empty
            // reference.
            if (o && !go) go = static_cast<Component*>(o)->gameObject();
            *static_cast<Ref<GameObject>*>(p) = Ref<GameObject>(go);
            break;
        }
        case FieldKind::ComponentRef: {
            Object* o = Resolve(v.ref, slots);
            Component* c = nullptr;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // An object target yields its first matching component in list order.
                for (const auto& k : go->components()) {
                    if (t.accepts(k.get())) {
                        c = k.get();
                        break;
                    }
                }
                if (!c)
                    throw DataError(v.ref.where + ": object \"" + go->name() +
                                    "\" has no component that is a " + detail::TypeName(*t.refTarget));
            } else if (o) {
                c = static_cast<Component*>(o);
                if (!t.accepts(c))
                    throw DataError(v.ref.where + ": the referenced component is a " +
                                    detail::TypeName(typeid(*c)) + ", not a " +
                                    detail::TypeName(*t.refTarget));
            }
            // The result can be ignored: c is either null, which clears the field, or has passed
            // accepts, which makes the same type test.
            t.setComponent(p, c);
            break;
        }
        case FieldKind::TemplateRef:
            *static_cast<TemplateRef*>(p) = v.tpl ? v.tpl : v.tplWeak.lock();
            break;
        case FieldKind::RecordRef:
            // The cast inside setRecord is unchecked, so the record must already be of the field's
            // type.
            t.setRecord(p, v.record);
            break;
    }
}

// The owner must be the address of the exact type the fields describe, since the accessors cast it
// from void*. A component therefore goes through ComponentInfo::cast first.
void ApplyFields(const std::vector<FieldValue>& fields, void* owner, const std::vector<Object*>* slots) {
    for (const FieldValue& f : fields) ApplyValue(*f.field->type, f.field->get(owner), f.value, slots);
}

}  // namespace data
}  // namespace vl
