// The toolkit on its own: where parse errors point, what the strict reader says, the limits that keep
// hostile input from crashing, and the early-stopping type peek.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

namespace vl::test {
namespace {

// The error `f` throws.
template <class F>
std::string ErrorOf(F&& f) {
    // Only json::Error is turned into text. Another exception type passes through and fails the
    // test, so the toolkit is also held to throwing its own type.
    try {
        f();
    } catch (const json::Error& e) {
        return e.what();
    }
    // A visible marker instead of an empty string, so a failed comparison says plainly that
    // nothing was thrown.
    return "(no error)";
}

std::string ParseError(const std::string& text) {
    // The parsed document is dropped at once; only the throw matters.
    return ErrorOf([&] { json::Parse(text, "t.json"); });
}

// Runs `read` on the parsed root.
template <class F>
std::string ReadError(const std::string& text, F&& read) {
    return ErrorOf([&] {
        // The document is declared first because values refer into it, and locals are destroyed in
        // reverse order. The root gets a name of its own because its children refer back to it, so
        // a temporary would not do.
        json::Document doc = json::Parse(text, "t.json");
        const json::Value root = doc.root();
        read(root);
    });
}

// Nest(2) is "[[]]": balanced, so depth is the only thing that can be wrong with it.
std::string Nest(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Holds std::string rather than char pointers because several rows build their text and message at
// run time.
struct Malformed {
    const char* name;
    std::string text;
    std::string error;
};
class ParseErrors : public ::testing::TestWithParam<Malformed> {};

// Compares the whole message, so a change of wording in the toolkit has to be repeated in the
// table.
TEST_P(ParseErrors, NameTheSourceLineAndColumn) { EXPECT_EQ(ParseError(GetParam().text), GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseErrors,
    ::testing::Values(Malformed{"empty", "",
                                "t.json:1:1: malformed JSON: syntax error while parsing value - unexpected "
                                "end of input; expected "
                                "'[', '{', or a literal"},
                      Malformed{"truncated", "{\"a\": [1,\n  2",
                                "t.json:2:4: malformed JSON: syntax error while parsing array - unexpected "
                                "end of input; expected "
                                "']'"},
                      Malformed{"trailing comma", "{\"a\": [1,]}",
                                "t.json:1:10: malformed JSON: syntax error while parsing value - unexpected "
                                "']'; expected '[', '{', "
                                "or a literal"},
                      Malformed{"trailing text", "{\"a\": \"" + std::string(100, 'x') + "\"} x",
                                "t.json:1:111: malformed JSON: syntax error while parsing value - invalid "
                                "literal; last read: '\"" +
                                    std::string(76, 'x') + "...'; expected end of input"},
                      Malformed{"number past a double", "{\"a\": [0,\n 1e400]}",
                                "t.json:2:2: malformed JSON: the number 1e400 is out of range"},
                      Malformed{"long unterminated string", "[\"" + std::string(500, 'x'),
                                "t.json:1:503: malformed JSON: syntax error while parsing value - invalid "
                                "string: missing closing "
                                "quote; last read: '\"" +
                                    std::string(76, 'x') + "...'"},
                      Malformed{"duplicate key", R"({"a": {"b": 1, "c": [{"d~/": 1, "d~/": 2}]}})",
                                "t.json: /a/c/0/d~0~1: duplicate key \"d~/\""},
                      Malformed{"duplicate key in a wide object",
                                [] {
                                    std::string s = "{";
                                    // Writes k0 to k39, each followed by a comma, so that the
                                    // closing "k7" is the one repeat. The early key and its repeat
                                    // lie far apart, so comparing neighbours would not find it.
                                    for (int i = 0; i < 40; ++i) s += "\"k" + std::to_string(i) + "\": 0, ";
                                    return s + "\"k7\": 1}";
                                }(),
                                "t.json: /k7: duplicate key \"k7\""},
                      Malformed{"one level too deep", Nest(json::kMaxDepth + 1),
                                "t.json:1:257: malformed JSON: nested deeper than 256 levels"},
                      Malformed{"far too deep", "{\"a\": " + Nest(100000) + "}",
                                "t.json:1:262: malformed JSON: nested deeper than 256 levels"}),
    [](const auto& p) {
        std::string n = p.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "trailing
        // comma" becomes "trailing_comma". The cast matters because isalnum is undefined for
        // negative char values.
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST(Json, NestingUpToTheLimitParsesAndDumps) {
    // Sits exactly on the limit, while the "one level too deep" row above goes one past it.
    // Together they catch a limit that is off by one in either direction.
    json::Document doc = json::Parse(Nest(json::kMaxDepth), "t.json");
    const json::Value root = doc.root();
    EXPECT_EQ(root.Dump(), Nest(json::kMaxDepth));
}

TEST(Json, ALineOfAJsonLinesFileIsNamedByItsNumber) {
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // parser's own wording open. The line number 7 is the caller's, and the column is counted
    // within the line: the stray brace is the seventh character.
    EXPECT_EQ(ErrorOf([] {
                  json::ParseLine(R"({"t": })", "s.jsonl", 7);
              }).rfind("s.jsonl:7:7: malformed JSON: ", 0),
              0u);
    json::Document doc = json::ParseLine(R"({"t": "x"})", "s.jsonl", 7);
    const json::Value root = doc.root();
    // Once the line has parsed, errors carry the line number and a JSON pointer but no column.
    EXPECT_EQ(ErrorOf([&] { root.Required("t").Number(); }),
              "s.jsonl:7: /t: expected a number, got the string \"x\"");
}

// One wrong read of a parsed text. `read` is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct BadRead {
    const char* name;
    const char* text;
    void (*read)(const json::Value&);
    // The range in a message follows the limits passed in: 0 to 31 is spelled out, an infinite
    // upper limit leaves "a number >= 0", and the full int64 range leaves just "a whole number".
    // The optional noun, such as "a layer", comes first.
    const char* error;
};
class ReadErrors : public ::testing::TestWithParam<BadRead> {};

// A pointer names the value that was read, so a wrong element of "g" gives /g/1 and a wrong length
// gives /g. A missing key or index is placed at its parent, as there is no value to point at.
TEST_P(ReadErrors, SayWhatWasExpectedAtThePointer) {
    EXPECT_EQ(ReadError(GetParam().text, GetParam().read), GetParam().error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        BadRead{"root of the wrong type", "[1]", [](const json::Value& r) { r.ExpectObject("a scene"); },
                "t.json: expected a scene (an object), got an array of 1 value"},
        BadRead{"unknown key", R"({"a": 1, "b/c": 2})", [](const json::Value& r) { r.Keys({"a", "b"}, "a thing"); },
                "t.json: /b~1c: unknown key \"b/c\" of a thing (keys: a, b)"},
        BadRead{"comments allowed", R"({"$note": 1, "$type": 2, "x": 3})",
                [](const json::Value& r) { r.Keys({"y"}, {}, true); },
                "t.json: /x: unknown key \"x\" (keys: y)"},
        BadRead{"missing key", R"({"a": {}})",
                [](const json::Value& r) { const json::Value a = r.Required("a"); a.Required("to"); },
                "t.json: /a: missing key \"to\""},
        BadRead{"bool", R"({"a": 1})", [](const json::Value& r) { r.Required("a").Bool(); },
                "t.json: /a: expected true or false, got the number 1"},
        BadRead{"integer range", R"([0, 32])", [](const json::Value& r) { r.At(1).Int(0, 31, "a layer"); },
                "t.json: /1: expected a layer (a whole number from 0 to 31), got the number 32"},
        BadRead{"fraction", R"([1.5])", [](const json::Value& r) { r.At(0).Int(0, 9); },
                "t.json: /0: expected a whole number from 0 to 9, got the number 1.5"},
        BadRead{"past int64", R"([18446744073709551615])",
                [](const json::Value& r) { r.At(0).Integer(INT64_MIN, INT64_MAX, "an id"); },
                "t.json: /0: expected an id (a whole number), got the number 18446744073709551615"},
        BadRead{"open range", R"([-1])", [](const json::Value& r) { r.At(0).Number(0, HUGE_VAL, "seconds"); },
                "t.json: /0: expected seconds (a number >= 0), got the number -1"},
        BadRead{"float range", R"([1e39])", [](const json::Value& r) { r.At(0).Float(); },
                "t.json: /0: expected a number within float range, got the number 1e+39"},
        BadRead{"one of", R"(["2d"])", [](const json::Value& r) { r.At(0).OneOf({"1D", "2D"}, "a blend type"); },
                "t.json: /0: expected a blend type (one of 1D, 2D), got the string \"2d\""},
        BadRead{"floats", R"({"g": [0, -9.8]})", [](const json::Value& r) { float f[3]; r.Required("g").Floats(f); },
                "t.json: /g: expected an array of 3 numbers, got an array of 2 values"},
        BadRead{"float element", R"({"g": [0, null, 0]})",
                [](const json::Value& r) { const json::Value g = r.Required("g"); float f[3]; g.Floats(f); },
                "t.json: /g/1: expected a number within float range, got null"},
        BadRead{"index past the end", R"([[1]])", [](const json::Value& r) { const json::Value a = r.At(0); a.At(3); },
                "t.json: /0: no element 3 in an array of 1 value"}),
    [](const auto& p) {
        // The same rule for names as in the table above. Names must still differ after the
        // replacement, since GoogleTest refuses duplicates.
        std::string n = p.param.name;
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });
// clang-format on

TEST(Json, LongTextIsCutWhereACharacterEnds) {
    // The quoted string keeps 77 letters and gains three dots, which makes 80 bytes.
    EXPECT_EQ(ReadError("[\"" + std::string(100, 'x') + "\"]", [](const json::Value& r) { r.At(0).Bool(); }),
              "t.json: /0: expected true or false, got the string \"" + std::string(77, 'x') + "...\"");
    std::string key;
    for (int i = 0; i < 46; ++i) key += "\u00e9";  // two bytes each in UTF-8
    std::string cut;
    // A cut at 77 bytes would fall inside the 39th two-byte letter, so it moves back to 76 bytes,
    // or 38 letters. The full key has 92 bytes, and it is cut the same way in the pointer and in
    // the message.
    for (int i = 0; i < 38; ++i) cut += "\u00e9";
    // An empty key list allows no key at all, which the message words as "it takes none".
    EXPECT_EQ(ReadError("{\"" + key + "\": 1}", [](const json::Value& r) { r.Keys({}); }),
              "t.json: /" + cut + "...: unknown key \"" + cut + "...\" (it takes none)");
}

TEST(Json, ReadsTypedValuesAndMembersInFileOrder) {
    // The keys are out of alphabetical order on purpose, so a reader that sorted them would fail
    // the order check. The value of "big" is 2^53 + 1, the first whole number a double cannot
    // hold; a detour through double would give 9007199254740992.
    json::Document doc =
        json::Parse(R"({"z": 2.0, "a": [1, 2, 3], "m": "Slow", "big": 9007199254740993})", "t.json");
    const json::Value root = doc.root();
    std::vector<std::string> keys;
    for (const json::Member& m : root.Members()) keys.emplace_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "big"}));
    const json::Value z = root.Required("z");
    // Int looks at the value, so 2.0 passes as 2, while IsInteger looks at how the number was
    // written and says no.
    EXPECT_EQ(z.Int(0, 5), 2) << "a whole number written with a fraction";
    EXPECT_FALSE(z.IsInteger());
    const json::Value big = root.Required("big");
    EXPECT_EQ(big.Integer(0, INT64_MAX), 9007199254740993) << "integers keep every digit";
    // The size of the array sets how many numbers Floats demands; two or four would be an error.
    float a[3];
    root.Required("a").Floats(a);
    EXPECT_EQ(a[2], 3.f);
    // OneOf returns the position in the list it was given, not the text, so "Slow" is 1.
    // Reordering such a list changes the result.
    EXPECT_EQ(root.Required("m").OneOf({"Fast", "Slow"}), 1u);
    // A missing key makes Optional return something that tests false, where Required would throw.
    EXPECT_FALSE(root.Optional("nope"));
    EXPECT_EQ(root.Required("a").Dump(), "[1,2,3]");
}

// A child refers to the value it was reached from, so reaching it from a temporary must not compile.
template <class V>
concept Reachable = requires(V&& v) {
    // Forwarding keeps the kind of V: a reference type is called as a named value and a plain type
    // as a temporary. The concept is false as soon as one of the three calls is refused.
    std::forward<V>(v).At(0);
    std::forward<V>(v).Required("a");
    std::forward<V>(v).Members();
};
static_assert(Reachable<const json::Value&>);
// Without the reference, V stands for a temporary. The check runs at compile time, so losing this
// guard breaks the build and not a test run.
static_assert(!Reachable<const json::Value>);

// An empty `type` means that the peek found none; it reports this without throwing.
struct Peek {
    const char* text;
    const char* type;
};
class PeekTypes : public ::testing::TestWithParam<Peek> {};

TEST_P(PeekTypes, FindTheTopLevelTypeOnly) {
    EXPECT_EQ(json::PeekType(GetParam().text), GetParam().type) << GetParam().text;
}

// Only a string under a top-level "$type" counts. A "$type" in a nested object, inside a string
// with escaped quotes, in an array, or with a number or object as its value is not taken. A broken
// text still gives its type when the break comes after it, as in the first row, but not when the
// break comes before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeekTypes,
    ::testing::Values(Peek{R"({"$type": "Scene", "objects": [)", "Scene"},  // stops before the break
                      Peek{R"({"a": {"$type": "Inner"}, "b": [{"$type": "X"}], "$type": "Outer"})", "Outer"},
                      Peek{R"({"a": "\"$type\": \"Fake\"", "$type": "Real"})", "Real"},
                      Peek{R"({"$type": 4})", ""}, Peek{R"({"$type": {"x": "Y"}})", ""},
                      Peek{R"({"a": 1})", ""}, Peek{R"(["$type", "X"])", ""}, Peek{R"("X")", ""},
                      Peek{R"({"a": [1,, "$type": "X"})", ""}, Peek{"", ""}));

