// SDK scenarios: any text either fails with an error or reads as a scenario that, written and read
// again, is the same scenario (the writer says everything, so it reads back on an empty base).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sdk/SdkScenario.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    vl::SdkScenario read;
    std::string error;
    if (!vl::ParseSdkScenario(text, "fuzz.json", vl::SdkScenario{}, read, error)) {
        vl::fuzz::Check(error.rfind("fuzz.json", 0) == 0, "a read error names its source first");
        return 0;
    }
    const std::string written = vl::SdkScenarioToJson(read);
    vl::SdkScenario again;
    vl::fuzz::Check(vl::ParseSdkScenario(written, "written.json", vl::SdkScenario{}, again, error),
                    "a written scenario reads back");
    vl::fuzz::Check(again == read, "a scenario read, written and read again is the same scenario");
    return 0;
}
