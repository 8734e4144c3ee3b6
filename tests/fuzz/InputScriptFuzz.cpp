// The input script: any text either fails to load with an error naming its line, or loads and plays
// for a few frames. A refused script leaves nothing queued; a played one queues no more than its lines
// can hold at once (a swipe's moves come as they fall due).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!vl::LoadInputScriptText(text, "fuzz.jsonl", error)) {
        vl::fuzz::Check(error.rfind("fuzz.jsonl", 0) == 0, "a load error names its source first");
        vl::fuzz::Check(vl::InputScriptPendingCount() == 0, "a refused script plays nothing");
    } else {
        const int lines = vl::InputScriptPendingCount();
        for (int frame = 0; frame < 8; ++frame) {
            vl::Engine::Frame(1.f / 60.f);
            // Each line queues at most two changes when it plays, a swipe one more per frame.
            vl::fuzz::Check(vl::InputSimulator::pendingCount() <= 3 * lines + 2, "queued input stays small");
        }
    }
    vl::Application::SetPaused(false);
    vl::Application::ResetQuit();
    vl::Engine::Reset();
    return 0;
}
