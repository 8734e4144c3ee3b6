// Broken scenes and templates: each gives an error naming the file and the place, loads nothing, and
// leaves the loaded scene and the template cache as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/support/CaseName.h"

namespace vl::test {
namespace {

using ::testing::HasSubstr;

// One row of the table: the files to write and the pieces of text the error must contain. The
// pieces are matched as substrings, so a row can pin down the place and the reason without fixing
// the whole message.
struct Broken {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the scene is scenes/Bad.json
    std::vector<std::string> expect;                         // parts of the error
};
// GoogleTest finds this by argument-dependent lookup and uses it to show a row when its test
// fails. It prints file names but not their contents, since one row's text holds 200,000 brackets.
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name << ", files";
    for (const auto& file : c.files) *os << " " << file.first;
    *os << "; the error holds";
    for (const std::string& part : c.expect) *os << " \"" << part << "\"";
}

// Puts the whole scene on one line with 30 characters before the objects, which fixes the columns
// that the nesting rows expect.
std::string Scene(const std::string& objects) { return R"({"$type": "Scene", "objects": )" + objects + "}"; }
std::string Tpl(const std::string& root) { return R"({"$type": "Template", "root": )" + root + "}"; }
// Builds one object with one Everything component that has a single field set, so errors point to
// /objects/0/components/0/fields/ and the field's name. The value is pasted in as raw JSON: a
// string must bring its own quotes, as in "\"12\"", and 1.5 is passed bare.
std::string WithField(const std::string& field, const std::string& value) {
    return Scene(R"([{"name": "A", "components": [{"type": "Everything", "fields": {")" + field +
                 "\": " + value + "}}]}]");
}
// Each pass adds two levels, an object and its "children" array. The scene object and its list
// take levels 1 and 2, so 127 wrappers fill the limit of 256, and the opening brace of the 128th
// is the one refused. With 30 characters before the list, 1 for its bracket and 27 per wrapper,
// that brace stands at column 31 + 127 * 27 + 1 = 3461, the column the "deep hierarchy" row
// expects.
std::string Nested(int depth) {
    std::string s = R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s = R"({"name": "n", "children": [)" + s + "]}";
    return Scene("[" + s + "]");
}

