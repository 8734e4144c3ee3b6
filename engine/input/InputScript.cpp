#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace vl {
namespace {

using input_detail::Kind;
using json = nlohmann::json;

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
};

struct Player {
    std::vector<ScriptLine> lines;
    std::size_t next = 0;
    float startTime = 0;
    int startFrame = 0;
    std::string source;
};

Player& P() {
    static Player p;
    return p;
}

struct TypeName {
    const char* name;
    LineType type;
};
constexpr TypeName kTypes[] = {
    {"down", LineType::Down},        {"move", LineType::Move},    {"up", LineType::Up},
    {"cancel", LineType::Cancel},    {"tap", LineType::Tap},      {"swipe", LineType::Swipe},
    {"key_down", LineType::KeyDown}, {"key_up", LineType::KeyUp}, {"key", LineType::Key},
    {"pause", LineType::Pause},      {"focus", LineType::Focus},  {"quit", LineType::Quit},
};

class LineError {
public:
    explicit LineError(std::string m) : message(std::move(m)) {}
    std::string message;
};

double Number(const json& j, const char* key) {
    const json& v = j.at(key);
    if (!v.is_number()) throw LineError(std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) throw LineError(std::string("\"") + key + "\" must be finite");
    return d;
}

int Integer(const json& j, const char* key) {
    const json& v = j.at(key);
    if (!v.is_number_integer()) throw LineError(std::string("\"") + key + "\" must be a whole number");
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw LineError(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(i);
}

Vector2 Point(const json& j, const char* key) {
    const json& v = j.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw LineError(std::string("\"") + key + "\" must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

ScriptLine ParseLine(const json& j) {
    if (!j.is_object()) throw LineError("expected a JSON object");
    ScriptLine l;
    if (!j.contains("type") || !j["type"].is_string()) throw LineError("missing \"type\" (a string)");
    const std::string type = j["type"].get<std::string>();
    bool known = false;
    for (const TypeName& t : kTypes) {
        if (type == t.name) {
            l.type = t.type;
            known = true;
        }
    }
    if (!known) throw LineError("unknown type \"" + type + "\"");

    const bool hasT = j.contains("t"), hasFrame = j.contains("frame");
    if (hasT == hasFrame) throw LineError("give exactly one of \"t\" (seconds) and \"frame\"");
    if (hasT) {
        l.t = Number(j, "t");
        if (l.t < 0) throw LineError("\"t\" must not be negative");
    } else {
        l.byFrame = true;
        l.frame = Integer(j, "frame");
        if (l.frame < 0) throw LineError("\"frame\" must not be negative");
    }

    std::vector<std::string> allowed{"type", "t", "frame"};
    auto allow = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys) allowed.emplace_back(k);
    };
    switch (l.type) {
        case LineType::Down:
        case LineType::Move:
        case LineType::Tap:
        case LineType::Up:
        case LineType::Cancel: {
            allow({"id"});
            if (l.type != LineType::Cancel) allow({"x", "y"});
            if (j.contains("id")) l.id = Integer(j, "id");
            if (l.id < MousePointer::kMiddle)
                throw LineError("\"id\" must be a finger (0 and up) or a mouse button (-1, -2, -3)");
            bool hx = j.contains("x"), hy = j.contains("y");
            if (l.type != LineType::Cancel && hx != hy) throw LineError("give both \"x\" and \"y\"");
            bool needsPosition = l.type != LineType::Up && l.type != LineType::Cancel;
            if (needsPosition && !hx) throw LineError("\"" + type + "\" needs \"x\" and \"y\"");
            if (hx && hy && l.type != LineType::Cancel) {
                l.hasPosition = true;
                l.position = {static_cast<float>(Number(j, "x")), static_cast<float>(Number(j, "y"))};
            }
            break;
        }
        case LineType::Swipe:
            allow({"id", "from", "to", "frames"});
            if (j.contains("id")) l.id = Integer(j, "id");
            if (l.id < MousePointer::kMiddle)
                throw LineError("\"id\" must be a finger (0 and up) or a mouse button (-1, -2, -3)");
            if (!j.contains("from") || !j.contains("to"))
                throw LineError("\"swipe\" needs \"from\" and \"to\"");
            l.position = Point(j, "from");
            l.to = Point(j, "to");
            l.hasPosition = true;
            if (j.contains("frames")) l.frames = Integer(j, "frames");
            if (l.frames < 1) throw LineError("\"frames\" must be at least 1");
            break;
        case LineType::KeyDown:
        case LineType::KeyUp:
        case LineType::Key: {
            allow({"key"});
            if (!j.contains("key") || !j["key"].is_string())
                throw LineError("\"" + type + "\" needs \"key\" (a string)");
            std::string name = j["key"].get<std::string>();
            if (!KeyCodeFromName(name, l.key) || l.key == KeyCode::None)
                throw LineError("unknown key \"" + name + "\"");
            break;
        }
        case LineType::Pause:
        case LineType::Focus:
            allow({"value"});
            if (!j.contains("value") || !j["value"].is_boolean())
                throw LineError("\"" + type + "\" needs \"value\" (true or false)");
            l.value = j["value"].get<bool>();
            break;
        case LineType::Quit:
            break;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const std::string& a : allowed) ok = ok || a == it.key();
        if (!ok) throw LineError("unknown field \"" + it.key() + "\" for \"" + type + "\"");
    }
    return l;
}

