/*
 * Checks that input scripts, which hold one JSON object to a line, play back as touches, keys,
 * pauses and quits at the right frame. Most tests load a script from text, step the engine in
 * frames of 1/60 s and then read Input or Application as game code would. Script, input and
 * application state are global, so the fixture resets them around each test. Scripts with a
 * mistake must be refused as a whole, with an error that names the line, while the script already
 * playing goes on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        // Scripts can pause the application and ask it to quit. Both are undone here so that the
        // next test does not begin paused or quitting.
        Application::SetPaused(false);
        Application::ResetQuit();
        Engine::Reset();
    }
    static void Frame() { Engine::Frame(1.f / 60.f); }
    static void Load(const std::string& text) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run after a script that did not load.
        ASSERT_TRUE(LoadInputScriptText(text, "test.jsonl", error)) << error;
    }
};

TEST_F(InputScriptTest, LinesPlayAtTheirTimeOrFrame) {
    // Times and frames can be mixed in one script. At 60 frames a second, 0.5 s falls on frame 30
    // and 1.0 s on frame 60.
    Load(R"({"t": 0, "type": "down", "id": 0, "x": 100, "y": 50}
# a comment, then a blank line

{"t": 0.5, "type": "move", "id": 0, "x": 160, "y": 50}
{"frame": 31, "type": "up", "id": 0}
{"t": 1.0, "type": "key", "key": "escape"})");
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Engine::RunFrames(28, 1.f / 60.f);  // frame 29: 0.483 s
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
    Frame();  // frame 30: 0.5 s
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 50));
    Frame();  // frame 31
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    bool sawBack = false;
    // The loop begins at frame 32 and could run to frame 71, past the expected 60, so a key that
    // comes a little late shows up as a wrong frame count below and not just as a missing key.
    for (int i = 0; i < 40 && !sawBack; ++i) {
        Frame();
        sawBack = Input::GetKeyDown(KeyCode::Escape);
    }
    EXPECT_TRUE(sawBack);
    EXPECT_EQ(Time::frameCount(), 60);
    // A "key" line is a press and a release: the key goes down in one frame and up in the next.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(InputScriptPendingCount(), 0);
}

TEST_F(InputScriptTest, APlayedOutScriptSaysSoOnce) {
    LogCapture log;
    Load(R"({"frame": 2, "type": "key_down", "key": "a"})");
    // The script ends at frame 2, so the frames left over would show a message that was repeated.
    Engine::RunFrames(30, 1.f / 60.f);
    EXPECT_EQ(log.Count("all 1 lines played"), 1) << "written in the frame the last line plays, not after";
}

TEST_F(InputScriptTest, LaterLinesWaitBehindEarlierOnes) {
    Load(R"({"t": 0.1, "type": "key_down", "key": "a"}
{"t": 0, "type": "key_down", "key": "b"})");
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::B)) << "file order is play order";
    // One frame has run, so these five end at frame 6, which is 0.1 s. The line for B was due at 0
    // but stands behind A's, so both keys go down in the same frame.
    Engine::RunFrames(5, 1.f / 60.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}

TEST_F(InputScriptTest, EndOfScriptIsLoggedOnceAndNothingWithoutAScript) {
    LogCapture log;
    Engine::RunFrames(3, 1.f / 60.f);
    EXPECT_EQ(log.Count("lines played"), 0) << "no script loaded";

    Load(R"({"frame": 3, "type": "key", "key": "a"})");
    // Three frames ran before the script was loaded, and its line for frame 3 has still not played
    // after one more, so script frames are counted from the load.
    Frame();
    EXPECT_EQ(log.Count("lines played"), 0) << "a line is still to come";
    Engine::RunFrames(5, 1.f / 60.f);
    EXPECT_EQ(log.Count("Input script test.jsonl: all 1 lines played"), 1);
}

TEST_F(InputScriptTest, TapSwipePauseAndQuit) {
    // The tap presses in frame 1 and releases in frame 2. The swipe presses at x = 0 in frame 3
    // and then moves 40/4 = 10 in each of frames 4 to 7, releasing with the last move.
    Load(R"({"frame": 1, "type": "tap", "id": 1, "x": 10, "y": 20}
{"frame": 3, "type": "swipe", "id": 0, "from": [0, 0], "to": [40, 0], "frames": 4}
{"frame": 3, "type": "pause", "value": true}
{"frame": 8, "type": "quit"})");
    Frame();
    // GetTouch takes an index among the current touches, not a pointer id: this touch has id 1 and
    // is found at 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();  // 3: swipe down, pause
    // The pause starts in the same frame as the swipe. The moves that follow and the quit in frame
    // 8 show that the script goes on playing while the application is paused.
    EXPECT_TRUE(Application::isPaused());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 0));
    Engine::RunFrames(3, 1.f / 60.f);  // 7: last move and release
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Application::quitRequested());
    Frame();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(InputScriptTest, LongSwipeQueuesEachMoveOnlyAsItFallsDue) {
    // 36000 is the most frames a swipe may have. At one unit a frame, its x equals the number of
    // frames since the press. The short second swipe is over by frame 4, so only the long one is
    // left in the later checks.
    Load(R"({"frame": 1, "type": "swipe", "id": 0, "from": [0, 0], "to": [36000, 0], "frames": 36000}
{"frame": 1, "type": "swipe", "id": 1, "from": [0, 10], "to": [0, 40], "frames": 3})");
    Frame();
    EXPECT_LE(InputSimulator::pendingCount(), 2) << "the next move of each swipe, nothing more";
    Engine::RunFrames(100, 1.f / 60.f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 0));
    EXPECT_EQ(InputSimulator::pendingCount(), 1);
    // Together with the 101 frames already run this reaches frame 36000, where x is 35999 and one
    // move is still to come.
    Engine::RunFrames(36000 - 101, 1.f / 60.f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Frame();  // frame 36001: the last move and the release
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(36000, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(InputSimulator::pendingCount(), 0);
}

struct BadLine {
    const char* name;
    const char* text;
    // Only a part of the error has to match, so a case can leave out the file name and line, which
    // the test checks for each one.
    const char* message;
};
// GoogleTest finds this function through the type of its argument, so it has to stay in the same
// namespace as BadLine. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name << ": " << c.text << " (error holds \"" << c.message << "\")";
}
class MalformedScript : public InputScriptTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(MalformedScript, FailsWithTheLineNumberAndKeepsThePlayingScript) {
    Load(R"({"frame": 2, "type": "key_down", "key": "z"})");
    // A good line and a blank one come first, so the bad line is the third. Finding ":3:" in the
    // error shows that blank lines are counted too.
    std::string text = std::string("{\"t\": 0, \"type\": \"key\", \"key\": \"a\"}\n\n") + GetParam().text;
    std::string error;
    EXPECT_FALSE(LoadInputScriptText(text, "bad.jsonl", error));
    EXPECT_NE(error.find("bad.jsonl:3:"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // The one line pending is the earlier script's "z". The good first line of the refused text
    // was not queued, so a script takes over only once all of it has been read.
    EXPECT_EQ(InputScriptPendingCount(), 1);
    Engine::RunFrames(2, 1.f / 60.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Z));
}
// Several cases sit just past a limit: id -4 where -3 is the lowest, 0 frames where 1 is the
// fewest, and -4e38 where a float ends near 3.4e38. In "not json" the text breaks off after 17
// characters, so the error points at column 18.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScript,
    ::testing::Values(
        BadLine{"not json", "{\"t\": 0, \"type\": ", "bad.jsonl:3:18: malformed JSON: "},
        BadLine{"not an object", "[1, 2]", "bad.jsonl:3: expected a script line (an object), got an array"},
        BadLine{"no time", "{\"type\": \"quit\"}", "exactly one of \"t\""},
        BadLine{"two times", "{\"t\": 1, \"frame\": 2, \"type\": \"quit\"}", "exactly one of \"t\""},
        BadLine{"negative time", "{\"t\": -1, \"type\": \"quit\"}",
                "bad.jsonl:3: /t: expected seconds (a number >= 0), got the number -1"},
        BadLine{
            "unknown type", "{\"t\": 1, \"type\": \"wiggle\"}",
            "/type: expected a line type (one of down, move, up, cancel, tap, swipe, key_down, key_up, key, "
            "pause, focus, quit), got the string \"wiggle\""},
        BadLine{"no position", "{\"t\": 1, \"type\": \"down\", \"id\": 0}", "needs \"x\" and \"y\""},
        BadLine{"half a position", "{\"t\": 1, \"type\": \"up\", \"x\": 3}", "both \"x\" and \"y\""},
        BadLine{"bad id", "{\"t\": 1, \"type\": \"tap\", \"id\": -4, \"x\": 0, \"y\": 0}",
                "/id: expected a pointer id (a whole number >= -3), got the number -4"},
        BadLine{"fractional id", "{\"t\": 1, \"type\": \"tap\", \"id\": 0.5, \"x\": 0, \"y\": 0}",
                "/id: expected a pointer id (a whole number >= -3), got the number 0.5"},
        BadLine{"unknown key", "{\"t\": 1, \"type\": \"key\", \"key\": \"hyper\"}",
                "/key: unknown key name \"hyper\""},
        BadLine{"pause without value", "{\"t\": 1, \"type\": \"pause\"}", "needs \"value\""},
        BadLine{"stray field", "{\"t\": 1, \"type\": \"key\", \"key\": \"a\", \"x\": 1}",
                "/x: unknown key \"x\" of a \"key\" line (keys: type, t, frame, key)"},
        BadLine{"swipe too short",
                "{\"t\": 1, \"type\": \"swipe\", \"from\": [0,0], \"to\": [1,1], \"frames\": 0}",
                "/frames: expected a frame count (a whole number from 1 to 36000), got the number 0"},
        BadLine{
            "swipe too long",
            "{\"t\": 1, \"type\": \"swipe\", \"from\": [0,0], \"to\": [1,1], \"frames\": 2000000000}",
            "/frames: expected a frame count (a whole number from 1 to 36000), got the number 2000000000"},
        BadLine{"position past float", "{\"t\": 1, \"type\": \"down\", \"x\": 1e300, \"y\": 0}",
                "/x: expected a number within float range, got the number 1e+300"},
        BadLine{"swipe end past float", "{\"t\": 1, \"type\": \"swipe\", \"from\": [0,0], \"to\": [0,-4e38]}",
                "/to/1: expected a number within float range, got the number -4e+38"}),
    vl::test::CaseName{});

TEST_F(InputScriptTest, FileThatCannotBeReadIsAnError) {
    std::string error;
    EXPECT_FALSE(LoadInputScript("/nonexistent/dir/script.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/dir/script.jsonl: cannot be read (No such file or directory)"),
              std::string::npos)
        << error;

    auto path = std::filesystem::temp_directory_path() / "vl_input_script_test.jsonl";
    {
        // The inner block closes the stream, so the text has been written out before
        // LoadInputScript opens the file.
        std::ofstream out(path);
        // The line ends in a carriage return and a newline, as in files saved on Windows, and the
        // extra character must not spoil the JSON before it.
        out << "{\"frame\": 1, \"type\": \"key_down\", \"key\": \"space\"}\r\n";
    }
    ASSERT_TRUE(LoadInputScript(path.string(), error)) << error;
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    std::filesystem::remove(path);
}

}  // namespace