// Text that is not valid JSON is reported as line:column, and valid JSON with wrong content as a
// path such as /objects/0/name. Columns count from 1: in "trailing comma" the closing bracket is
// character 17, and in "truncated" the third line has 16 characters, so the error stands just past
// its end at 17. In "deep arrays" 12 characters come first and the outer object is level 1, so the
// 256th bracket, at column 268, is level 257. When editing the text of such a row, or the helpers
// that build it, work the columns out again.
const Broken kBroken[] = {
    {"truncated",
     {{"scenes/Bad.json", "{\"$type\": \"Scene\",\n  \"objects\": [\n    {\"name\": \"A\""}},
     {"scenes/Bad.json:3:17: malformed JSON", "unexpected end of input"}},
    {"empty file", {{"scenes/Bad.json", ""}}, {"scenes/Bad.json:1:1: malformed JSON"}},
    {"trailing comma",
     {{"scenes/Bad.json", "{\"objects\": [{},]}"}},
     {"scenes/Bad.json:1:17: malformed JSON"}},
    {"not an object",
     {{"scenes/Bad.json", "[1, 2]"}},
     {"scenes/Bad.json: expected a scene (an object), got an array of 2 values"}},
    {"wrong file type",
     {{"scenes/Bad.json", Tpl("{}")}},
     {"/$type: expected a Scene file, got the string \"Template\""}},
    {"objects not a list",
     {{"scenes/Bad.json", R"({"objects": {"name": "A"}})"}},
     {"/objects: expected the scene's root objects"}},
    {"name not a string",
     {{"scenes/Bad.json", Scene(R"([{"name": ["A"]}])")}},
     {"/objects/0/name: expected a name", "array"}},
    {"unknown object key",
     {{"scenes/Bad.json", Scene(R"([{"nmae": "A"}])")}},
     {"/objects/0/nmae: unknown key \"nmae\""}},
    {"unknown component",
     {{"scenes/Bad.json", Scene(R"([{"components": [{"type": "Nope"}]}])")}},
     {"/objects/0/components/0/type: unknown component type \"Nope\""}},
    {"abstract component",
     {{"scenes/Bad.json", Scene(R"([{"components": [{"type": "ProbeBase"}]}])")}},
     {"is abstract"}},
    {"transform as component",
     {{"scenes/Bad.json", Scene(R"([{"components": [{"type": "Transform"}]}])")}},
     {"given by the object's \"transform\" key"}},
    {"two transforms",
     {{"scenes/Bad.json", Scene(R"([{"components": [{"type": "FakeRect"}, {"type": "FakeRect"}]}])")}},
     {"/objects/0/components/1: an object has one transform"}},
    {"unknown field",
     {{"scenes/Bad.json", WithField("nope", "1")}},
     {"/objects/0/components/0/fields/nope: unknown field \"nope\" of component Everything"}},
    {"int given a string",
     {{"scenes/Bad.json", WithField("count", "\"12\"")}},
     {"/objects/0/components/0/fields/count: expected int", "the string \"12\""}},
    {"int given a fraction",
     {{"scenes/Bad.json", WithField("count", "1.5")}},
     {"fields/count: expected int (a whole number from -2147483648 to 2147483647), got the number 1.5"}},
    {"bool given a number",
     {{"scenes/Bad.json", WithField("flag", "1")}},
     {"fields/flag: expected true or false"}},
    {"vector of two for three",
     {{"scenes/Bad.json", WithField("v3", "[1, 2]")}},
     {"fields/v3: expected a Vector3 (an array of 3 numbers), got an array of 2 values"}},
    {"unknown enum member",
     {{"scenes/Bad.json", WithField("mood", "\"Happy\"")}},
     {"fields/mood: unknown member \"Happy\" of enum Mood (members: Calm, Angry, Sleepy)"}},
    {"bad colour",
     {{"scenes/Bad.json", WithField("tint", "\"#12\"")}},
     {"fields/tint: expected a colour", "got the string \"#12\""}},
    {"unknown layer in mask",
     {{"scenes/Bad.json", WithField("mask", "[\"Default\", \"Lava\"]")}},
     {"fields/mask/1: unknown layer \"Lava\""}},
    {"list element of the wrong type",
     {{"scenes/Bad.json", WithField("ints", "[1, \"two\"]")}},
     {"fields/ints/1: expected int"}},
    {"unknown struct field",
     {{"scenes/Bad.json", WithField("waves", "[{\"cnt\": 1}]")}},
     {"fields/waves/0/cnt: unknown field \"cnt\" of struct Wave"}},
    {"undefined tag",
     {{"scenes/Bad.json", Scene(R"([{"tag": "Ghost"}])")}},
     {"/objects/0/tag: tag \"Ghost\" is not defined"}},
    {"layer out of range",
     {{"scenes/Bad.json", Scene(R"([{"layer": 32}])")}},
     {"/objects/0/layer: expected a layer (a whole number from 0 to 31), got the number 32"}},
    {"int far too big",
     {{"scenes/Bad.json", WithField("count", "99999999999999999999")}},
     {"fields/count: expected int", "got the number 1e+20"}},
    {"int just too big",
     {{"scenes/Bad.json", WithField("count", "2147483648")}},
     {"expected int (a whole number from -2147483648 to 2147483647), got the number 2147483648"}},
    {"int64 too big",
     {{"scenes/Bad.json", WithField("big", "18446744073709551615")}},
     {"fields/big: expected int64 (a whole number), got the number 18446744073709551615"}},
    {"float too big",
     {{"scenes/Bad.json", WithField("ratio", "1e39")}},
     {"fields/ratio: expected a number within float range, got the number 1e+39"}},
    {"number past double",
     {{"scenes/Bad.json", WithField("precise", "1e400")}},
     {"scenes/Bad.json:1:", "malformed JSON"}},
    {"dangling reference",
     {{"scenes/Bad.json", WithField("probe", "99")}},
     {"fields/probe: dangling reference: no object or component in this file has local id 99"}},
    {"object field given a component",
     {{"scenes/Bad.json",
       Scene(R"([{"components": [{"type": "Everything", "id": 4, "fields": {"target": 4}}]}])")}},
     {"fields/target: local id 4 is a component"}},
    {"component of the wrong type",
     {{"scenes/Bad.json",
       Scene(R"([{"components": [{"type": "Everything", "id": 4, "fields": {"probe": 4}}]}])")}},
     {"/objects/0/components/0/fields/probe: the referenced component is a Everything, not a Probe"}},
    {"object without that component",
     {{"scenes/Bad.json",
       Scene(R"([{"id": 1, "components": [{"type": "Everything", "fields": {"probe": 1}}]}])")}},
     {"fields/probe: object \"GameObject\" has no component that is a Probe"}},
    {"reference path to nothing",
     {{"scenes/Bad.json",
       Scene(
           R"([{"id": 1, "components": [{"type": "Everything", "fields": {"target": {"id": 1, "path": "No/Such"}}}]}])")}},
     {"fields/target: object \"GameObject\" has no child at \"No/Such\""}},
    {"duplicate local id",
     {{"scenes/Bad.json", Scene(R"([{"id": 1}, {"id": 1}])")}},
     {"/objects/1/id: local id 1 is used twice (first at /objects/0/id)"}},
    {"id not a number",
     {{"scenes/Bad.json", Scene(R"([{"id": "one"}])")}},
     {"/objects/0/id: expected a local id"}},
    {"missing template",
     {{"scenes/Bad.json", Scene(R"([{"template": "Props/Missing"}])")}},
     {"scenes/Bad.json: /objects/0/template: missing template \"Props/Missing\""}},
    {"template path leaving the assets",
     {{"scenes/Bad.json", Scene(R"([{"template": "../secret"}])")}},
     {"not a resource path"}},
    {"missing record",
     {{"scenes/Bad.json", WithField("tuning", "\"Config/None\"")}},
     {"fields/tuning: missing Tuning \"Config/None\""}},
    {"record with a reference",
     {{"scenes/Bad.json", WithField("tuning", "\"Config/T\"")}, {"Config/T.json", R"({"key": 5})"}},
     {"in Tuning \"Config/T\": Config/T.json: /key: expected a string"}},
    {"template with a broken field",
     {{"scenes/Bad.json", Scene(R"([{"template": "Props/Bad"}])")},
      {"Props/Bad.json", Tpl(R"({"components": [{"type": "Probe", "fields": {"order": "x"}}]})")}},
     {"/objects/0/template: in template \"Props/Bad\": Props/Bad.json: /root/components/0/fields/order: "
      "expected int"}},
    {"template that instantiates itself",
     {{"scenes/Bad.json", Scene(R"([{"template": "Loop/A"}])")},
      {"Loop/A.json", Tpl(R"({"children": [{"template": "Loop/A"}]})")}},
     {"template \"Loop/A\" instantiates itself (\"Loop/A\" -> \"Loop/A\")"}},
    {"templates in a cycle",
     {{"scenes/Bad.json", Scene(R"([{"template": "Loop/A"}])")},
      {"Loop/A.json", Tpl(R"({"children": [{"template": "Loop/B"}]})")},
      {"Loop/B.json", Tpl(R"({"children": [{"template": "Loop/A"}]})")}},
     {"(\"Loop/A\" -> \"Loop/B\" -> \"Loop/A\")", "Loop/B.json: /root/children/0/template"}},
    {"template without a root",
     {{"scenes/Bad.json", Scene(R"([{"template": "T"}])")}, {"T.json", R"({"$type": "Template"})"}},
     {"a template needs a \"root\" object"}},
    {"override of an unknown object",
     {{"scenes/Bad.json",
       Scene(R"([{"template": "T", "overrides": [{"path": "Nope", "field": "active", "value": false}]}])")},
      {"T.json", Tpl("{}")}},
     {"/objects/0/overrides/0/path: template \"T\" has no object at \"Nope\""}},
    {"override of a component the object lacks",
     {{"scenes/Bad.json",
       Scene(R"([{"template": "T", "overrides": [{"component": "Probe", "field": "order", "value": 1}]}])")},
      {"T.json", Tpl("{}")}},
     {"/objects/0/overrides/0/component", "has no component Probe"}},
    {"override of an unknown field",
     {{"scenes/Bad.json",
       Scene(R"([{"template": "T", "overrides": [{"component": "Probe", "field": "peer.x", "value": 1}]}])")},
      {"T.json", Tpl(R"({"components": [{"type": "Probe"}]})")}},
     {"/objects/0/overrides/0/field: the field before '.' is not a struct"}},
    {"override index too large",
     {{"scenes/Bad.json",
       Scene(
           R"([{"template": "T", "overrides": [{"component": "Everything", "field": "ints[99999999]", "value": 1}]}])")},
      {"T.json", Tpl(R"({"components": [{"type": "Everything"}]})")}},
     {"not a list index"}},
    {"override value of the wrong type",
     {{"scenes/Bad.json",
       Scene(
           R"([{"template": "T", "overrides": [{"component": "Everything", "field": "waves[1].count", "value": "3"}]}])")},
      {"T.json", Tpl(R"({"components": [{"type": "Everything"}]})")}},
     {"/objects/0/overrides/0/value: expected int"}},
    {"overrides without a template",
     {{"scenes/Bad.json", Scene(R"([{"overrides": []}])")}},
     {"/objects/0/overrides: overrides belong to a template instance"}},
    {"deep hierarchy",
     {{"scenes/Bad.json", Nested(150)}},
     {"scenes/Bad.json:1:3461: malformed JSON: nested deeper than 256 levels"}},
    {"deep arrays",
     {{"scenes/Bad.json", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}},
     {"scenes/Bad.json:1:268: malformed JSON: nested deeper than 256 levels"}},
    {"deep list value",
     {{"scenes/Bad.json", WithField("grid", std::string(300, '[') + std::string(300, ']'))}},
     {"scenes/Bad.json:1:353: malformed JSON: nested deeper than 256 levels"}},
};

