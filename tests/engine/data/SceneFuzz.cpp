// libFuzzer target over the scene reader and builder: any input either fails with a DataError or
// builds a scene that is then destroyed; nothing else may escape, crash or leak. Built only with
// -DVAULTLINE_FUZZ=ON and clang. Seeds: any scene file, e.g. assets/scenes/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Builder.h"
#include "engine/data/Loader.h"
#include "tests/engine/data/DataTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Logger::SetStderrLevel(vl::LogLevel::None);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto file = vl::data::ReadScene(text, "fuzz.json");
        vl::Engine::WakeBatch batch;
        vl::data::Builder builder;
        try {
            builder.BuildFile(*file, nullptr);
        } catch (const vl::data::DataError&) {
        }
        builder.Undo();
    } catch (const vl::data::DataError&) {
    }
    vl::Engine::Reset();
    return 0;
}
