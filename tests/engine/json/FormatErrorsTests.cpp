// The same broken inputs through each of the engine's JSON formats: scenes, SDK scenarios, animation
// controllers, the input script and the physics settings all report them through the toolkit, with one
// rule per fault and the place as a JSON pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Loader.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"
#include "tests/support/TempAssets.h"

namespace vl::test {
namespace {

// Picks the loader under test. ErrorOf and FolderError both switch on it without a default, so a
// new format needs a case in each, or its rows get back an empty error.
enum class Format : std::uint8_t { Scene, Scenario, Controller, Script, Physics };

// The error a format gives for `text`. Script lines come second, after a comment line.
std::string ErrorOf(Format format, const std::string& text) {
    // Stays empty when a format accepts the text. The expected messages in the table are all
    // non-empty, so broken input that loads without complaint fails the comparison.
    std::string error;
    switch (format) {
        case Format::Scene:
            // The scene reader reports by throwing, while the other formats fill a string or write
            // to the log. Only DataError is turned into text here; another exception type would
            // leave this function and fail the test.
            try {
                data::ReadScene(text, "scenes/Bad.json");
            } catch (const data::DataError& e) {
                error = e.what();
            }
            break;
        case Format::Scenario: {
            // Only the message matters to the rows, so the parsed scenario is dropped. The default
            // SdkScenario passed in is the base argument the parser asks for.
            SdkScenario out;
            ParseSdkScenario(text, "case.json", SdkScenario{}, out, error);
            break;
        }
        case Format::Controller:
            AnimationAssets::ParseController(text, "Animations/Bad.json", &error);
            break;
        case Format::Script:
            LoadInputScriptText("# warm-up\n" + text, "script.jsonl", error);
            break;
        case Format::Physics: {
            // Physics settings hand back no error text, so the log is the only place to read it.
            // The capture must be alive before LoadSettings runs.
            LogCapture log;
            Physics::LoadSettings(text, "physics.json");
            // Messages are joined without a separator. If one fault were logged twice, or came
            // with a second message, the exact comparison would fail.
            for (const auto& line : log.lines()) error += line.message;
            break;
        }
    }
    return error;
}

// The error a format's file loader gives for a folder where the file should be.
std::string FolderError(Format format, const std::filesystem::path& folder) {
    // As in ErrorOf, an empty result means that no error was reported.
    std::string error;
    switch (format) {
        case Format::Scene:
            // Scenes are loaded by name, so "Bad" has to be in the build list first. The folder
            // argument is not used in this case: the scene is looked up as scenes/Bad.json among
            // the assets, which is why the test creates its folder at exactly that place.
            SceneManager::SetBuildList({"Bad"});
            SceneManager::LoadScene("Bad", LoadSceneMode::Single, &error);
            break;
        case Format::Scenario:
            // This loader and the next two take a path, so they get the folder directly. Their
            // messages begin with that path, without the "LoadScene" prefix that the scene row
            // expects.
            LoadSdkScenario(folder.string(), error);
            break;
        case Format::Controller:
            AnimationAssets::LoadController(folder.string(), &error);
            break;
        case Format::Script:
            LoadInputScript(folder.string(), error);
            break;
        // Gives an empty error, so the table must not hold a Physics row with empty text; such a
        // row could not match a message.
        case Format::Physics:
            break;  // the runner reads the file and hands the text over
    }
    return error;
}

// Builds balanced arrays nested `depth` levels: Deep(3) is "[[[]]]". The brackets match, so depth
// is the only fault in the text. A negative depth would turn into a huge length in the cast.
std::string Deep(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// One row of the table: a fault, the format that reads it and the full message. The name also
// becomes the test's name, so it has to be unique and made of letters and digits.
struct Broken {
    const char* name;
    Format format;
    std::string text;   // empty: a folder stands where the file should be
    // Text that cannot be parsed is placed by line and column, and a truncated text points one
    // past its last character. Text that parses but has wrong content is placed by a JSON pointer,
    // in which "/" is written ~1 and "~" is written ~0: the key "u/1~" appears as "u~11~0".
    std::string error;  // exact; "{dir}" stands for the folder
};
// Leaves out the text on purpose: in the rows that nest too deep it is over 200,000 characters
// long and would flood the output.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name << ": gives \"" << b.error << '"'; }

class BrokenInput : public ::testing::TestWithParam<Broken> {
protected:
    // The loaders work on static engine state, such as the build list set for the scene folder
    // row, so the engine is reset after each row.
    void TearDown() override { Engine::Reset(); }
};

TEST_P(BrokenInput, GivesItsExactMessageWithThePlace) {
    const Broken& c = GetParam();
    // Empty text selects the folder check. For that reason a truly empty input cannot be tested
    // through this table.
    if (!c.text.empty()) {
        EXPECT_EQ(ErrorOf(c.format, c.text), c.error) << c.name;
        return;
    }
    // Owns the temporary folder and has to outlive the FolderError call below, which looks for
    // files in it.
    TempAssets assets("vl-json-formats");
    const std::filesystem::path folder = assets.dir() / "scenes" / "Bad.json";
    // Creates "scenes" as well as a folder named Bad.json inside it, so the path exists but cannot
    // be read as a file.
    std::filesystem::create_directories(folder);
    std::string expected = c.error;
    // Puts the real path in place of the first "{dir}", whose length is the 5. A folder row has to
    // contain the marker: without it, find returns npos and replace throws std::out_of_range.
    expected.replace(expected.find("{dir}"), 5, assets.dir().string());
    EXPECT_EQ(FolderError(c.format, folder), expected) << c.name;
}

// Far past the limit of 256 levels, to show that parsing stops at the limit and not at the end of
// the text. In the scene row, the opening text takes 12 columns and its object is level 1. Bracket
// 255 is then level 256, the last one allowed, and bracket 256 is refused at column 12 + 256 =
// 268. The other formats differ only in the length of their opening text: 8 columns for the
// scenario give 264.
const std::string kDeep = Deep(100000);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Formats, BrokenInput,
    ::testing::Values(
        // Scenes
        Broken{"SceneTruncated", Format::Scene, R"({"objects": [{"name": "A")",
               "scenes/Bad.json:1:26: malformed JSON: syntax error while parsing object - unexpected end of input; "
               "expected '}'"},
        Broken{"SceneWrongType", Format::Scene, R"({"objects": [{"name": 7}]})",
               "scenes/Bad.json: /objects/0/name: expected a name (a string), got the number 7"},
        Broken{"SceneUnknownKey", Format::Scene, R"({"objects": [{"nmae": "A"}]})",
               "scenes/Bad.json: /objects/0/nmae: unknown key \"nmae\" of an object (keys: id, name, tag, layer, "
               "active, static, transform, components, children, template, overrides)"},
        Broken{"SceneOutOfRange", Format::Scene, R"({"objects": [{"layer": 40}]})",
               "scenes/Bad.json: /objects/0/layer: expected a layer (a whole number from 0 to 31), got the number 40"},
        Broken{"SceneDuplicateKey", Format::Scene, R"({"objects": [{"name": "A", "name": "B"}]})",
               "scenes/Bad.json: /objects/0/name: duplicate key \"name\""},
        Broken{"SceneNumberPastDouble", Format::Scene, R"({"objects": [{"transform": {"position": [0, 1e400, 0]}}]})",
               "scenes/Bad.json:1:45: malformed JSON: the number 1e400 is out of range"},
        Broken{"SceneTooDeep", Format::Scene, R"({"objects": )" + kDeep + "}",
               "scenes/Bad.json:1:268: malformed JSON: nested deeper than 256 levels"},
        Broken{"SceneFolder", Format::Scene, "", "LoadScene: scene \"Bad\": {dir}/scenes/Bad.json: is a folder"},
        // SDK scenarios
        Broken{"ScenarioTruncated", Format::Scenario, R"({"ads": {"initLatency": 0.2,)",
               "case.json:1:29: malformed JSON: syntax error while parsing object key - unexpected end of input; "
               "expected string literal"},
        Broken{"ScenarioWrongType", Format::Scenario, R"({"consent": {"formRequired": "yes"}})",
               "case.json: /consent/formRequired: expected true or false, got the string \"yes\""},
        Broken{"ScenarioUnknownKey", Format::Scenario, R"({"consent": {"formRequierd": true}})",
               "case.json: /consent/formRequierd: unknown key \"formRequierd\" of the consent section (keys: "
               "updateLatency, updateError, formRequired, formLatency, choice, formError)"},
        Broken{"ScenarioOutOfRange", Format::Scenario, R"({"update": {"priority": 9}})",
               "case.json: /update/priority: expected a whole number from 0 to 5, got the number 9"},
        Broken{"ScenarioDuplicateKey", Format::Scenario,
               R"({"ads": {"units": {"u/1~": {"format": "banner"}, "u/1~": {"format": "mrec"}}}})",
               "case.json: /ads/units/u~11~0: duplicate key \"u/1~\""},
        Broken{"ScenarioNumberPastDouble", Format::Scenario, R"({"ads": {"initLatency": 1e400}})",
               "case.json:1:25: malformed JSON: the number 1e400 is out of range"},
        Broken{"ScenarioTooDeep", Format::Scenario, R"({"ads": )" + kDeep + "}",
               "case.json:1:264: malformed JSON: nested deeper than 256 levels"},
        Broken{"ScenarioFolder", Format::Scenario, "", "{dir}/scenes/Bad.json: is a folder"},
        // Animation controllers
        Broken{"ControllerTruncated", Format::Controller, R"({"layers": [{"states": [)",
               "Animations/Bad.json:1:25: malformed JSON: syntax error while parsing value - unexpected end of input; "
               "expected '[', '{', or a literal"},
        Broken{"ControllerWrongType", Format::Controller, R"({"layers": [{"weight": "full"}]})",
               "Animations/Bad.json: /layers/0/weight: expected a number within float range, got the string "
               "\"full\""},
        Broken{"ControllerUnknownKey", Format::Controller,
               R"({"layers": [{"states": [{"name": "A", "clipp": "Idle"}]}]})",
               "Animations/Bad.json: /layers/0/states/0/clipp: unknown key \"clipp\" of a state (keys: name, tag, "
               "clip, blend, speed, speedParameter, mirror, mirrorParameter, transitions)"},
        Broken{"ControllerOutOfRange", Format::Controller,
               R"({"clips": {"Hop": {"events": [{"time": 1.5, "function": "OnHop"}]}}})",
               "Animations/Bad.json: /clips/Hop/events/0/time: expected a normalised time (a number from 0 to 1), got "
               "the number 1.5"},
        Broken{"ControllerDuplicateKey", Format::Controller,
               R"({"parameters": [{"name": "Speed", "type": "Float", "type": "Int"}]})",
               "Animations/Bad.json: /parameters/0/type: duplicate key \"type\""},
        Broken{"ControllerNumberPastDouble", Format::Controller, R"({"clips": {"Hop": {"length": 1e400}}})",
               "Animations/Bad.json:1:30: malformed JSON: the number 1e400 is out of range"},
        Broken{"ControllerTooDeep", Format::Controller, R"({"clips": )" + kDeep + "}",
               "Animations/Bad.json:1:266: malformed JSON: nested deeper than 256 levels"},
        Broken{"ControllerFolder", Format::Controller, "", "{dir}/scenes/Bad.json: is a folder"},
        // The input script (the broken line is the second)
        Broken{"ScriptTruncated", Format::Script, R"({"t": 0.5, "type": "tap")",
               "script.jsonl:2:25: malformed JSON: syntax error while parsing object - unexpected end of input; "
               "expected '}'"},
        Broken{"ScriptWrongType", Format::Script, R"({"t": "soon", "type": "quit"})",
               "script.jsonl:2: /t: expected seconds (a number >= 0), got the string \"soon\""},
        Broken{"ScriptUnknownKey", Format::Script, R"({"t": 1, "type": "quit", "when": 2})",
               "script.jsonl:2: /when: unknown key \"when\" of a \"quit\" line (keys: type, t, frame)"},
        Broken{"ScriptOutOfRange", Format::Script, R"({"frame": -2, "type": "quit"})",
               "script.jsonl:2: /frame: expected a frame count (a whole number >= 0), got the number -2"},
        Broken{"ScriptDuplicateKey", Format::Script, R"({"t": 1, "t": 2, "type": "quit"})",
               "script.jsonl:2: /t: duplicate key \"t\""},
        Broken{"ScriptNumberPastDouble", Format::Script, R"({"t": 1e400, "type": "quit"})",
               "script.jsonl:2:7: malformed JSON: the number 1e400 is out of range"},
        Broken{"ScriptTooDeep", Format::Script, R"({"t": 1, "type": "quit", "x": )" + kDeep + "}",
               "script.jsonl:2:286: malformed JSON: nested deeper than 256 levels"},
        Broken{"ScriptFolder", Format::Script, "", "{dir}/scenes/Bad.json: is a folder"},
        // Physics settings (logged)
        Broken{"PhysicsTruncated", Format::Physics, R"({"gravity": [0, -9.8)",
               "Physics settings: physics.json:1:21: malformed JSON: syntax error while parsing array - unexpected end "
               "of input; expected ']'"},
        Broken{"PhysicsWrongType", Format::Physics, R"({"queriesHitTriggers": 1})",
               "Physics settings: physics.json: /queriesHitTriggers: expected true or false, got the number 1"},
        Broken{"PhysicsUnknownKey", Format::Physics, R"({"gravty": [0, -9.8, 0]})",
               "Physics settings: physics.json: /gravty: unknown key \"gravty\" of the physics settings (keys: "
               "gravity, queriesHitTriggers, ignoreLayerCollisions)"},
        Broken{"PhysicsOutOfRange", Format::Physics, R"({"ignoreLayerCollisions": [[3, 32]]})",
               "Physics settings: physics.json: /ignoreLayerCollisions/0/1: expected a layer (a whole number from 0 "
               "to 31), got the number 32"},
        Broken{"PhysicsDuplicateKey", Format::Physics, R"({"gravity": [0, -9.8, 0], "gravity": [0, -1, 0]})",
               "Physics settings: physics.json: /gravity: duplicate key \"gravity\""},
        Broken{"PhysicsNumberPastDouble", Format::Physics, R"({"gravity": [0, -1e400, 0]})",
               "Physics settings: physics.json:1:17: malformed JSON: the number -1e400 is out of range"},
        Broken{"PhysicsTooDeep", Format::Physics, R"({"gravity": )" + kDeep + "}",
               "Physics settings: physics.json:1:268: malformed JSON: nested deeper than 256 levels"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

}  // namespace
}  // namespace vl::test
