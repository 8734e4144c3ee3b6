/*
 * Turns the JSON text of scenes, templates, records and the build list into descriptions or filled
 * objects, and refuses keys and values it does not know. Parse builds the JSON tree, a Reader
 * checks it against the registered types, and a problem becomes a DataError that names the file
 * and, where known, the place in it. Scene and template files are walked twice: CollectIds gives
 * the local ids their slots, then ReadObject builds the ObjectDesc tree and resolves references to
 * those slots. PeekType and ReadTextFile stand apart and report failure through their results.
 */
#include "engine/data/Loader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/math/Format.h"

namespace vl::data {
namespace {

using json = nlohmann::json;

// Deeper than this (objects in objects, lists in lists) is refused: real files stay far below it, and
// it keeps the reader's recursion bounded whatever the input.
constexpr int kMaxDepth = 100;
// A list index in an override resizes the list: a bound keeps a typo from asking for gigabytes.
constexpr long kMaxOverrideIndex = 100000;

// Where the reader is inside the file, rendered as a JSON pointer only when a message needs it.
struct Path {
    // A Path points at its parent, which usually lives on the caller's stack, so it must not
    // outlive the Path it was made from. The same goes for key, a view into the JSON tree or a
    // literal. Extending a path this way allocates nothing, which matters because paths are made
    // all through the reading.
    const Path* parent = nullptr;
    std::string_view key;
    long index = -1;

    Path Key(std::string_view k) const { return Path{this, k, -1}; }
    Path At(std::size_t i) const { return Path{this, {}, static_cast<long>(i)}; }

    // Walks up to the root, then writes the steps in reverse. The root has no parent and adds no
    // step, so Path{}.Key("objects").At(2).Key("name") gives /objects/2/name. The characters ~ and
    // / inside a key become ~0 and ~1, as JSON pointers require; a key a/b is written a~1b.
    std::string str() const {
        std::vector<const Path*> chain;
        for (const Path* p = this; p && p->parent; p = p->parent) chain.push_back(p);
        if (chain.empty()) return "/";
        std::string out;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            out += '/';
            if ((*it)->index >= 0) {
                out += std::to_string((*it)->index);
            } else {
                for (char c : (*it)->key) {
                    if (c == '~')
                        out += "~0";
                    else if (c == '/')
                        out += "~1";
                    else
                        out += c;
                }
            }
        }
        return out;
    }
};

// Gives the 1-based line and column of the byte offset end, counting bytes, not characters. For a
// text of {, a newline, two spaces and x, the offset 4 gives 2:3. An offset past the end is
// clamped to the end.
std::string LineColumn(std::string_view text, std::size_t end) {
    end = std::min(end, text.size());
    int line = 1, col = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// The library's own exceptions leave as DataError. out_of_range and parse_error are caught before
// json::exception, their base class, because only they can give a position.
json Parse(std::string_view text, const std::string& file) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::out_of_range& e) {
        // A number past a double ("1e400"): the library names the literal but not where it stands.
        std::string what = e.what();
        std::size_t at = 0;
        // The library puts the literal in single quotes, so it is cut from between the first and
        // the last quote and then searched for in the text. When it cannot be found, the position
        // falls back to the start, 1:1.
        auto q = what.find('\'');
        if (q != std::string::npos && what.rfind('\'') > q) {
            std::string literal = what.substr(q + 1, what.rfind('\'') - q - 1);
            at = text.find(literal);
            if (at == std::string_view::npos) at = 0;
            what = "number " + literal + " is out of range";
        }
        throw DataError(file + ":" + LineColumn(text, at) + ": malformed JSON: " + what);
    } catch (const json::parse_error& e) {
        // The library's byte is 1-based and may point one past the end for a truncated file.
        const std::string where = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the library's explanation, drop its own prefix and position.
        auto c = what.find("column ");
        if (c != std::string::npos) {
            auto colon = what.find(": ", c);
            if (colon != std::string::npos) what = what.substr(colon + 2);
        } else if (auto b = what.find("] "); b != std::string::npos) {
            what = what.substr(b + 2);
        }
        throw DataError(file + ":" + where + ": malformed JSON: " + what);
    } catch (const json::exception& e) {
        throw DataError(file + ": malformed JSON: " + e.what());
    }
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Names a JSON value for an error message. Numbers and strings are cut after 40 bytes, so a huge
// literal keeps the message short; other kinds give only their type, such as "a JSON object".
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            std::string d = j.dump();
            return "the number " + (d.size() > 40 ? d.substr(0, 40) + "..." : d);
        }
        case json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            return "the string " + Quote(s.size() > 40 ? s.substr(0, 40) + "..." : s);
        }
        default:
            return std::string("a JSON ") + j.type_name();
    }
}

// Checks the JSON tree against the type information and builds the descriptions. One Reader serves
// one file: ids_ and slotCount_ gather over all its objects. CollectIds must have run over the
// whole file before ReadObject or ReadRef, which look ids up. Problems are thrown through Fail,
// and a Reader is not used further after that.
class Reader {
public:
    // file is kept by reference and must outlive the Reader. allowRefs is false for files that
    // hold no objects, where a reference to a local id has nothing to point at.
    Reader(const std::string& file, bool allowRefs) : file_(file), allowRefs_(allowRefs) {}

    [[noreturn]] void Fail(const Path& p, const std::string& msg) const {
        throw DataError(file_ + ": " + p.str() + ": " + msg);
    }
    std::string Where(const Path& p) const { return file_ + ": " + p.str(); }

    int slotCount() const { return slotCount_; }

