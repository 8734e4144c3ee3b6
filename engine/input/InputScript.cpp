/*
 * Plays a text script of input lines into Input's queue. LoadInputScriptText parses each line as
 * its own JSON object through ReadLine and notes the time and frame of the load, from which all
 * lines are timed. Each frame PlayDue first continues the swipes under way, then takes the lines
 * that are due in file order, resolves "at" paths and lets Emit queue the changes. It must run
 * before Input's own frame hook, so that changes queued for the current frame are still applied in
 * it. Player holds the lines, the play position and the running swipes.
 */
#include "engine/input/InputScript.h"

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"

namespace vl {
namespace {

using input_detail::Kind;

enum class LineType : std::uint8_t {
    Down,
    Move,
    Up,
    Cancel,
    Tap,
    Swipe,
    KeyDown,
    KeyUp,
    Key,
    Pause,
    Focus,
    Quit
};

// Which fields are filled depends on the type; the others keep their defaults. `byFrame` decides
// whether `frame` or `t` says when the line is due.
struct ScriptLine {
    LineType type;
    bool byFrame = false;
    double t = 0;   // seconds of unscaled time after the load
    int frame = 0;  // frames after the load
    int id = 0;
    bool hasPosition = false;
    Vector2 position, to;
    int frames = 10;  // swipe length
    KeyCode key = KeyCode::None;
    bool value = false;
    std::string at;  // "A/B": the position is found when the line is due
    int lineNumber = 0;
};

// A swipe under way. Its moves are queued one frame ahead as they fall due, so a long swipe holds no
// more than one pending move, and each keeps its place among the other changes of its frame.
struct Swipe {
    int id = 0;
    Vector2 from, to;
    int frames = 0;
    int startFrame = 0;  // the frame of its down
    int next = 1;        // the move queued next, 1..frames
};

struct Player {
    std::vector<ScriptLine> lines;
    std::vector<Swipe> swipes;  // in the order they began
    // Index of the first line not yet played; equal to lines.size() when the script is finished.
    std::size_t next = 0;
    float startTime = 0;
    int startFrame = 0;
    std::string source;
    ScreenPointResolver resolver;
};

Player& P() {
    static Player p;
    return p;
}

// In the order of the names ReadLine offers.
constexpr LineType kTypes[] = {LineType::Down, LineType::Move,  LineType::Up,      LineType::Cancel,
                               LineType::Tap,  LineType::Swipe, LineType::KeyDown, LineType::KeyUp,
                               LineType::Key,  LineType::Pause, LineType::Focus,   LineType::Quit};

Vector2 Point(const json::Value& v) {
    float xy[2];
    v.Floats(xy, "[x, y]");
    return {xy[0], xy[1]};
}

// Works in two passes over the type: the first refuses keys the type doesn't take, the second
// reads the values. A failed check leaves through json::Error, which the loader turns into its
// error text, so no half-read line is returned.
ScriptLine ReadLine(const json::Value& j) {
    j.ExpectObject("a script line");
    ScriptLine l;
    const auto typeValue = j.Optional("type");
    if (!typeValue) j.Fail("missing \"type\"");
    l.type = kTypes[typeValue->OneOf({"down", "move", "up", "cancel", "tap", "swipe", "key_down", "key_up",
                                      "key", "pause", "focus", "quit"},
                                     "a line type")];
    const std::string& type = typeValue->String();
    const std::string what = "a \"" + type + "\" line";
    switch (l.type) {
        case LineType::Down:
        case LineType::Move:
        case LineType::Tap:
            j.Keys({"type", "t", "frame", "id", "x", "y", "at"}, what);
            break;
        case LineType::Up:
            j.Keys({"type", "t", "frame", "id", "x", "y"}, what);
            break;
        case LineType::Cancel:
            j.Keys({"type", "t", "frame", "id"}, what);
            break;
        case LineType::Swipe:
            j.Keys({"type", "t", "frame", "id", "from", "to", "frames"}, what);
            break;
        case LineType::KeyDown:
        case LineType::KeyUp:
        case LineType::Key:
            j.Keys({"type", "t", "frame", "key"}, what);
            break;
        case LineType::Pause:
        case LineType::Focus:
            j.Keys({"type", "t", "frame", "value"}, what);
            break;
        case LineType::Quit:
            j.Keys({"type", "t", "frame"}, what);
            break;
    }

    const auto t = j.Optional("t"), frame = j.Optional("frame");
    // Equal means both or neither were given, and either way the due time would be unclear.
    if (t.has_value() == frame.has_value()) j.Fail("give exactly one of \"t\" (seconds) and \"frame\"");
    if (t) {
        l.t = t->Number(0.0, std::numeric_limits<double>::infinity(), "seconds");
    } else {
        l.byFrame = true;
        l.frame = frame->Int(0, std::numeric_limits<int>::max(), "a frame count");
    }

    constexpr int kIntMax = std::numeric_limits<int>::max();
    switch (l.type) {
        case LineType::Down:
        case LineType::Move:
        case LineType::Tap:
        case LineType::Up:
        case LineType::Cancel: {
            // Starts at -3, the middle mouse button, so a script can't name a pointer that Input
            // would refuse. Without "id" the line means finger 0.
            if (auto id = j.Optional("id")) l.id = id->Int(MousePointer::kMiddle, kIntMax, "a pointer id");
            if (l.type == LineType::Cancel) break;
            const auto x = j.Optional("x"), y = j.Optional("y");
            if (x.has_value() != y.has_value()) j.Fail("give both \"x\" and \"y\"");
            if (const auto at = j.Optional("at")) {
                if (x) j.Fail("give either \"at\" or \"x\" and \"y\", not both");
                l.at = at->String("an object path \"A/B\"");
                if (l.at.empty()) at->Fail("expected an object path \"A/B\", got an empty string");
                break;
            }
            // A release may leave out its position: hasPosition then stays false and Emit lifts
            // the pointer where it is.
            if (!x && l.type != LineType::Up) j.Fail("\"" + type + "\" needs \"x\" and \"y\" (or \"at\")");
            if (x) {
                l.hasPosition = true;
                l.position = {x->Float(), y->Float()};
            }
            break;
        }
        case LineType::Swipe: {
            if (auto id = j.Optional("id")) l.id = id->Int(MousePointer::kMiddle, kIntMax, "a pointer id");
            const auto from = j.Optional("from"), to = j.Optional("to");
            if (!from || !to) j.Fail("\"swipe\" needs \"from\" and \"to\"");
            l.position = Point(*from);
            l.to = Point(*to);
            l.hasPosition = true;
            // Without "frames" the swipe keeps the default of 10. The minimum of 1 also keeps
            // QueueSwipeMove from dividing by zero.
            if (auto frames = j.Optional("frames"))
                l.frames = frames->Int(1, kMaxSwipeFrames, "a frame count");
            break;
        }
        case LineType::KeyDown:
        case LineType::KeyUp:
        case LineType::Key: {
            const auto key = j.Optional("key");
            if (!key) j.Fail("\"" + type + "\" needs \"key\"");
            const std::string& name = key->String("a key name");
            if (!KeyCodeFromName(name, l.key) || l.key == KeyCode::None)
                key->Fail("unknown key name " + json::Quote(name));
            break;
        }
        case LineType::Pause:
        case LineType::Focus: {
            const auto value = j.Optional("value");
            if (!value) j.Fail("\"" + type + "\" needs \"value\" (true or false)");
            l.value = value->Bool();
            break;
        }
        case LineType::Quit:
            break;
    }
    return l;
}

// Tests "at or after", so a line whose exact frame was missed still plays. Loaded in frame 100, a
// line with frame 5 is due from frame 105 on.
bool Due(const ScriptLine& l, const Player& p) {
    if (l.byFrame) return Time::frameCount() - p.startFrame >= l.frame;
    // A small tolerance: frame times summed in floats land a hair short of round times.
    return static_cast<double>(Time::unscaledTime() - p.startTime) >= l.t - 1e-4;
}

// Queues the swipe's moves due by the frame after `frame` (and its release with the last one); false
// once it is done.
bool QueueSwipeMove(Swipe& s, int frame) {
    // With startFrame 20 and 10 frames, the call in frame 20 queues the move for 21, and the call
    // in frame 29 queues the move for 30 together with the release. The loop also catches up on
    // any moves that are behind.
    for (; s.next <= s.frames && s.startFrame + s.next <= frame + 1; ++s.next) {
        // Runs from 1/frames up to exactly 1, so move 3 of 10 lies at 0.3 of the way and the last
        // one lands on `to`.
        const float t = static_cast<float>(s.next) / static_cast<float>(s.frames);
        input_detail::Queue(Kind::Move, s.startFrame + s.next, s.id, Vector2::LerpUnclamped(s.from, s.to, t));
    }
    if (s.next <= s.frames) return true;
    // Queued after the last move and for the same frame; Input applies them in that order, so the
    // finger reaches the end before it lifts.
    input_detail::Queue(Kind::Up, s.startFrame + s.frames, s.id, s.to);
    return false;
}

// `f` is the current frame, whose changes Input has yet to apply. Second halves, such as the
// release of a tap, go to f + 1 so that the press is seen as held for one frame.
void Emit(const ScriptLine& l, int f) {
    switch (l.type) {
        case LineType::Down:
            input_detail::Queue(Kind::Down, f, l.id, l.position);
            break;
        case LineType::Move:
            input_detail::Queue(Kind::Move, f, l.id, l.position);
            break;
        case LineType::Up:
            input_detail::Queue(l.hasPosition ? Kind::Up : Kind::UpInPlace, f, l.id, l.position);
            break;
        case LineType::Cancel:
            input_detail::Queue(Kind::Cancel, f, l.id);
            break;
        case LineType::Tap:
            input_detail::Queue(Kind::Down, f, l.id, l.position);
            input_detail::Queue(Kind::Up, f + 1, l.id, l.position);
            break;
        case LineType::Swipe: {
            input_detail::Queue(Kind::Down, f, l.id, l.position);
            Swipe s{l.id, l.position, l.to, l.frames, f, 1};
            // A swipe of one frame is already complete here: its move and release are both queued
            // for f + 1, so there is nothing left to track.
            if (QueueSwipeMove(s, f)) P().swipes.push_back(s);
            break;
        }
        case LineType::KeyDown:
            input_detail::Queue(Kind::KeyDown, f, 0, {}, l.key);
            break;
        case LineType::KeyUp:
            input_detail::Queue(Kind::KeyUp, f, 0, {}, l.key);
            break;
        case LineType::Key:
            input_detail::Queue(Kind::KeyDown, f, 0, {}, l.key);
            input_detail::Queue(Kind::KeyUp, f + 1, 0, {}, l.key);
            break;
        case LineType::Pause:
            input_detail::Queue(Kind::Pause, f, 0, {}, KeyCode::None, l.value);
            break;
        case LineType::Focus:
            input_detail::Queue(Kind::Focus, f, 0, {}, KeyCode::None, l.value);
            break;
        case LineType::Quit:
            input_detail::Queue(Kind::Quit, f);
            break;
    }
}

// Finds the position of an "at" line now; false (with the error logged) drops the line.
bool Resolve(ScriptLine& l, const Player& p) {
    // Lines without a path already have their position, or need none.
    if (l.at.empty()) return true;
    Vector2 point;
    // An unset resolver counts as a failed lookup, so without one every "at" line is dropped.
    if (p.resolver && p.resolver(l.at, point)) {
        l.position = point;
        l.hasPosition = true;
        return true;
    }
    LogError("Input script " + p.source + ":" + std::to_string(l.lineNumber) + ": at \"" + l.at +
             "\": no active object at that path; the line is dropped");
    return false;
}

// Runs just before Input applies the frame's changes, so a due line takes effect in this frame.
void PlayDue() {
    Player& p = P();
    const int frame = Time::frameCount();
    // Swipes under way first: their moves were queued before anything a later line adds.
    std::erase_if(p.swipes, [frame](Swipe& s) { return !QueueSwipeMove(s, frame); });
    // Played out (or nothing loaded): the "all lines played" line went out in the frame the last line played.
    if (p.next >= p.lines.size()) return;
    // Stops at the first line not yet due, so lines never overtake each other: a line at 1 second
    // placed after one at 2 seconds plays at 2.
    while (p.next < p.lines.size() && Due(p.lines[p.next], p)) {
        // Advances before resolving, so a line whose object isn't found is dropped for good
        // instead of being tried again each frame.
        ScriptLine& line = p.lines[p.next++];
        if (Resolve(line, p)) Emit(line, frame);
    }
    // Dropped lines are included in the total.
    if (p.next == p.lines.size()) {
        Log("Input script " + p.source + ": all " + std::to_string(p.lines.size()) + " lines played");
    }
}

struct Registration {
    Registration() {
        Engine::AddHook(Phase::FrameBegin, HookOrder::kInput - 10, PlayDue, "InputScript");
        Engine::AddResetHook(ClearInputScript);
    }
};
const Registration registration;

}  // namespace

// Parses everything into a local list first and touches the player only on success, so a script
// with a bad line leaves the previous one playing as it was. `error` is written only on failure.
bool LoadInputScriptText(std::string_view text, std::string_view sourceName, std::string& error) {
    std::vector<ScriptLine> lines;
    std::size_t pos = 0;
    int number = 0;
    // Handles a last line with no newline after it: `end` then equals the text size, and the
    // checks for that below end the loop. Empty text passes through once as a blank line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts blank and comment lines too, so the numbers in messages match the file.
        ++number;
        // Accepts files with CR LF line ends.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        try {
            const json::Document doc = json::ParseLine(raw, std::string(sourceName), number);
            const json::Value line = doc.root();
            lines.push_back(ReadLine(line));
            lines.back().lineNumber = number;
        } catch (const json::Error& e) {
            error = e.what();
            return false;
        }
        if (end == text.size()) break;
    }
    Player& p = P();
    p.lines = std::move(lines);
    p.next = 0;
    // The zero point for "t" and "frame": both count from the load, not from the start of the
    // engine.
    p.startTime = Time::unscaledTime();
    p.startFrame = Time::frameCount();
    p.source = std::string(sourceName);
    return true;
}

// The path doubles as the source name, so parse errors and dropped lines are reported against the
// file.
bool LoadInputScript(const std::string& path, std::string& error) {
    std::string text;
    try {
        text = json::ReadFile(path);
    } catch (const json::Error& e) {
        error = e.what();
        return false;
    }
    return LoadInputScriptText(text, path, error);
}

void SetScreenPointResolver(ScreenPointResolver resolver) { P().resolver = std::move(resolver); }

// Counts unplayed lines only. At 0 a swipe may still be running and queued changes may still wait
// in Input.
int InputScriptPendingCount() {
    const Player& p = P();
    return static_cast<int>(p.lines.size() - p.next);
}

// Stops running swipes as well, so one cut short gets no release from here; changes already queued
// stay in Input. The resolver is kept, so it needs no new registration after an engine reset.
void ClearInputScript() {
    Player& p = P();
    p.lines.clear();
    p.swipes.clear();
    p.next = 0;
}

}  // namespace vl
