/*
 * Turns JSON values into Value objects, guided by the TypeInfo of the field being filled.
 * ReadFields matches the members of an object to described fields and calls Read for each; Read
 * calls itself for list elements and ReadFields for nested structs, so nested data is read depth
 * first. Object and component references go through refs_, while templates and records named by
 * path come from the resource cache. Bad input ends in Fail on the offending JSON value, and the
 * code after such a call relies on it not returning.
 */
#include "engine/data/ValueReader.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/math/Color.h"

namespace vl::data {

// Takes a layer name or a number from 0 to 31, the bit positions of a 32-bit mask.
int ReadLayer(const json::Value& j) {
    if (j.IsString()) {
        int l = LayerMask::NameToLayer(j.String());
        if (l < 0) j.Fail("unknown layer " + json::Quote(j.String()));
        return l;
    }
    return j.Int(0, 31, "a layer");
}

// Hands on the reference that j.String gives, not a copy of the text.
const std::string& ReadTag(const json::Value& j) {
    const std::string& t = j.String("a tag");
    if (!Tags::IsDefined(t))
        j.Fail("tag " + json::Quote(t) + " is not defined (the build list's \"tags\" adds tags)");
    return t;
}

// Accepts an array or an object with named components. In the object form `out` may hold at most
// four floats, the length of kNames.
void ReadFloats(const json::Value& j, std::span<float> out, std::string_view what) {
    if (!j.IsObject()) {
        j.Floats(out, what);
        return;
    }
    switch (out.size()) {
        case 2:
            j.Keys({"x", "y"}, what);
            break;
        case 3:
            j.Keys({"x", "y", "z"}, what);
            break;
        default:
            j.Keys({"x", "y", "z", "w"}, what);
            break;
    }
    static constexpr std::string_view kNames[4] = {"x", "y", "z", "w"};
    // Components the object leaves out become 0: {"y": 2} read into three floats gives 0, 2, 0.
    // Without this they would keep whatever the buffer held, and ReadEuler passes one that is not
    // initialised.
    for (float& f : out) f = 0.f;
    for (const json::Member& m : j.Members()) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (m.key == kNames[i]) out[i] = m.value.Float();
        }
    }
}

// An angle left out of the object form is 0, so {"y": 90} becomes Euler(0, 90, 0).
Quaternion ReadEuler(const json::Value& j) {
    float e[3];
    ReadFloats(j, e, "Euler angles");
    return Quaternion::Euler(e[0], e[1], e[2]);
}