bool Due(const ScriptLine& l, const Player& p) {
    if (l.byFrame) return Time::frameCount() - p.startFrame >= l.frame;
    // A small tolerance: frame times summed in floats land a hair short of round times.
    return static_cast<double>(Time::unscaledTime() - p.startTime) >= l.t - 1e-4;
}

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
        case LineType::Swipe:
            input_detail::Queue(Kind::Down, f, l.id, l.position);
            for (int k = 1; k <= l.frames; ++k) {
                float s = static_cast<float>(k) / static_cast<float>(l.frames);
                input_detail::Queue(Kind::Move, f + k, l.id, Vector2::LerpUnclamped(l.position, l.to, s));
            }
            input_detail::Queue(Kind::Up, f + l.frames, l.id, l.to);
            break;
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

// Runs just before Input applies the frame's changes, so a due line takes effect in this frame.
void PlayDue() {
    Player& p = P();
    if (p.next >= p.lines.size()) return;
    const int frame = Time::frameCount();
    while (p.next < p.lines.size() && Due(p.lines[p.next], p)) Emit(p.lines[p.next++], frame);
    if (p.next == p.lines.size())
        Log("Input script " + p.source + ": all " + std::to_string(p.lines.size()) + " lines played");
}

struct Registration {
    Registration() {
        Engine::AddHook(Phase::FrameBegin, HookOrder::kInput - 10, PlayDue, "InputScript");
        Engine::AddResetHook(ClearInputScript);
    }
};
const Registration registration;

}  // namespace

bool LoadInputScriptText(std::string_view text, std::string_view sourceName, std::string& error) {
    std::vector<ScriptLine> lines;
    std::size_t pos = 0;
    int number = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        std::string where = std::string(sourceName) + ":" + std::to_string(number) + ": ";
        try {
            json j = json::parse(raw);
            lines.push_back(ParseLine(j));
        } catch (const json::parse_error& e) {
            error = where + "malformed JSON (" + e.what() + ")";
            return false;
        } catch (const LineError& e) {
            error = where + e.message;
            return false;
        } catch (const std::exception& e) {
            error = where + e.what();
            return false;
        }
        if (end == text.size()) break;
    }
    Player& p = P();
    p.lines = std::move(lines);
    p.next = 0;
    p.startTime = Time::unscaledTime();
    p.startFrame = Time::frameCount();
    p.source = std::string(sourceName);
    return true;
}

bool LoadInputScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the input script";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the input script";
        return false;
    }
    return LoadInputScriptText(ss.str(), path, error);
}

int InputScriptPendingCount() {
    const Player& p = P();
    return static_cast<int>(p.lines.size() - p.next);
}

void ClearInputScript() {
    Player& p = P();
    p.lines.clear();
    p.next = 0;
}

}  // namespace vl
