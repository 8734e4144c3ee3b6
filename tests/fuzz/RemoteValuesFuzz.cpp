// Remote configuration values: any file either fails to load with an error, or loads, is fetched and
// activated, and every key then reads in every type (a value of another type is reported, never thrown).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    static const vl::fuzz::ScratchDir dir;
    const std::string path =
        dir.Write("remote.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (vl::LoadRemoteValues(path, error)) {
        vl::IRemoteConfig& rc = vl::Sdk::RemoteConfig();
        rc.SetDefaults({{"flag", true}, {"count", std::int64_t{3}}, {"ratio", 0.5}, {"text", "x"}}, {});
        bool fetched = false;
        rc.FetchAndActivate([&](const vl::FetchResult&) { fetched = true; });
        for (int frame = 0; frame < 120 && !fetched; ++frame) vl::Engine::Frame(1.f / 60.f);
        vl::fuzz::Check(fetched, "the default scenario's fetch completes");
        for (const std::string& key : rc.Keys()) {
            const vl::ConfigValue v = rc.GetValue(key);
            (void)v.BooleanValue();
            (void)v.LongValue();
            (void)v.DoubleValue();
            (void)v.StringValue();
        }
    } else {
        vl::fuzz::Check(error.rfind(path, 0) == 0, "a load error names the file first");
    }
    vl::Engine::Reset();
    return 0;
}