// The kind decides which member of the Value is filled: `i` for whole numbers, bools, enums and
// masks, `d` for float and double, `f` for vectors, rotations and colours. Whoever uses the result
// must go by the same kind.
Value ValueReader::Read(const TypeInfo& t, const json::Value& j) {
    constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
    Value v;
    switch (t.kind) {
        case FieldKind::Bool:
            v.i = j.Bool() ? 1 : 0;
            break;
        // The limits are those of 32 bits although `i` also serves int64, so 2147483648 is refused
        // here instead of being cut later.
        case FieldKind::Int:
            v.i = j.Integer(kIntMin, kIntMax, "int");
            break;
        case FieldKind::Int64:
            v.i = j.Integer(std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max(), "int64");
            break;
        case FieldKind::Float:
            v.d = j.Float();
            break;
        case FieldKind::Double:
            v.d = j.Number();
            break;
        case FieldKind::String:
            v.s = j.String();
            break;
        case FieldKind::Enum: {
            const EnumInfo& e = *t.enumInfo;
            if (j.IsString()) {
                if (!e.ValueOf(j.String(), v.i)) {
                    std::string members;
                    for (const auto& m : e.members) members += (members.empty() ? "" : ", ") + m.first;
                    j.Fail("unknown member " + json::Quote(j.String()) + " of enum " + e.name +
                           " (members: " + members + ")");
                }
            } else if (j.IsNumber()) {
                // A number is checked for the int range but not against the member list, so a
                // value without a name is accepted.
                v.i = j.Integer(kIntMin, kIntMax, "an enum value");
            } else {
                j.Fail("expected a member name or number of enum " + e.name + ", got " + j.Describe());
            }
            break;
        }
        case FieldKind::Vector2:
            ReadFloats(j, std::span<float>(v.f, 2), "a Vector2");
            break;
        case FieldKind::Vector3:
            ReadFloats(j, std::span<float>(v.f, 3), "a Vector3");
            break;
        case FieldKind::Vector4:
            ReadFloats(j, std::span<float>(v.f, 4), "a Vector4");
            break;
        // Data files write a rotation as Euler angles; it is stored as the x, y, z, w of the
        // quaternion.
        case FieldKind::Quaternion: {
            Quaternion q = ReadEuler(j);
            v.f[0] = q.x, v.f[1] = q.y, v.f[2] = q.z, v.f[3] = q.w;
            break;
        }
        case FieldKind::Color: {
            static constexpr const char* kColour =
                "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a]), got ";
            if (j.IsString()) {
                Color c;
                if (!ColorUtility::TryParseHtmlString(j.String(), c)) j.Fail(kColour + j.Describe());
                v.f[0] = c.r, v.f[1] = c.g, v.f[2] = c.b, v.f[3] = c.a;
            } else if (j.IsArray() && (j.size() == 3 || j.size() == 4)) {
                // Alpha starts opaque and a fourth element overwrites it: [1, 0, 0] gives 1, 0, 0,
                // 1.
                v.f[3] = 1.f;
                for (std::size_t i = 0; i < j.size(); ++i) v.f[i] = j.At(i).Float();
            } else {
                j.Fail(kColour + j.Describe());
            }
            break;
        }
        // An array names layers, a number is the mask itself. Both end as an unsigned 32-bit
        // value, so -1 is stored as 4294967295, with each of the 32 bits set.
        case FieldKind::LayerMask: {
            if (j.IsArray()) {
                std::uint32_t mask = 0;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    const json::Value e = j.At(i);
                    int l = LayerMask::NameToLayer(e.String("a layer name"));
                    if (l < 0) e.Fail("unknown layer " + json::Quote(e.String()));
                    // Layers 0 and 5 give 1 | 32 = 33. A name given twice sets the same bit again,
                    // and an empty array leaves the mask 0.
                    mask |= 1u << l;
                }
                v.i = mask;
            } else {
                // -1 is the usual spelling of "everything".
                v.i = static_cast<std::uint32_t>(j.Integer(kIntMin, 0xFFFFFFFFll, "a layer mask"));
            }
            break;
        }
        case FieldKind::List:
            j.ExpectArray("a list");
            v.items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                const json::Value e = j.At(i);
                // Elements share one element type, and one that cannot be read fails the whole
                // list.
                v.items.push_back(Read(*t.element, e));
            }
            break;
        case FieldKind::Struct:
            j.ExpectObject(t.structInfo->name);
            ReadFields(*t.structInfo, j, v.fields, "struct " + t.structInfo->name);
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (j.IsNull()) break;
            // A reader made without refs_ is reading a record, which is shared and belongs to no
            // scene. Null was let through above, as it refers to nothing.
            if (!refs_) j.Fail("a record cannot refer to objects or components");
            v.ref = refs_->ReadRef(t, j);
            break;
        case FieldKind::TemplateRef: {
            if (j.IsNull()) break;
            const std::string& path = j.String("a template's resource path");
            if (path.empty()) break;
            // Passing false says that this field names the template without building it as a part,
            // so a template still being read may be named again.
            TemplateRef tpl = TemplateForData(path, false, j.Where());
            // A template that is not ready is still being read, perhaps the very one this field
            // belongs to. It is held weakly, since a strong pointer from a template's own data
            // back to itself would keep it from ever being freed.
            if (tpl->ready())
                v.tpl = std::move(tpl);
            else
                v.tplWeak = tpl;
            break;
        }
        case FieldKind::RecordRef: {
            if (j.IsNull()) break;
            // Looked up before the form is known, because both a record written in place and one
            // named by path need its RecordInfo.
            const RecordInfo* rec = ComponentRegistry::FindRecord(*t.recordType);
            if (!rec) j.Fail("record type " + t.name + " is not registered (VL_RECORD)");
            if (j.IsObject()) {
                // A record written in place: private to this field, and like any record without references.
                std::shared_ptr<void> r = rec->create();
                std::vector<FieldValue> fields;
                // A new reader without refs_ is used even when this one has it, so a reference to
                // an object or component inside the record is refused.
                ValueReader(nullptr).ReadFields(rec->fields, j, fields, "record " + rec->name);
                ApplyFields(fields, r.get(), nullptr);
                v.record = std::move(r);
            } else {
                const std::string& path = j.String("a record's resource path or the record itself");
                // An empty path, like null, leaves the field without a record.
                if (!path.empty()) v.record = RecordForData(*rec, path, j.Where());
            }
            break;
        }
    }
    return v;
}

// Appends to `out` in the order of the JSON; fields the JSON leaves out get no entry. Each entry
// points at the FieldInfo in `info`, which must outlive it.
void ValueReader::ReadFields(const StructInfo& info, const json::Value& j, std::vector<FieldValue>& out,
                             const std::string& owner) {
    out.reserve(out.size() + j.size());
    for (const json::Member& m : j.Members()) {
        // The test for an empty key comes first because key[0] needs a character to look at.
        if (!m.key.empty() && m.key[0] == '$') continue;  // "$type", "$comment"
        const FieldInfo* f = info.Find(m.key);
        // Failing on the member's value makes the error point at that member, not at the whole
        // object.
        if (!f) m.value.Fail("unknown field " + json::Quote(m.key) + " of " + owner);
        out.push_back(FieldValue{f, Read(*f->type, m.value)});
    }
}

}  // namespace vl::data