    void Depth(const Path& p, int depth) const {
        if (depth > kMaxDepth) Fail(p, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    const json& Object(const json& j, const Path& p, const char* what) const {
        if (!j.is_object()) Fail(p, std::string("expected ") + what + " (a JSON object), got " + Describe(j));
        return j;
    }
    const json& Array(const json& j, const Path& p, const char* what) const {
        if (!j.is_array()) Fail(p, std::string("expected ") + what + " (a JSON array), got " + Describe(j));
        return j;
    }
    const std::string& String(const json& j, const Path& p, const char* what) const {
        if (!j.is_string()) Fail(p, std::string("expected ") + what + " (a string), got " + Describe(j));
        return j.get_ref<const std::string&>();
    }
    bool Bool(const json& j, const Path& p) const {
        if (!j.is_boolean()) Fail(p, "expected true or false, got " + Describe(j));
        return j.get<bool>();
    }

    // Accepts a whole number in any JSON spelling: 3 and 3.0 both give 3, and 3.5 is refused. lo
    // and hi are inclusive, and what names the value in messages.
    std::int64_t Integer(const json& j, const Path& p, std::int64_t lo, std::int64_t hi,
                         const char* what) const {
        std::int64_t v = 0;
        // Unsigned is tested first, because is_number_integer is also true for unsigned values. A
        // literal above the int64 maximum would otherwise be converted to a negative number and
        // could pass the range check.
        if (j.is_number_unsigned()) {
            std::uint64_t u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                Fail(p, Describe(j) + " is out of range for " + what);
            v = static_cast<std::int64_t>(u);
        } else if (j.is_number_integer()) {
            v = j.get<std::int64_t>();
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != std::floor(d))
                Fail(p, "expected a whole number for " + std::string(what) + ", got " + Describe(j));
            // The bound is 2^63: -2^63 fits an int64 and 2^63 does not, hence >= on one side and <
            // on the other. Casting a double outside this range is undefined, so the test must
            // come before the cast.
            if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
                Fail(p, Describe(j) + " is out of range for " + what);
            v = static_cast<std::int64_t>(d);
        } else {
            Fail(p, std::string("expected ") + what + " (a whole number), got " + Describe(j));
        }
        if (v < lo || v > hi)
            Fail(p, Describe(j) + " is out of range for " + what + " (" + std::to_string(lo) + " to " +
                        std::to_string(hi) + ")");
        return v;
    }

    // With single set the value must also fit a float: 1e39 is refused then, while a double field
    // accepts it. The value is returned as a double either way, and callers narrow it after this
    // check.
    double Number(const json& j, const Path& p, bool single) const {
        if (!j.is_number()) Fail(p, "expected a number, got " + Describe(j));
        double d = j.get<double>();
        if (single && std::fabs(d) > FLT_MAX) Fail(p, Describe(j) + " is out of range for float");
        return d;
    }

    // Fills out[0] to out[n - 1] from an array of exactly n numbers or from an object with named
    // components. n is at most 4, the number of names. In the object form the components left out
    // become 0, so {"y": 2} as a Vector3 gives (0, 2, 0); this holds for a scale as well.
    void Floats(const json& j, const Path& p, int n, float* out, const char* what) const {
        static const char* const kNames[4] = {"x", "y", "z", "w"};
        if (j.is_array()) {
            if (static_cast<int>(j.size()) != n)
                Fail(p, std::string("expected ") + what + " as " + std::to_string(n) + " numbers, got " +
                            std::to_string(j.size()));
            for (int i = 0; i < n; ++i) out[i] = static_cast<float>(Number(j[i], p.At(i), true));
            return;
        }
        if (j.is_object()) {
            for (int i = 0; i < n; ++i) out[i] = 0.f;
            for (auto it = j.begin(); it != j.end(); ++it) {
                int k = -1;
                for (int i = 0; i < n; ++i) {
                    if (it.key() == kNames[i]) k = i;
                }
                if (k < 0) Fail(p.Key(it.key()), "unknown component " + Quote(it.key()) + " of " + what);
                out[k] = static_cast<float>(Number(it.value(), p.Key(it.key()), true));
            }
            return;
        }
        Fail(p, std::string("expected ") + what + " (an array of " + std::to_string(n) + " numbers), got " +
                    Describe(j));
    }

    // Rotations are written as three Euler angles and converted here. An array of four quaternion
    // components is refused by the count check in Floats.
    Quaternion Euler(const json& j, const Path& p) const {
        float e[3];
        Floats(j, p, 3, e, "a rotation as Euler angles [x, y, z]");
        return Quaternion::Euler(e[0], e[1], e[2]);
    }

    // Takes a layer name or a number from 0 to 31. NameToLayer signals an unknown name with a
    // negative value, which must not get any further: a layer number is used as a bit position in
    // masks.
    int Layer(const json& j, const Path& p) const {
        if (j.is_string()) {
            int l = LayerMask::NameToLayer(j.get_ref<const std::string&>());
            if (l < 0) Fail(p, "unknown layer " + Quote(j.get_ref<const std::string&>()));
            return l;
        }
        return static_cast<int>(Integer(j, p, 0, 31, "a layer"));
    }

    // A tag must already be defined when the file is read, so the build list's tags have to be in
    // effect before files that use them are loaded.
    const std::string& Tag(const json& j, const Path& p) const {
        const std::string& t = String(j, p, "a tag");
        if (!Tags::IsDefined(t))
            Fail(p, "tag " + Quote(t) + " is not defined (the build list's \"tags\" adds tags)");
        return t;
    }

    // ---- values
    Value ReadValue(const TypeInfo& t, const json& j, const Path& p, int depth) {
        Depth(p, depth);
        Value v;
        switch (t.kind) {
            case FieldKind::Bool:
                v.i = Bool(j, p) ? 1 : 0;
                break;
            case FieldKind::Int:
                v.i = Integer(j, p, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), "int");
                break;
            case FieldKind::Int64:
                v.i = Integer(j, p, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), "int64");
                break;
            case FieldKind::Float:
                v.d = Number(j, p, true);
                break;
            case FieldKind::Double:
                v.d = Number(j, p, false);
                break;
            case FieldKind::String:
                v.s = String(j, p, "a string");
                break;
            case FieldKind::Enum: {
                const EnumInfo& e = *t.enumInfo;
                if (j.is_string()) {
                    const std::string& name = j.get_ref<const std::string&>();
                    if (!e.ValueOf(name, v.i)) {
                        std::string members;
                        for (const auto& m : e.members) members += (members.empty() ? "" : ", ") + m.first;
                        Fail(p, "unknown member " + Quote(name) + " of enum " + e.name +
                                    " (members: " + members + ")");
                    }
                } else if (j.is_number()) {
                    v.i = Integer(j, p, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), "an enum value");
                } else {
                    Fail(p, "expected a member name or number of enum " + e.name + ", got " + Describe(j));
                }
                break;
            }
            case FieldKind::Vector2:
                Floats(j, p, 2, v.f, "a Vector2");
                break;
            case FieldKind::Vector3:
                Floats(j, p, 3, v.f, "a Vector3");
                break;
            case FieldKind::Vector4:
                Floats(j, p, 4, v.f, "a Vector4");
                break;
            case FieldKind::Quaternion: {
                Quaternion q = Euler(j, p);
                v.f[0] = q.x, v.f[1] = q.y, v.f[2] = q.z, v.f[3] = q.w;
                break;
            }
            case FieldKind::Color: {
                if (j.is_string()) {
                    Color c;
                    if (!ColorUtility::TryParseHtmlString(j.get_ref<const std::string&>(), c))
                        Fail(p, "not a colour: " + Describe(j) +
                                    " (use \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
                    v.f[0] = c.r, v.f[1] = c.g, v.f[2] = c.b, v.f[3] = c.a;
                } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
                    // Alpha stays 1 when only three numbers are given, so [1, 0, 0] is opaque red.
                    v.f[3] = 1.f;
                    for (std::size_t i = 0; i < j.size(); ++i)
                        v.f[i] = static_cast<float>(Number(j[i], p.At(i), true));
                } else {
                    Fail(p, "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\"), got " + Describe(j));
                }
                break;
            }
            case FieldKind::LayerMask: {
                // Names are joined into bits: layers 3 and 5 give 8 | 32 = 40, and an empty list
                // gives 0, no layer. A name given twice has no further effect. A number is used as
                // the bits themselves, and its range lets both -1 and 4294967295 stand for all 32
                // bits.
                if (j.is_array()) {
                    std::uint32_t mask = 0;
                    for (std::size_t i = 0; i < j.size(); ++i) {
                        const std::string& name = String(j[i], p.At(i), "a layer name");
                        int l = LayerMask::NameToLayer(name);
                        if (l < 0) Fail(p.At(i), "unknown layer " + Quote(name));
                        mask |= 1u << l;
                    }
                    v.i = mask;
                } else {
                    // -1 is the usual spelling of "everything".
                    v.i = static_cast<std::uint32_t>(Integer(j, p, std::numeric_limits<std::int32_t>::min(),
                                                             0xFFFFFFFFll, "a layer mask"));
                }
                break;
            }
            case FieldKind::List: {
                Array(j, p, "a list");
                v.items.reserve(j.size());
                for (std::size_t i = 0; i < j.size(); ++i)
                    v.items.push_back(ReadValue(*t.element, j[i], p.At(i), depth + 1));
                break;
            }
            case FieldKind::Struct:
                Object(j, p, t.structInfo->name.c_str());
                // v.fields gets only the fields present in the file; the ones left out have no
                // entry. depth grows by one for the struct and again for a field's value, so a
                // struct uses up two levels of the limit.
                ReadFields(*t.structInfo, j, p, depth + 1, v.fields, "struct " + t.structInfo->name);
                break;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                v.ref = ReadRef(t, j, p);
                break;
            case FieldKind::TemplateRef:
                if (j.is_null()) break;
                {
                    const std::string& path = String(j, p, "a template's resource path");
                    if (!path.empty()) {
                        // A template that is ready is held by tpl. One that is not ready at this
                        // moment goes to tplWeak and leaves tpl empty, so code that reads the
                        // Value has to consider both.
                        TemplateRef tpl = TemplateForData(path, false, Where(p));
                        if (tpl->ready())
                            v.tpl = std::move(tpl);
                        else
                            v.tplWeak = tpl;
                    }
                }
                break;
            case FieldKind::RecordRef: {
                if (j.is_null()) break;
                const RecordInfo* rec = ComponentRegistry::FindRecord(*t.recordType);
                if (!rec) Fail(p, "record type " + t.name + " is not registered (VL_RECORD)");
                if (j.is_object()) {
                    // A record written in place: private to this field.
                    std::shared_ptr<void> r = rec->create();
                    std::vector<FieldValue> fields;
                    bool refs = allowRefs_;
                    // A record written in place cannot refer to objects even inside a scene file,
                    // so references are switched off while its fields are read. The old value is
                    // put back, not simply true, so that a record nested in another record leaves
                    // them off for the rest of the outer one.
                    allowRefs_ = false;
                    ReadFields(rec->fields, j, p, depth + 1, fields, "record " + rec->name);
                    allowRefs_ = refs;
                    ApplyFields(fields, r.get(), nullptr);
                    v.record = std::move(r);
                } else {
                    const std::string& path = String(j, p, "a record's resource path or the record itself");
                    if (!path.empty()) v.record = RecordForData(*rec, path, Where(p));
                }
                break;
            }
        }
        return v;
    }

    void ReadFields(const StructInfo& info, const json& j, const Path& p, int depth,
                    std::vector<FieldValue>& out, const std::string& owner) {
        Depth(p, depth);
        out.reserve(out.size() + j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '$') continue;  // "$type", "$comment"
            Path fp = p.Key(key);
            const FieldInfo* f = info.Find(key);
            if (!f) Fail(fp, "unknown field " + Quote(key) + " of " + owner);
            out.push_back(FieldValue{f, ReadValue(*f->type, it.value(), fp, depth + 1)});
        }
    }

    // A reference is a local id, or an object with "id" and an optional "path" of child names: 12
    // and {"id": 12} mean the same. The result holds the id's slot, not an object, because nothing
    // has been built yet. null gives an untouched RefDesc.
    RefDesc ReadRef(const TypeInfo& t, const json& j, const Path& p) {
        RefDesc r;
        if (j.is_null()) return r;
        if (!allowRefs_) Fail(p, "a record cannot refer to objects or components");
        const json* idj = &j;
        if (j.is_object()) {
            idj = nullptr;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "id")
                    idj = &it.value();
                else if (it.key() == "path")
                    r.subPath = String(it.value(), p.Key("path"), "a path of child names");
                else
                    Fail(p.Key(it.key()),
                         "unknown key " + Quote(it.key()) + " of a reference (use \"id\", \"path\")");
            }
            if (!idj) Fail(p, "a reference needs an \"id\"");
        } else if (!j.is_number()) {
            Fail(p, "expected a local id (or null) for " + t.name + ", got " + Describe(j));
        }
        std::int64_t id = Integer(*idj, p, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), "a local id");
        auto found = ids_.find(id);
        if (found == ids_.end())
            Fail(p, "dangling reference: no object or component in this file has local id " +
                        std::to_string(id));
        const IdInfo& info = found->second;
        // With a path the id is only the starting point, so a component's id is accepted there;
        // without one it must name an object itself. A transform's id counts as a component here.
        if (t.kind == FieldKind::ObjectRef && info.kind != IdKind::Object && r.subPath.empty())
            Fail(p, "local id " + std::to_string(id) + " is a component, but " + t.name + " takes an object");
        // Whether a component id fits Ref<T> needs the built component (T may be a base or an
        // interface): that is checked when the object is built, which undoes the whole build on a misfit.
        r.slot = info.slot;
        r.where = Where(p);
        return r;
    }

    // ---- local ids: every one in the file is known before any reference is read
    enum class IdKind : std::uint8_t { Object, Transform, Component };
    // What is known about a local id before objects are read. where is rendered text, not a Path,
    // because the Paths used while collecting are gone by the time a duplicate is reported.
    struct IdInfo {
        int slot;
        IdKind kind;
        const ComponentInfo* info;
        std::string where;
    };

    // Hands out slots without gaps from 0 in the order ids are met: if 500 is met first and 7
    // next, they get slots 0 and 1. An id may be any int64, negative ones included, but must be
    // unique in the file across objects, transforms and components.
    int AddId(const json& j, const Path& p, IdKind kind, const ComponentInfo* info) {
        std::int64_t id = Integer(j, p, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), "a local id");
        auto [it, fresh] = ids_.emplace(id, IdInfo{slotCount_, kind, info, p.str()});
        if (!fresh)
            Fail(p, "local id " + std::to_string(id) + " is used twice (first at " + it->second.where + ")");
        return slotCount_++;
    }

    // The id got its slot from CollectIds. The failure here fires only if ReadObject accepts an id
    // in a place where CollectIds does not look, so the two must be changed together.
    int SlotOf(const json& v, const Path& p) const {
        std::int64_t id = Integer(v, p, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), "a local id");
        auto it = ids_.find(id);
        if (it == ids_.end()) Fail(p, "local id " + std::to_string(id) + " was not collected");
        return it->second.slot;
    }

    // First pass over an object and its children: it records ids and nothing else. Values of the
    // wrong shape, such as a "components" that is no array, are passed over, because ReadObject
    // visits the same places later and reports them. Ids in the file of a template used here are
    // not entered; that file is read by a Reader of its own.
    void CollectIds(const json& j, const Path& p, int depth) {
        Depth(p, depth);
        Object(j, p, "an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "id") {
                AddId(it.value(), p.Key("id"), IdKind::Object, nullptr);
            } else if (key == "transform" && it.value().is_object()) {
                if (auto t = it.value().find("id"); t != it.value().end())
                    AddId(*t, p.Key("transform").Key("id"), IdKind::Transform, nullptr);
            } else if (key == "components" && it.value().is_array()) {
                Path cp = p.Key("components");
                for (std::size_t i = 0; i < it.value().size(); ++i) {
                    const json& c = it.value()[i];
                    if (!c.is_object()) continue;
                    auto id = c.find("id");
                    if (id == c.end()) continue;
                    const ComponentInfo* info = nullptr;
                    if (auto type = c.find("type"); type != c.end() && type->is_string())
                        info = ComponentRegistry::Find(type->get_ref<const std::string&>());
                    AddId(*id, cp.At(i).Key("id"), IdKind::Component, info);
                }
            } else if (key == "children" && it.value().is_array()) {
                Path cp = p.Key("children");
                for (std::size_t i = 0; i < it.value().size(); ++i)
                    CollectIds(it.value()[i], cp.At(i), depth + 1);
            }
        }
    }

    // ---- objects
    ObjectDesc ReadObject(const json& j, const Path& p, int depth) {
        // Second pass: turns one object into an ObjectDesc with its children nested inside. The
        // given bits record which keys the file holds, so that a template instance can tell a
        // value of its own from one to be taken from the template, as NameOf does for the name.
        Depth(p, depth);
        Object(j, p, "an object");
        ObjectDesc s;
        s.where = Where(p);
        // nlohmann::json iterates an object's keys in sorted order, not file order, so
        // "components" and "overrides" come before "template". The checks on both need instanceOf,
        // so the loop only remembers the two lists and they are read after it.
        const json* overrides = nullptr;
        const json* components = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            Path kp = p.Key(key);
            if (key == "id") {
                s.slot = SlotOf(v, kp);
            } else if (key == "name") {
                s.name = String(v, kp, "a name");
                s.given |= kGivenName;
            } else if (key == "tag") {
                s.tag = Tag(v, kp);
                s.given |= kGivenTag;
            } else if (key == "layer") {
                s.layer = Layer(v, kp);
                s.given |= kGivenLayer;
            } else if (key == "active") {
                s.active = Bool(v, kp);
                s.given |= kGivenActive;
            } else if (key == "static") {
                s.isStatic = Bool(v, kp);
                s.given |= kGivenStatic;
            } else if (key == "transform") {
                ReadTransform(s, v, kp);
            } else if (key == "components") {
                components = &Array(v, kp, "a list of components");
            } else if (key == "children") {
                Array(v, kp, "a list of child objects");
                s.children.reserve(v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    s.children.push_back(ReadObject(v[i], kp.At(i), depth + 1));
            } else if (key == "template") {
                const std::string& path = String(v, kp, "a template's resource path");
                s.instanceOf = TemplateForData(path, true, Where(kp));
            } else if (key == "overrides") {
                overrides = &Array(v, kp, "a list of overrides");
            } else if (key.empty() || key[0] != '$') {
                Fail(kp,
                     "unknown key " + Quote(key) +
                         " of an object (keys: id, name, tag, layer, active, static, transform, components, "
                         "children, template, overrides)");
            }
        }
        if (components) {
            Path cp = p.Key("components");
            s.components.reserve(components->size());
            for (std::size_t i = 0; i < components->size(); ++i) {
                s.components.push_back(ReadComponent((*components)[i], cp.At(i), depth + 1));
                if (s.components.back().info->isTransform) {
                    if (s.instanceOf)
                        Fail(cp.At(i), "a template instance keeps its template's transform type");
                    // A transform-type component is moved to the front below, so [A, B, X] with X
                    // a transform type becomes [X, A, B]. This test relies on it: a transform read
                    // earlier can only be at the front. The size test lets the very first
                    // component pass, which is the front itself.
                    if (s.components.front().info->isTransform && s.components.size() > 1)
                        Fail(cp.At(i), "an object has one transform; " + s.components.front().info->name +
                                           " is already given");
                    std::rotate(s.components.begin(), s.components.end() - 1, s.components.end());
                }
            }
        }
        if (overrides) {
            if (!s.instanceOf)
                Fail(p.Key("overrides"),
                     "overrides belong to a template instance (an object with \"template\")");
            Path op = p.Key("overrides");
            for (std::size_t i = 0; i < overrides->size(); ++i)
                s.overrides.push_back(ReadOverride(s, (*overrides)[i], op.At(i), depth + 1));
        }
        return s;
    }

    void ReadTransform(ObjectDesc& s, const json& v, const Path& p) {
        Object(v, p, "a transform");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            Path kp = p.Key(key);
            float f[3];
            if (key == "id") {
                s.transformSlot = SlotOf(it.value(), kp);
            } else if (key == "position") {
                Floats(it.value(), kp, 3, f, "a position");
                s.position = {f[0], f[1], f[2]};
                s.given |= kGivenPosition;
            } else if (key == "rotation") {
                s.rotation = Euler(it.value(), kp);
                s.given |= kGivenRotation;
            } else if (key == "scale") {
                Floats(it.value(), kp, 3, f, "a scale");
                s.scale = {f[0], f[1], f[2]};
                s.given |= kGivenScale;
            } else if (key.empty() || key[0] != '$') {
                Fail(kp,
                     "unknown key " + Quote(key) + " of a transform (keys: id, position, rotation, scale)");
            }
        }
    }

    // The type is found before the loop, since its field list decides how "fields" is read and
    // sorted key order puts "fields" ahead of "type".
    ComponentDesc ReadComponent(const json& j, const Path& p, int depth) {
        Object(j, p, "a component");
        ComponentDesc c;
        auto type = j.find("type");
        if (type == j.end()) Fail(p, "a component needs a \"type\"");
        const std::string& name = String(*type, p.Key("type"), "a component type name");
        c.info = ComponentRegistry::Find(name);
        if (!c.info) {
            if (name == "Transform")
                Fail(p.Key("type"),
                     "the Transform is given by the object's \"transform\" key, not as a component");
            Fail(p.Key("type"), "unknown component type " + Quote(name));
        }
        if (!c.info->create)
            Fail(p.Key("type"), "component type " + Quote(name) + " is abstract and cannot be created");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            Path kp = p.Key(key);
            if (key == "type") continue;
            if (key == "id") {
                c.slot = SlotOf(it.value(), kp);
            } else if (key == "enabled") {
                c.enabled = Bool(it.value(), kp);
            } else if (key == "fields") {
                Object(it.value(), kp, "the component's fields");
                ReadFields(c.info->fields, it.value(), kp, depth + 1, c.fields, "component " + c.info->name);
            } else if (key.empty() || key[0] != '$') {
                Fail(kp, "unknown key " + Quote(key) + " of a component (keys: type, id, enabled, fields)");
            }
        }
        return c;
    }

    // ---- template instances
    // The object of a template's hierarchy at a path of child names, seen as the instance will build
    // it (nested instances included); null when there is none.
    static const std::string& NameOf(const ObjectDesc& s) {
        // An instance without a name of its own shows the name of its template's root, and that
        // root may be an instance in turn, hence the recursion. ready() guards the root() call;
        // with a template that is not ready the answer is s.name.
        if (s.instanceOf && !(s.given & kGivenName) && s.instanceOf->ready())
            return NameOf(s.instanceOf->root());
        return s.name;
    }
    // The template's children come first and the instance's own additions after them, so with
    // equal names FindDesc finds the template's child. The pointers refer into s and into
    // descriptions held by the templates, and are good only as long as those are.
    static void ChildrenOf(const ObjectDesc& s, std::vector<const ObjectDesc*>& out) {
        if (s.instanceOf && s.instanceOf->ready()) ChildrenOf(s.instanceOf->root(), out);
        for (const ObjectDesc& c : s.children) out.push_back(&c);
    }
    // Sums the components of exactly this type over the chain of templates; a derived type does
    // not count. The comparison adds 1 or 0.
    static int CountComponents(const ObjectDesc& s, const ComponentInfo* info) {
        int n = 0;
        if (s.instanceOf && s.instanceOf->ready()) n += CountComponents(s.instanceOf->root(), info);
        for (const ComponentDesc& c : s.components) n += c.info == info;
        return n;
    }
    // Follows the path one name at a time: "Arm/Hand" looks for Arm among root's children, then
    // for Hand among Arm's. An empty path is root itself, and among equal names the first one
    // wins.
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

    // Works in three steps: gather the keys, check that the template has the object and the
    // component, then read the value by the type the field turns out to have. Until that type is
    // known, the value is only remembered.
    OverrideDesc ReadOverride(const ObjectDesc& instance, const json& j, const Path& p, int depth) {
        Object(j, p, "an override");
        OverrideDesc o;
        o.where = Where(p);
        const json* value = nullptr;
        std::string field;
        bool hasField = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            Path kp = p.Key(key);
            if (key == "path") {
                o.objectPath = String(it.value(), kp, "a path of child names");
            } else if (key == "component") {
                const std::string& name = String(it.value(), kp, "a component type name");
                o.component = ComponentRegistry::Find(name);
                if (!o.component) Fail(kp, "unknown component type " + Quote(name));
            } else if (key == "index") {
                o.componentIndex = static_cast<int>(Integer(it.value(), kp, 0, 1000, "a component index"));
            } else if (key == "field") {
                field = String(it.value(), kp, "a field name or path");
                hasField = true;
            } else if (key == "value") {
                value = &it.value();
            } else if (key.empty() || key[0] != '$') {
                Fail(kp, "unknown key " + Quote(key) +
                             " of an override (keys: path, component, index, field, value)");
            }
        }
        if (!hasField) Fail(p, "an override needs a \"field\"");
        if (!value) Fail(p, "an override needs a \"value\"");
        Path vp = p.Key("value");

        const Template& tpl = *instance.instanceOf;
        // A template that is not ready cannot be searched, so target stays null and the checks on
        // object and component are skipped rather than failed.
        const ObjectDesc* target = tpl.ready() ? FindDesc(tpl.root(), o.objectPath) : nullptr;
        if (tpl.ready() && !target)
            Fail(p.Key("path"), "template " + Quote(tpl.path()) + " has no object at " + Quote(o.objectPath));

        if (!o.component) {
            // Without "component" the override addresses a property of the object itself. kind
            // picks how ReadValue reads the new value; rotation is listed as Quaternion and so is
            // written as Euler angles.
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
                // Tag and layer go through their own readers, as in ReadObject. ReadValue would
                // accept any string as a tag and would not take a layer by name.
                if (k.prop == ObjectProp::Tag)
                    o.value.s = Tag(*value, vp);
                else if (k.prop == ObjectProp::Layer)
                    o.value.i = Layer(*value, vp);
                else
                    o.value = ReadValue(*o.type, *value, vp, depth + 1);
                return o;
            }
            Fail(p.Key("field"),
                 "unknown object property " + Quote(field) +
                     " (name, tag, layer, active, static, position, rotation, scale; a component "
                     "field needs \"component\")");
        }

        // componentIndex counts components of the same type from 0, so with two of them 0 and 1
        // pass and 2 fails.
        if (target && CountComponents(*target, o.component) <= o.componentIndex)
            Fail(p.Key("component"),
                 "the object at " + Quote(o.objectPath) + " of template " + Quote(tpl.path()) + " has no " +
                     (o.componentIndex ? "component #" + std::to_string(o.componentIndex) + " of type "
                                       : "component ") +
                     o.component->name);
        // A component type with a registered field called enabled keeps that meaning; otherwise
        // the word stands for the component's own switch.
        if (field == "enabled" && !o.component->fields.Find("enabled")) {
            o.prop = ObjectProp::Enabled;
            o.type = &detail::BuiltinType(FieldKind::Bool);
            o.value = ReadValue(*o.type, *value, vp, depth + 1);
            return o;
        }
        // "waves[2].delay": fields joined by dots, list elements by [index].
        const StructInfo* cur = &o.component->fields;
        // For "waves[2].delay" the loop takes waves and adds {waves, -1}, then [2] adds {null, 2}
        // and moves type to the list's element, then the dot makes that element's struct current
        // and delay adds {delay, -1}. So a step holds either a field or an index of 0 or more.
        const TypeInfo* type = nullptr;
        std::size_t i = 0;
        Path fp = p.Key("field");
        while (true) {
            std::size_t start = i;
            while (i < field.size() && field[i] != '.' && field[i] != '[') ++i;
            std::string name = field.substr(start, i - start);
            const FieldInfo* f = cur ? cur->Find(name) : nullptr;
            // An empty name fails here too, which covers an empty "field" and two dots in a row.
            if (!f)
                Fail(fp, "unknown field " + Quote(name) + " in " + Quote(field) + " of " +
                             (cur ? cur->name : "?"));
            o.steps.push_back(FieldStep{f, -1});
            type = f->type;
            // A loop, so that lists of lists work: grid[1][2] adds two index steps.
            while (i < field.size() && field[i] == '[') {
                std::size_t close = field.find(']', i);
                if (close == std::string::npos) Fail(fp, "unclosed [ in " + Quote(field));
                std::string digits = field.substr(i + 1, close - i - 1);
                // At most 7 digits keeps std::stol in range, since 9999999 fits even a 32-bit
                // long. The limit on the index itself follows.
                if (digits.empty() || digits.size() > 7 ||
                    digits.find_first_not_of("0123456789") != std::string::npos)
                    Fail(fp, "not a list index: [" + digits + "] in " + Quote(field));
                long index = std::stol(digits);
                if (index > kMaxOverrideIndex) Fail(fp, "list index " + digits + " is too large");
                if (type->kind != FieldKind::List)
                    Fail(fp, Quote(name) + " is not a list, in " + Quote(field));
                o.steps.push_back(FieldStep{nullptr, static_cast<int>(index)});
                type = type->element;
                i = close + 1;
            }
            if (i >= field.size()) break;
            if (field[i] != '.') Fail(fp, "unexpected " + Quote(field.substr(i, 1)) + " in " + Quote(field));
            ++i;
            // Only a struct can be entered by a dot. A record or reference field ends the path and
            // can only be replaced as a whole.
            if (type->kind != FieldKind::Struct)
                Fail(fp, "the field before '.' is not a struct, in " + Quote(field));
            cur = type->structInfo;
        }
        o.type = type;
        // type belongs to the last step, so a path ending at a list takes a whole JSON list and
        // one ending in an index takes a single element. References in the value use the local ids
        // of the file that holds the override, not those of the template's file.
        o.value = ReadValue(*type, *value, vp, depth + 1);
        return o;
    }