TEST(Json, PeekStopsEarlyOnADeepFile) {
    const std::string deep = R"({"$type": "Deep", "a": )" + Nest(100000) + "}";
    // The type stands before the nesting, so the peek can answer without reading the deep part.
    EXPECT_EQ(json::PeekType(deep), "Deep");
    // Here the peek has to pass 100,000 levels to reach the key. The limit of 256 levels that
    // stops Parse does not stop the peek.
    EXPECT_EQ(json::PeekType(R"({"a": )" + Nest(100000) + R"(, "$type": "Late"})"), "Late");
}

TEST(Json, FilesThatCannotBeReadSayWhy) {
    // mkdtemp writes the unique name over the six X characters in place, so they must come last
    // and the string must be writable.
    std::string dir = (std::filesystem::temp_directory_path() / "vl-json-XXXXXX").string();
    // An ASSERT, because the rest of the test writes files and must not go on without its own
    // folder.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    auto message = [](const std::string& path) { return ErrorOf([&] { json::Load(path); }); };
    EXPECT_EQ(message(dir), dir + ": is a folder");
    EXPECT_EQ(message(dir + "/none.json"), dir + "/none.json: cannot be read (No such file or directory)");
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // Load opens it.
    std::ofstream(dir + "/bad.json") << "{\n\"a\": tru}";
    EXPECT_EQ(message(dir + "/bad.json").rfind(dir + "/bad.json:2:9: malformed JSON: ", 0), 0u);
    std::ofstream(dir + "/good.json") << R"({"a": true})";
    EXPECT_EQ(json::ReadFile(dir + "/good.json"), R"({"a": true})");
    // Failed EXPECT checks do not end the test, so the folder is removed after them too.
    std::filesystem::remove_all(dir);
}

// The JSON library stays behind the toolkit's .cpp: no header of the engine, the game or the runner
// may include it, so no library that links the toolkit privately depends on it in its interface.
TEST(Json, NoHeaderIncludesTheJsonLibrary) {
    namespace fs = std::filesystem;
    // Collects every header that breaks the rule, so one failing run lists them all.
    std::string offenders;
    for (const char* layer : {"engine", "game", "apps"}) {
        const fs::path root = fs::path(VAULTLINE_SOURCE_DIR) / layer;
        // A layer that is not in the source tree is skipped, since the directory iterator would
        // throw on a path that does not exist.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp")) continue;
            // A plain text search for the include path, so a mention of it in a header's comment
            // counts as well.
            if (json::ReadFile(entry.path().string()).find("<nlohmann/") != std::string::npos)
                offenders += " " + fs::relative(entry.path(), VAULTLINE_SOURCE_DIR).string();
        }
    }
    EXPECT_EQ(offenders, "");
}

}  // namespace
}  // namespace vl::test
