/*
 * Parses JSON text into an owned tree and gives checked, read-only access to it, with errors that
 * name the source and the place in the tree. Parse, ParseLine and Load go through ParseTree, which
 * drives TreeBuilder from the nlohmann SAX parser and hands the finished Tree to a Document.
 * Document::root starts a chain of Value objects that point into that Tree and at their parent
 * Value, so the Document and the parents must outlive their use. Typed getters test a node and, on
 * a mismatch, throw an Error through Expected and Fail. PeekType builds no tree.
 */
#include "engine/json/Json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vl::json {

namespace detail {
using Json = nlohmann::ordered_json;

// What a Document owns. It lives on the heap, so moving the Document leaves the addresses held by
// Values unchanged.
struct Tree {
    Json root;
    std::string source;
    int line = 0;  // of a JSON-lines file; 0 for a whole text

    std::string Prefix() const { return line > 0 ? source + ":" + std::to_string(line) : source; }
};
}  // namespace detail

namespace {

using detail::Json;
using detail::Tree;

constexpr std::size_t kQuoteLimit = 80;

// At most about kQuoteLimit bytes of `s`, never ending inside a UTF-8 sequence.
std::string Cut(std::string_view s) {
    if (s.size() <= kQuoteLimit) return std::string(s);
    // Leaves room for the three dots, so the result is at most 80 bytes. The loop below steps back
    // while s[n], the first byte dropped, is a continuation byte (10xxxxxx), so a character across
    // the cut is dropped whole.
    std::size_t n = kQuoteLimit - 3;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return std::string(s.substr(0, n)) + "...";
}

// The shortest text that reads back as `v`.
template <class T>
std::string NumberText(T v) {
    char buf[32];
    // std::to_chars writes no terminating zero, so the length comes from r.ptr. A long
    // double-precision value such as -2.2250738585072014e-308 takes 24 characters and fits the
    // buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// 1-based line and column of the byte at 0-based `offset` (clamped to the text).
std::string LineColumn(std::string_view text, std::size_t offset, int firstLine) {
    offset = std::min(offset, text.size());
    int line = firstLine > 0 ? firstLine : 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // Columns count bytes, not characters. For the two lines "a" and "bc" and offset 3, the
    // newline at 1 sets lineStart to 2, so the result is "2:2".
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// A key as a pointer segment (RFC 6901: "~" is "~0", "/" is "~1"), cut like any quoted input.
std::string Escape(std::string_view key) {
    std::string out;
    // Cutting comes before escaping, since a later cut could split a "~1" pair. The key "a/b~c"
    // comes out as "a~1b~0c".
    for (char c : Cut(key)) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Walks the text a character at a time for the parser and leaves where it got to in `seen`: SAX events
// carry no position, and a nesting refusal wants one.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Points at the builder's seen_ and is shared by copies, so progress shows there even when the
    // parser advances its own copy of the iterator.
    const char** seen = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        *seen = ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
};

// SAX events to a tree, refusing duplicate keys and nesting past kMaxDepth. Iterative, like the parser.
class TreeBuilder {
public:
    // Keeps a reference to `tree` and a view of `text`, so both must outlive the parse.
    TreeBuilder(Tree& tree, std::string_view text) : tree_(tree), text_(text), seen_(text.data()) {}

    const char** seen() { return &seen_; }
    const std::string& error() const { return error_; }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }  // JSON text has none
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // Runs before the member's value arrives: it adds the key with a null placeholder, which Slot
    // then hands out to be filled. Returning false stops the parser, with error_ already set.
    bool key(Json::string_t& k) {
        OpenContainer& top = open_.back();
        // Views the object as the vector beneath ordered_json's map, which takes an append without
        // another key search. The duplicate test below is what keeps keys unique.
        auto& members = static_cast<Json::object_t::Container&>(*top.node->get_ptr<Json::object_t*>());
        bool duplicate = false;
        if (top.keys) {
            duplicate = !top.keys->insert(k).second;
        } else {
            for (const auto& m : members) duplicate = duplicate || m.first == k;
            // Past a few keys a set keeps a wide object from costing n^2 comparisons.
            if (!duplicate && members.size() >= 16) {
                // Made when a 17th distinct key arrives. The 16 stored keys go in first, then the
                // new one, so the set and the members agree from here on.
                top.keys = std::make_unique<std::unordered_set<std::string>>();
                for (const auto& m : members) top.keys->insert(m.first);
                top.keys->insert(k);
            }
        }
        if (duplicate) {
            error_ =
                tree_.Prefix() + ": " + PointerOfOpen() + "/" + Escape(k) + ": duplicate key " + Quote(k);
            return false;
        }
        members.emplace_back(std::move(k), nullptr);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        std::string reason = ex.what();
        std::size_t at = position > 0 ? position - 1 : 0;  // the byte position is 1-based
        // Id 406 is nlohmann's number overflow error. In "[1e999]" the parser has read 6 bytes and
        // the token has 5, so `at` becomes 1, which LineColumn reports as column 2.
        if (ex.id == 406) {
            // A number past a double: place it at its first digit.
            at = position >= lastToken.size() ? position - lastToken.size() : 0;
            reason = "the number " + Cut(lastToken) + " is out of range";
        } else {
            // Keep the library's explanation without its own prefix and position, and never quote a
            // whole long token.
            if (auto c = reason.find("column "); c != std::string::npos) {
                if (auto colon = reason.find(": ", c); colon != std::string::npos) reason.erase(0, colon + 2);
            } else if (auto b = reason.find("] "); b != std::string::npos) {
                reason.erase(0, b + 2);
            }
            // Must match the library's wording exactly; if it is not found, the reason stays as it
            // is.
            const std::string read = "; last read: '" + lastToken + "'";
            if (auto r = reason.find(read); r != std::string::npos && lastToken.size() > kQuoteLimit)
                reason.replace(r, read.size(), "; last read: '" + Cut(lastToken) + "'");
        }
        Malformed(at, reason);
        return false;
    }

private:
    struct OpenContainer {
        // Points into the parent's storage. It stays valid because a parent gains elements only
        // while it is the innermost container, and by then this entry has been popped.
        Json* node;
        std::unique_ptr<std::unordered_set<std::string>> keys;  // made once an object grows wide
    };

    void Malformed(std::size_t offset, const std::string& reason) {
        error_ = tree_.source + ":" + LineColumn(text_, offset, tree_.line) + ": malformed JSON: " + reason;
    }

    // The slot the next value goes into: the root, a new element, or the member whose key came last.
    Json* Slot() {
        // Call this once per value: for an array it appends an element each time, while for an
        // object it returns the placeholder that key() added.
        if (open_.empty()) return &tree_.root;
        Json* top = open_.back().node;
        if (top->is_array()) {
            auto& elements = *top->get_ptr<Json::array_t*>();
            elements.emplace_back();
            return &elements.back();
        }
        auto& members = *top->get_ptr<Json::object_t*>();
        return &members.back().second;
    }

    bool Put(Json&& v) {
        *Slot() = std::move(v);
        return true;
    }

    bool Open(Json::value_t type) {
        // Tested before Slot, so a refused container adds nothing to the tree. Exactly kMaxDepth
        // levels are accepted; the next bracket is refused.
        if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            // `seen_` is just past the bracket that opened one level too many.
            Malformed(static_cast<std::size_t>(seen_ - text_.data()) - 1,
                      "nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return false;
        }
        Json* slot = Slot();
        *slot = Json(type);
        open_.push_back(OpenContainer{slot, nullptr});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // The pointer of the innermost open container, for a problem found while parsing.
    std::string PointerOfOpen() const {
        std::string out;
        // Starts at 1 because the root has an empty pointer; each further segment is the last
        // entry of the container above. For the second "b" in {"a":[1,{"b":2,"b":3}]}, the root
        // gives "/a" and the array of 2 gives "/1", so key() reports "/a/1/b".
        for (std::size_t i = 1; i < open_.size(); ++i) {
            const Json& parent = *open_[i - 1].node;
            if (parent.is_array())
                out += "/" + std::to_string(parent.size() - 1);
            else
                out += "/" + Escape(parent.get_ref<const Json::object_t&>().back().first);
        }
        return out;
    }

    Tree& tree_;
    std::string_view text_;
    const char* seen_;
    std::vector<OpenContainer> open_;
    std::string error_;
};

// Stops at the top-level "$type": a depth count and one flag, nothing kept.
class TypePeeker {
public:
    // Stays empty unless a string is found under the top-level "$type".
    std::string type;

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(); }
    bool string(Json::string_t& v) {
        // In {"a":{"$type":"X"},"$type":"Y"} the inner string comes at depth 2 and is passed over,
        // and the outer one at depth 1 is taken. Returning false ends the parse, so the text after
        // it is not checked.
        if (depth_ == 1 && isType_) {
            type = std::move(v);
            return false;
        }
        return Scalar();
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return Nest();
    }
    bool start_array(std::size_t) { return depth_ > 0 && Nest(); }
    // Closing the outermost object brings depth_ to 0 and ends the parse with `type` still empty.
    bool end_object() { return --depth_ > 0; }
    bool end_array() { return --depth_ > 0; }
    bool key(Json::string_t& k) {
        // Keys deeper down leave the flag alone. Nest refuses a container under "$type", so the
        // flag is false whenever depth_ is above 1.
        if (depth_ == 1) isType_ = k == "$type";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // False, which ends the parse, for a root that is a scalar and for a top-level "$type" holding
    // something other than a string: neither can yield a type.
    bool Scalar() { return depth_ > 0 && !(depth_ == 1 && isType_); }
    bool Nest() {
        if (depth_ == 1 && isType_) return false;
        ++depth_;
        return true;
    }
    int depth_ = 0;
    bool isType_ = false;
};

// The pointer is untyped, so it must really be the address of a Json inside a Tree; Document::root
// and the callers of Child pass such addresses.
const Json& J(const void* node) { return *static_cast<const Json*>(node); }

// `kind` with the bounds that are not past min or max ("a number >= 0").
template <class T>
std::string Range(std::string_view kind, T lo, T hi, T min, T max) {
    // lo 0 and hi 1 give "a number from 0 to 1". A bound at or past the type's own limit is left
    // out, as it would tell the reader nothing.
    std::string k(kind);
    if (lo <= min && hi >= max) return k;
    if (lo <= min) return k + " <= " + NumberText(hi);
    if (hi >= max) return k + " >= " + NumberText(lo);
    return k + " from " + NumberText(lo) + " to " + NumberText(hi);
}

std::string IntegerRange(std::int64_t lo, std::int64_t hi, std::int64_t min, std::int64_t max) {
    if (lo <= min && hi >= max) return "a whole number";
    if (lo <= min) return "a whole number <= " + std::to_string(hi);
    if (hi >= max) return "a whole number >= " + std::to_string(lo);
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

// ---------------------------------------------------------------- files and parsing

std::string Quote(std::string_view s) { return "\"" + Cut(s) + "\""; }

std::string ReadFile(const std::string& path) {
    std::error_code ec;
    // Tested first because on Linux a folder can be opened as a stream and fails only on reading.
    // The error_code form does not throw, so a missing path goes on to the open below, which
    // reports it.
    if (std::filesystem::is_directory(path, ec)) throw Error(path + ": is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream text;
    // An empty file inserts nothing and sets failbit on `text`, not on `in`, so the result is an
    // empty string and no error.
    text << in.rdbuf();
    if (in.bad()) throw Error(path + ": cannot be read (read error)");
    return std::move(text).str();
}

std::string PeekType(std::string_view text) {
    TypePeeker peeker;
    try {
        Json::sax_parse(text.begin(), text.end(), &peeker);
    } catch (const nlohmann::json::exception&) {
        return {};  // the SAX parser reports its errors as events; nothing else is expected to throw
    }
    // Empty when the text is malformed before a type turns up, when the root is not an object, or
    // when it has no string under "$type".
    return peeker.type;
}

// Defined here, like the moves and the destructor below, because std::unique_ptr needs the
// complete Tree to delete it.
Document::Document(std::unique_ptr<detail::Tree> tree) : tree_(std::move(tree)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

const std::string& Document::source() const { return tree_->source; }

// Sets no parent_, which is how Pointer recognises the root.
Value Document::root() const& {
    Value v;
    v.tree_ = tree_.get();
    v.node_ = &tree_->root;
    return v;
}

namespace {
std::unique_ptr<Tree> ParseTree(std::string_view text, std::string source, int line) {
    auto tree = std::make_unique<Tree>();
    // Source and line go in before the parse, since the builder reads them when it writes an
    // error.
    tree->source = std::move(source);
    tree->line = line;
    TreeBuilder builder(*tree, text);
    CountingIterator first{text.data(), builder.seen()}, last{text.data() + text.size(), builder.seen()};
    bool ok = false;
    try {
        ok = Json::sax_parse(first, last, &builder);
    } catch (const nlohmann::json::exception& e) {
        // The SAX parser reports its errors to the builder; this is for anything else it may throw.
        throw Error(tree->Prefix() + ": malformed JSON: " + Cut(e.what()));
    }
    // The builder's message is preferred; the general one covers a refusal that set none, such as
    // binary().
    if (!ok) throw Error(builder.error().empty() ? tree->Prefix() + ": malformed JSON" : builder.error());
    return tree;
}
}  // namespace

Document Parse(std::string_view text, std::string source) {
    return Document(ParseTree(text, std::move(source), 0));
}

// `line` is where this text sits in its file. Prefix shows it for problems with values, and
// LineColumn starts counting from it for malformed text.
Document ParseLine(std::string_view text, std::string source, int line) {
    return Document(ParseTree(text, std::move(source), line));
}

Document Load(const std::string& path) { return Parse(ReadFile(path), path); }

// ---------------------------------------------------------------- values

Type Value::type() const {
    switch (J(node_).type()) {
        case Json::value_t::boolean:
            return Type::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return Type::Number;
        case Json::value_t::string:
            return Type::String;
        case Json::value_t::array:
            return Type::Array;
        case Json::value_t::object:
            return Type::Object;
        default:
            return Type::Null;
    }
}

// True for 3 but not for 3.0, which the library stores as a float. Int and Integer accept both.
bool Value::IsInteger() const { return J(node_).is_number_integer(); }

std::size_t Value::size() const {
    const Json& j = J(node_);
    // The library's own size() is 1 for a string, number or boolean, so those are turned into 0
    // here.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

std::string Value::Pointer() const {
    // parent_ leads from the leaf up, so the chain is collected and then written in reverse. For
    // the 7 in {"list":[5,7]} it holds index 1, then "list", and gives "/list/1".
    std::vector<const Value*> chain;
    for (const Value* v = this; v->parent_; v = v->parent_) chain.push_back(v);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += (*it)->member_ ? Escape((*it)->key_) : std::to_string((*it)->index_);
    }
    return out;
}

std::string Value::Where() const {
    std::string p = Pointer();
    return p.empty() ? tree_->Prefix() : tree_->Prefix() + ": " + p;
}

// Always throws. The getters depend on that: j.get<bool>() in Bool, for one, is reached only when
// the type test has passed.
void Value::Fail(std::string_view what) const { throw Error(Where() + ": " + std::string(what)); }

std::string Value::Describe() const {
    const Json& j = J(node_);
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + Cut(j.dump());
        case Json::value_t::string:
            return "the string " + Quote(j.get_ref<const std::string&>());
        case Json::value_t::array:
            if (j.empty()) return "an empty array";
            return "an array of " + std::to_string(j.size()) + (j.size() == 1 ? " value" : " values");
        default:
            return "an object";
    }
}

// With what "the width" and kind "a number >= 0", a string value gives: expected the width (a
// number >= 0), got the string "wide". Without `what`, the kind stands alone.
void Value::Expected(std::string_view what, std::string_view kind) const {
    std::string expected =
        what.empty() ? std::string(kind) : std::string(what) + " (" + std::string(kind) + ")";
    Fail("expected " + expected + ", got " + Describe());
}

bool Value::Bool(std::string_view what) const {
    const Json& j = J(node_);
    if (!j.is_boolean()) Expected(what, "true or false");
    return j.get<bool>();
}

double Value::Number(std::string_view what) const {
    const Json& j = J(node_);
    if (!j.is_number()) Expected(what, "a number");
    return j.get<double>();
}

double Value::Number(double lo, double hi, std::string_view what) const {
    const Json& j = J(node_);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The 0.0 only fills in for a non-number, which the next test refuses anyway. Both bounds are
    // inclusive.
    double v = j.is_number() ? j.get<double>() : 0.0;
    if (!j.is_number() || v < lo || v > hi) Expected(what, Range("a number", lo, hi, -kInf, kInf));
    return v;
}

float Value::Float(std::string_view what) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return Float(-kInf, kInf, what);
}

float Value::Float(float lo, float hi, std::string_view what) const {
    constexpr float kMax = std::numeric_limits<float>::max();
    const Json& j = J(node_);
    double v = j.is_number() ? j.get<double>() : 0.0;
    // Compared as double before narrowing, because converting a double beyond float's range is
    // undefined. With no bounds given, 1e39 passes lo and hi but fails the last test, and the
    // message then says "a number within float range".
    if (!j.is_number() || v < lo || v > hi || std::fabs(v) > static_cast<double>(kMax)) {
        std::string kind = Range("a number", lo, hi, -kMax, kMax);
        Expected(what, kind == "a number" ? "a number within float range" : kind);
    }
    return static_cast<float>(v);
}

// Shared by Int and Integer. lo and hi decide what is accepted; min and max, the limits of the
// caller's type, only shape the message.
std::int64_t Value::Whole(std::int64_t lo, std::int64_t hi, std::int64_t min, std::int64_t max,
                          std::string_view what) const {
    const Json& j = J(node_);
    std::int64_t v = 0;
    bool ok = true;
    // Comes before the is_number_integer test, which is true for unsigned values too. A value past
    // the int64 maximum would turn negative in the cast, so `ok` is settled from the unsigned
    // form.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        ok = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // 3.0 is taken as 3, while 3.5 is refused because its floor is 3. The range test must
        // precede the cast, which is undefined for a double outside int64.
        double d = j.get<double>();
        // 2^63 itself is past int64; -2^63 is not.
        ok = d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18;
        if (ok) v = static_cast<std::int64_t>(d);
    } else {
        ok = false;
    }
    if (!ok || v < lo || v > hi) Expected(what, IntegerRange(lo, hi, min, max));
    return v;
}

std::int64_t Value::Integer(std::int64_t lo, std::int64_t hi, std::string_view what) const {
    return Whole(lo, hi, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                 what);
}

int Value::Int(int lo, int hi, std::string_view what) const {
    // Narrowing loses nothing, because Whole returns only values from lo to hi, and both are ints.
    return static_cast<int>(
        Whole(lo, hi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), what));
}

const std::string& Value::String(std::string_view what) const {
    const Json& j = J(node_);
    if (!j.is_string()) Expected(what, "a string");
    // Refers to the string inside the Tree, so it lasts no longer than the Document's tree.
    return j.get_ref<const std::string&>();
}

// Returns the position of the match in `names`, so callers that map it to something else depend on
// the order of their list. Letter case counts. A non-string and an unknown string both fail with
// the full list.
std::size_t Value::OneOf(std::initializer_list<std::string_view> names, std::string_view what) const {
    const Json& j = J(node_);
    if (j.is_string()) {
        std::size_t i = 0;
        for (std::string_view n : names) {
            if (n == j.get_ref<const std::string&>()) return i;
            ++i;
        }
    }
    std::string kind = "one of ";
    bool first = true;
    for (std::string_view n : names) {
        kind += first ? "" : ", ";
        kind += n;
        first = false;
    }
    Expected(what, kind);
}

void Value::Floats(std::span<float> out, std::string_view what) const {
    const Json& j = J(node_);
    if (!j.is_array() || j.size() != out.size())
        Expected(what, "an array of " + std::to_string(out.size()) + " numbers");
    for (std::size_t i = 0; i < out.size(); ++i) {
        Value e = At(i);
        // Read through a child Value so that a failure names the element, such as "/2". Elements
        // before it have already been written to `out` by then.
        out[i] = e.Float();
    }
}

std::string Value::Dump() const {
    try {
        // The library throws when a string is not valid UTF-8; the catch turns that into an Error
        // that says where.
        return J(node_).dump();
    } catch (const nlohmann::json::exception& e) {
        Fail(Cut(e.what()));
    }
}

const Value& Value::ExpectArray(std::string_view what) const {
    if (!J(node_).is_array()) Expected(what, "an array");
    return *this;
}

Value Value::Child(const void* node, std::string_view key, std::size_t index, bool member) const {
    Value c;
    c.tree_ = tree_;
    c.node_ = node;
    // Keeps the address of this Value, not a copy, so the parent must stay alive and in place for
    // as long as Pointer or an error may walk up from the child.
    c.parent_ = this;
    c.key_ = key;
    c.index_ = index;
    c.member_ = member;
    return c;
}

Value Value::At(std::size_t index) const& {
    ExpectArray();
    const Json& j = J(node_);
    // Index 3 of a two-element array fails with "no element 3 in an array of 2 values".
    if (index >= j.size()) Fail("no element " + std::to_string(index) + " in " + Describe());
    return Child(&j[index], {}, index, false);
}

const Value& Value::ExpectObject(std::string_view what) const {
    if (!J(node_).is_object()) Expected(what, "an object");
    return *this;
}

const Value& Value::Keys(std::initializer_list<std::string_view> known, std::string_view what,
                         bool dollarComments) const {
    ExpectObject(what);
    for (const auto& [key, value] : J(node_).get_ref<const Json::object_t&>()) {
        // With dollarComments set, keys beginning with '$' pass without being listed in `known`.
        if (dollarComments && !key.empty() && key[0] == '$') continue;
        bool ok = false;
        for (std::string_view k : known) ok = ok || k == key;
        if (ok) continue;
        std::string list;
        for (std::string_view k : known) {
            list += list.empty() ? "" : ", ";
            list += k;
        }
        std::string msg = "unknown key " + Quote(key);
        if (!what.empty()) msg += " of " + std::string(what);
        msg += list.empty() ? " (it takes none)" : " (keys: " + list + ")";
        // Fails from a child, so the pointer ends in the unknown key itself rather than in this
        // object.
        Child(&value, key, 0, true).Fail(msg);
    }
    return *this;
}

std::optional<Value> Value::Optional(std::string_view key) const& {
    ExpectObject();
    // The first match is the only one, since the parser refuses duplicates. A member whose value
    // is null is still found. Child gets the tree's own key text, not the caller's `key`.
    for (const auto& m : J(node_).get_ref<const Json::object_t&>()) {
        if (m.first == key) return Child(&m.second, m.first, 0, true);
    }
    return std::nullopt;
}

Value Value::Required(std::string_view key) const& {
    if (auto v = Optional(key)) return *v;
    // Reported at this object, as an absent member has no place of its own.
    Fail("missing key " + Quote(key));
}

Member Value::MemberAt(std::size_t index) const& {
    ExpectObject();
    const auto& members =
        static_cast<const Json::object_t::Container&>(J(node_).get_ref<const Json::object_t&>());
    if (index >= members.size()) Fail("no member " + std::to_string(index) + " in " + Describe());
    // Indexing by position needs the cast to the container above: the ordered map's own operator[]
    // looks members up by key.
    const auto& m = members[index];
    return Member{m.first, Child(&m.second, m.first, 0, true)};
}

MemberRange Value::Members() const& {
    // Tested here so that a value of another type throws before any loop over the range begins.
    ExpectObject();
    return MemberRange(this);
}

}  // namespace vl::json