private:
    const std::string& file_;
    bool allowRefs_;
    std::unordered_map<std::int64_t, IdInfo> ids_;
    int slotCount_ = 0;
};

// The "$type" key is optional, but when present it must match, so that a record file is not read
// as a scene by mistake.
void CheckType(const Reader& r, const json& root, const Path& p, const char* want) {
    if (auto t = root.find("$type"); t != root.end()) {
        const std::string& type = r.String(*t, p.Key("$type"), "a file type");
        if (type != want)
            r.Fail(p.Key("$type"), std::string("this file holds a ") + type + ", not a " + want);
    }
}

// Anything else that escapes the reader (an allocation failure, a throwing constructor) still names
// the file and never leaves the loader as another exception type.
template <class F>
auto Guarded(const std::string& file, F&& fn) -> decltype(fn()) {
    // A DataError already names the file and passes unchanged; another std::exception gets the
    // file name put in front.
    try {
        return fn();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw DataError(file + ": " + e.what());
    }
}

}  // namespace

// Reads a scene with any number of root objects; without "objects" it is empty. What goes into the
// FileDesc has to be copied out of the JSON tree, which is destroyed on return.
std::unique_ptr<FileDesc> ReadScene(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        json root = Parse(text, file);
        Reader r(file, true);
        Path p;
        r.Object(root, p, "a scene");
        CheckType(r, root, p, "Scene");
        auto desc = std::make_unique<FileDesc>();
        desc->file = file;
        const json* objects = nullptr;
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() == "objects")
                objects = &r.Array(it.value(), p.Key("objects"), "the scene's root objects");
            else if (it.key().empty() || it.key()[0] != '$')
                r.Fail(p.Key(it.key()),
                       "unknown key " + Quote(it.key()) + " of a scene (keys: $type, objects)");
        }
        if (objects) {
            Path op = p.Key("objects");
            // The ids of all roots are collected before the first root is read, so an object under
            // one root can refer to one under another, whichever comes first.
            for (std::size_t i = 0; i < objects->size(); ++i) r.CollectIds((*objects)[i], op.At(i), 1);
            desc->roots.reserve(objects->size());
            for (std::size_t i = 0; i < objects->size(); ++i)
                desc->roots.push_back(r.ReadObject((*objects)[i], op.At(i), 1));
        }
        desc->slotCount = r.slotCount();
        return desc;
    });
}