// Joins the assets folder fixture with a table row as parameter, so each row runs as a test of its
// own with a fresh folder and engine.
class MalformedInput : public DataTest, public ::testing::WithParamInterface<Broken> {};

// Loads a good scene, then tries to replace it with the broken one twice. The first try checks the
// message and that the good scene is untouched; the second checks that the failure left nothing
// behind that changes the outcome.
TEST_P(MalformedInput, NamesTheFileAndPlaceAndLoadsNothing) {
    const Broken& c = GetParam();
    WriteScene("Boot", R"([{"name": "Keep", "components": [{"type": "Probe"}]}])");
    for (const auto& [path, text] : c.files) Write(path, text);
    // Both scenes are in the build list, so the refusal of "Bad" comes from what its files hold.
    SceneManager::SetBuildList({"Boot", "Bad"});
    // Fatal on failure, because the checks below compare against this scene and would mean nothing
    // without it.
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    // Taken after Boot has loaded, so an object left over from the failed load, or one lost from
    // Boot, changes the number.
    const int before = CountObjects();

    std::string error;
    // Single mode replaces the current scene on success. The broken file therefore has to be
    // detected before Boot is unloaded, or the checks below would find it gone.
    EXPECT_FALSE(SceneManager::LoadScene("Bad", LoadSceneMode::Single, &error));
    // Every part has to be present. Rows with two parts usually check the place with one and the
    // reason or the offending value with the other.
    for (const std::string& part : c.expect) EXPECT_THAT(error, HasSubstr(part)) << c.name;
    EXPECT_EQ(CountObjects(), before) << c.name;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    // A second try fails the same way: nothing half-read was kept.
    std::string again;
    EXPECT_FALSE(SceneManager::LoadScene("Bad", LoadSceneMode::Single, &again));
    // The texts have to match in full. A template kept from the first try, or ids still on record
    // from it, could change the second message or let the load succeed.
    EXPECT_EQ(again, error);
}

