#pragma once
// The runner's --input FILE: a JSON-lines script of timed pointer, key and application events, played
// into InputSimulator at the start of each frame (format in engine/README.md, "Input").
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace vl {

// The longest swipe a script may give: ten minutes of 60 fps frames. Longer is refused at load, so one
// line can neither hold the run for hours nor push frame numbers towards overflow.
constexpr int kMaxSwipeFrames = 36'000;

// Reads and checks the whole script, then starts playing it from the next frame; its times count from
// this call. A malformed line fails the whole load with "<path>:<line>:<column>: malformed JSON: ..." or
// "<path>:<line>: <JSON pointer>: <what>" in `error` and leaves the script that was playing (if any)
// untouched. A successful load replaces it.
bool LoadInputScript(const std::string& path, std::string& error);
// The same from text; `sourceName` stands for the path in errors.
bool LoadInputScriptText(std::string_view text, std::string_view sourceName, std::string& error);

// Pointer lines may give "at": "A/B" in place of x and y: the screen point of the first active object
// named B anywhere under one named A (any number of names), found when the line is due. The UI library
// installs the resolver; without one, or when nothing is found, the line is dropped with an error
// naming the script line and the path.
using ScreenPointResolver = std::function<bool(std::string_view path, Vector2& point)>;
void SetScreenPointResolver(ScreenPointResolver resolver);

int InputScriptPendingCount();  // lines not yet played
void ClearInputScript();        // stops it (Engine::Reset does too)

}  // namespace vl