// Like ReadScene, but with exactly one root, which is required. Its ids are collected over the
// whole tree before ReadObject starts.
std::unique_ptr<FileDesc> ReadTemplate(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        json root = Parse(text, file);
        Reader r(file, true);
        Path p;
        r.Object(root, p, "a template");
        CheckType(r, root, p, "Template");
        const json* obj = nullptr;
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() == "root")
                obj = &it.value();
            else if (it.key().empty() || it.key()[0] != '$')
                r.Fail(p.Key(it.key()),
                       "unknown key " + Quote(it.key()) + " of a template (keys: $type, root)");
        }
        if (!obj) r.Fail(p, "a template needs a \"root\" object");
        auto desc = std::make_unique<FileDesc>();
        desc->file = file;
        r.CollectIds(*obj, p.Key("root"), 1);
        desc->roots.push_back(r.ReadObject(*obj, p.Key("root"), 1));
        desc->slotCount = r.slotCount();
        return desc;
    });
}

// The fields stand directly at the top level of the file, beside "$type". The record is created
// only after all fields have been read, so bad input fails before info.create runs.
std::shared_ptr<void> ReadRecord(const RecordInfo& info, std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        json root = Parse(text, file);
        Reader r(file, false);
        Path p;
        r.Object(root, p, ("a " + info.name + " record").c_str());
        CheckType(r, root, p, info.name.c_str());
        std::vector<FieldValue> fields;
        r.ReadFields(info.fields, root, p, 1, fields, "record " + info.name);
        std::shared_ptr<void> rec = info.create();
        ApplyFields(fields, rec.get(), nullptr);
        return rec;
    });
}

