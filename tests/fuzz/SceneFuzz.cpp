// The scene reader and builder: any input either fails with a DataError or builds a scene that is then
// destroyed; nothing else may escape, crash or leak. Seeds: corpus/scene (any scene file will do).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Builder.h"
#include "engine/data/Loader.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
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
