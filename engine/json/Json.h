#pragma once
// The engine's JSON toolkit: reading a file, parsing it with an error that says where, and one strict
// reader that names every problem by its source and an RFC 6901 pointer:
//     scenes/Lobby.json: /objects/3/name: expected a name (a string), got the number 4
// The JSON library stays behind this header: link engine::json privately and include it from .cpp files.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vl::json {

// Every problem with a JSON file or text; what() names the source and the place.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More arrays and objects inside each other than this is refused while parsing, so nothing that walks
// a document (a reader, a dump, a destructor) recurses deeper, whatever the input.
constexpr int kMaxDepth = 256;

// The whole file. Throws Error "<path>: is a folder" or "<path>: cannot be read (<reason>)".
std::string ReadFile(const std::string& path);

// The top-level "$type" string of an object, read without parsing past it: cheap enough to sort
// every file of a folder. "" when the text is no object, has no string "$type", or breaks off first.
std::string PeekType(std::string_view text);

// `s` in double quotes for an error message, cut to about 80 characters ("...") so an error never
// carries a whole long input.
std::string Quote(std::string_view s);

namespace detail {
struct Tree;
}
class Value;

// A parsed text. Its values stay valid and unchanged while it lives.
class Document {
public:
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    Value root() const&;
    Value root() const&& = delete;  // the values would outlive their document
    const std::string& source() const;

private:
    explicit Document(std::unique_ptr<detail::Tree> tree);
    friend Document Parse(std::string_view text, std::string source);
    friend Document ParseLine(std::string_view text, std::string source, int line);
    std::unique_ptr<detail::Tree> tree_;
};

// Throws Error "<source>:<line>:<column>: malformed JSON: <reason>" for text that is not JSON, a number
// past a double's range, or nesting past kMaxDepth; "<source>: <pointer>: duplicate key "k"" for a key
// given twice in one object.
Document Parse(std::string_view text, std::string source);
// One line of a JSON-lines file: errors read "<source>:<line>:<column>: ..." and "<source>:<line>: <pointer>:
// ...".
Document ParseLine(std::string_view text, std::string source, int line);
// ReadFile, then Parse with the path as the source.
Document Load(const std::string& path);

enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

struct Member;
class MemberRange;

// One value of a Document, with the way it was reached (for the pointer in errors). A Value refers to
// its document and to the Value it was reached from: keep the parent alive while its children are used.
// The accessors refuse temporaries for that reason, so `root.Required("a").Required("b")` does not
// compile; name each step.
//
// The typed reads and checks throw Error "<source>: <pointer>: expected <what> (<kind>), got <value>",
// where `what` names the thing in the format's words ("a layer") and may be left out; the kind and
// range come from the call ("a whole number from 0 to 31").
class Value {
public:
    Type type() const;
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsNumber() const { return type() == Type::Number; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    bool IsInteger() const;    // a number written without fraction or exponent
    std::size_t size() const;  // elements of an array, members of an object; 0 for the rest

    // ---- the place
    std::string Pointer() const;  // "" for the root; keys longer than about 80 characters are cut
    std::string Where() const;    // "<source>: <pointer>", or "<source>" for the root
    [[noreturn]] void Fail(std::string_view what) const;  // throws Error "<Where()>: <what>"
    // "null", "true", "the number 4", "the string "abc"", "an array of 2 values", "an object"; long
    // numbers and strings are cut to about 80 characters.
    std::string Describe() const;

    // ---- typed reads
    bool Bool(std::string_view what = {}) const;
    double Number(std::string_view what = {}) const;
    double Number(double lo, double hi, std::string_view what = {}) const;
    float Float(std::string_view what = {}) const;  // within float's range
    float Float(float lo, float hi, std::string_view what = {}) const;
    // A whole number, written as such or not ("2.0" is 2). Errors name the bounds that are not the
    // type's own: Int(0, INT_MAX) says "a whole number >= 0", Integer(INT32_MIN, INT32_MAX) says both.
    std::int64_t Integer(std::int64_t lo, std::int64_t hi, std::string_view what = {}) const;
    int Int(int lo, int hi, std::string_view what = {}) const;
    const std::string& String(std::string_view what = {}) const;
    // The index of the string among `names`.
    std::size_t OneOf(std::initializer_list<std::string_view> names, std::string_view what = {}) const;
    // An array of exactly out.size() numbers within float's range.
    void Floats(std::span<float> out, std::string_view what = {}) const;
    std::string Dump() const;  // compact JSON text of the value

    // ---- arrays
    const Value& ExpectArray(std::string_view what = {}) const;
    Value At(std::size_t index) const&;  // an element of an array (checked)
    Value At(std::size_t index) const&& = delete;

    // ---- objects
    const Value& ExpectObject(std::string_view what = {}) const;
    // An object whose keys are all in `known` (and keys starting with '$', comments, when
    // `dollarComments`); else fails at the first other key: "unknown key "k" of <what> (keys: a, b)".
    const Value& Keys(std::initializer_list<std::string_view> known, std::string_view what = {},
                      bool dollarComments = false) const;
    std::optional<Value> Optional(std::string_view key) const&;  // the member, when the object has it
    std::optional<Value> Optional(std::string_view key) const&& = delete;
    Value Required(std::string_view key) const&;  // fails at the object: "missing key "k""
    Value Required(std::string_view key) const&& = delete;
    Member MemberAt(std::size_t index) const&;  // members in file order
    Member MemberAt(std::size_t index) const&& = delete;
    MemberRange Members() const&;
    MemberRange Members() const&& = delete;

private:
    friend class Document;
    Value() = default;
    Value Child(const void* node, std::string_view key, std::size_t index, bool member) const;
    [[noreturn]] void Expected(std::string_view what, std::string_view kind) const;
    // A whole number in [lo, hi]; bounds at `min` or `max` go unsaid in the error.
    std::int64_t Whole(std::int64_t lo, std::int64_t hi, std::int64_t min, std::int64_t max,
                       std::string_view what) const;

    const detail::Tree* tree_ = nullptr;
    const void* node_ = nullptr;
    const Value* parent_ = nullptr;  // null for the root
    std::string_view key_;           // of a member
    std::size_t index_ = 0;          // of an element
    bool member_ = false;
};

struct Member {
    std::string_view key;
    Value value;
};

// `for (const json::Member& m : value.Members())`: an object's members in file order.
class MemberRange {
public:
    class iterator {
    public:
        Member operator*() const { return object_->MemberAt(index_); }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        friend class MemberRange;
        iterator(const Value* object, std::size_t index) : object_(object), index_(index) {}
        const Value* object_;
        std::size_t index_;
    };
    iterator begin() const { return {object_, 0}; }
    iterator end() const { return {object_, object_->size()}; }

private:
    friend class Value;
    explicit MemberRange(const Value* object) : object_(object) {}
    const Value* object_;
};

}  // namespace vl::json