// The last argument generates the name of each row's test, and GoogleTest requires those names to
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedInput, ::testing::ValuesIn(kBroken), CaseName{});

// Two Probes name each other as peer. References are pointers filled in between objects that
// exist, so a loop of them is allowed, unlike templates that contain each other, which could not
// be expanded to an end.
TEST_F(DataTest, ObjectsReferringToEachOtherAreNotACycle) {
    WriteScene(
        "Pair",
        R"([{"name": "A", "components": [{"type": "Probe", "id": 1, "fields": {"peer": 2, "order": 1}}]},
                           {"name": "B", "components": [{"type": "Probe", "id": 2, "fields": {"peer": 1, "order": 2}}]}])");
    SceneManager::SetBuildList({"Pair"});
    std::string error;
    // The error is streamed into the assertion, so an unexpected refusal shows its reason in the
    // test output.
    ASSERT_TRUE(SceneManager::LoadScene("Pair", LoadSceneMode::Single, &error)) << error;
    auto* a = GameObject::Find("A")->GetComponent<Probe>();
    auto* b = GameObject::Find("B")->GetComponent<Probe>();
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(b->peer.get(), a);
    // A is listed first and its peer B after it, yet A's Awake read B's order as 2. Fields and
    // references are thus filled in across the whole scene before the first Awake; a peer not yet
    // filled in would have given 0, and a missing one would have left -1.
    EXPECT_EQ(a->seenPeerOrder, 2);
}