// Only gathers the lists and returns them; no tag or layer is registered here. Each key is
// optional, and a missing one leaves its list as BuildSettings starts it.
BuildSettings ReadBuildSettings(std::string_view text, const std::string& file) {
    return Guarded(file, [&] {
        json root = Parse(text, file);
        Reader r(file, false);
        Path p;
        r.Object(root, p, "the build list");
        CheckType(r, root, p, "BuildList");
        BuildSettings b;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            Path kp = p.Key(key);
            if (key == "scenes") {
                r.Array(it.value(), kp, "the scene names by build index");
                for (std::size_t i = 0; i < it.value().size(); ++i) {
                    const std::string& name = r.String(it.value()[i], kp.At(i), "a scene name");
                    if (name.empty()) r.Fail(kp.At(i), "a scene name cannot be empty");
                    // The position in scenes is the build index, so a name listed twice would have
                    // two indices.
                    for (const std::string& other : b.scenes) {
                        if (other == name) r.Fail(kp.At(i), "scene " + Quote(name) + " is listed twice");
                    }
                    b.scenes.push_back(name);
                }
            } else if (key == "tags") {
                r.Array(it.value(), kp, "the game's tags");
                for (std::size_t i = 0; i < it.value().size(); ++i)
                    b.tags.push_back(r.String(it.value()[i], kp.At(i), "a tag"));
            } else if (key == "layers") {
                r.Object(it.value(), kp, "layer names by number");
                // JSON object keys are strings, so the layer number is parsed from text. The keys
                // arrive in text order, "10" before "8", hence each entry carries its own number.
                for (auto l = it.value().begin(); l != it.value().end(); ++l) {
                    Path lp = kp.Key(l.key());
                    int index = -1;
                    if (!TryParseInt(l.key(), index) || index < 0 || index > 31)
                        r.Fail(lp, "layer numbers are 0 to 31, got " + Quote(l.key()));
                    b.layers.emplace_back(index, r.String(l.value(), lp, "a layer name"));
                }
            } else if (key.empty() || key[0] != '$') {
                r.Fail(kp, "unknown key " + Quote(key) + " of the build list (keys: scenes, tags, layers)");
            }
        }
        return b;
    });
}