// Asks Resources for the template directly, with no scene involved, and expects the same kind of
// message, with the path starting at /root.
TEST_F(DataTest, ABrokenTemplateIsRefusedWhereverItIsUsed) {
    WriteTemplate("Props/Bad", R"({"components": [{"type": "Nope"}]})");
    std::string error;
    EXPECT_EQ(Resources::LoadTemplate("Props/Bad", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("Props/Bad.json: /root/components/0/type: unknown component type \"Nope\""));
    // The call before left text in error, so the check that follows also shows that a missing
    // template clears the string. In a scene that names a template, a missing one is an error
    // instead.
    EXPECT_EQ(Resources::LoadTemplate("Props/Missing", &error), nullptr);
    EXPECT_TRUE(error.empty());  // missing is not an error for a caller that asks
    LogCapture log;
    // A null template gives a null result and a logged error, so callers can test the pointer.
    EXPECT_EQ(Instantiate(TemplateRef()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate: the template is null"));
    // Fixed on disk, it loads: a failure is not cached.
    WriteTemplate("Props/Bad", R"({"components": [{"type": "Probe"}]})");
    // Uses the path that failed above, so a remembered failure would show up here as null.
    EXPECT_NE(Resources::LoadTemplate("Props/Bad", &error), nullptr) << error;
}

// The field "probe" wants a Probe, but id 3 is the Pinger. The id exists, so reading the file
// finds nothing wrong, and the mismatch appears when the components are built.
TEST_F(DataTest, AnInstantiateThatFailsWhileBuildingLeavesNothing) {
    // Whether a component fits a Ref<T> is only known once it is built.
    WriteTemplate("Props/Mismatch", R"({"name": "M", "children": [{"name": "Kid"}],
        "components": [{"type": "Probe"}, {"type": "Everything", "fields": {"probe": 3}}, {"type": "Pinger", "id": 3}]})");
    TemplateRef t = Resources::LoadTemplate("Props/Mismatch");
    // The load has to succeed here. If it were refused, the test would not reach the failure
    // during building that it is about.
    ASSERT_NE(t, nullptr);
    // Started after the load, so the message found below comes from Instantiate.
    LogCapture log;
    EXPECT_EQ(Instantiate(t), nullptr);
    // Even this late, the message gives the file and the path. Index 1 is Everything, the second
    // entry in the component list.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Props/Mismatch.json: /root/components/1/fields/probe"));
    // The fixture starts with no objects and this test creates none elsewhere, so 0 means the root
    // and its child are both gone.
    EXPECT_EQ(CountObjects(), 0);
    EXPECT_TRUE(Journal().empty());  // nothing woke, so nothing ran OnDestroy either
}

}  // namespace
}  // namespace vl::test