// Returns the value of the top-level "$type", or an empty string when it is absent, is not a
// string, or the text breaks off before it. Keys are taken in file order and the scan stops at
// "$type", so the text after it is not looked at and may still be malformed.
std::string PeekType(std::string_view text) {
    // A small scanner over the top level only: cheap enough to classify every file of a folder.
    std::size_t i = 0;
    auto ws = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    // Reads one string and leaves i behind its closing quote. After a backslash the next character
    // is taken without a test, so an escaped quote does not end the string. Escapes are kept as
    // written, not decoded. false means that no string starts here or the text ended inside it.
    auto str = [&](std::string* out) -> bool {
        if (i >= text.size() || text[i] != '"') return false;
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] == '\\') {
                if (out) out->push_back(text[i]);
                ++i;
            }
            if (i < text.size() && out) out->push_back(text[i]);
            ++i;
        }
        if (i >= text.size()) return false;
        ++i;
        return true;
    };
    // Moves i past one value. For [1, {"b": 2}] depth goes 1, 2, 1, 0 and i ends behind the last
    // bracket; a number or word stops at the comma or closing brace after it, which is left for
    // the caller. Strings go through str, so brackets inside them are not counted.
    auto skip = [&]() -> bool {
        int depth = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '"') {
                if (!str(nullptr)) return false;
                if (depth == 0) return true;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0) return true;  // the end of the enclosing object
                --depth;
                if (depth == 0) {
                    ++i;
                    return true;
                }
            } else if (depth == 0 && c == ',') {
                return true;
            }
            ++i;
        }
        return false;
    };
    ws();
    if (i >= text.size() || text[i] != '{') return {};
    ++i;
    while (true) {
        ws();
        std::string key;
        if (!str(&key)) return {};
        ws();
        if (i >= text.size() || text[i] != ':') return {};
        ++i;
        ws();
        if (key == "$type") {
            std::string value;
            return str(&value) ? value : std::string();
        }
        if (!skip()) return {};
        ws();
        // Without a comma the object has ended or is broken, and either way there is no type to
        // return.
        if (i >= text.size() || text[i] != ',') return {};
        ++i;
    }
}

// Returns true with the file's bytes in text, or false with a message in error and text left
// untouched. An empty file succeeds with empty text. Binary mode keeps line endings as they are,
// so byte offsets into the text match the file.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace vl::data
