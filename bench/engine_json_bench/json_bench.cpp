// A scene-sized document (5,000 objects with nested components) parsed by the JSON library alone, which
// is the baseline, and by the toolkit; and the top-level "$type" peeked against parsing it all.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"

namespace bench {

// Writes the objects as text, using the index as id, name suffix, x position and target. "$type"
// is the first key of the document, ahead of the long object list.
std::string MakeDocument(int objects) {
    std::string s = R"({"$type": "Scene", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",\n";
        const std::string n = std::to_string(i);
        s += R"({"id": )" + n + R"(, "name": "Prop )" + n + R"(", "transform": {"position": [)" + n +
             R"(, 0.5, -3.25], "rotation": [0, 45, 0]}, "components": [)"
             R"({"type": "Mover", "fields": {"speed": 2.5, "path": [[0, 0, 0], [1, 0, 2]], "target": )" +
             n + R"(}}, {"type": "Spinner", "fields": {"axis": [0, 1, 0], "rate": 90, "spin": "Fast"}}]})";
    }
    return s + "]}";
}

const std::string& Document() {
    // Built on the first call and shared by the benchmarks here, so they all work on identical
    // bytes.
    static const std::string text = MakeDocument(5000);
    return text;
}

void BM_LibraryParseBaseline(benchmark::State& state) {
    for (auto _ : state) {
        // ordered_json keeps an object's keys in file order, where plain nlohmann::json sorts
        // them.
        auto j = nlohmann::ordered_json::parse(Document());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_LibraryParseBaseline)->Unit(benchmark::kMillisecond);

void BM_ToolkitParse(benchmark::State& state) {
    for (auto _ : state) {
        // Parses the same text as the baseline, so the two throughput figures can be compared
        // directly.
        vl::json::Document doc = vl::json::Parse(Document(), "bench.json");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_ToolkitParse)->Unit(benchmark::kMillisecond);

void BM_PeekType(benchmark::State& state) {
    // Handed the whole document, although only the top-level type is wanted. The time is shown in
    // microseconds, not milliseconds as for the full parses, so mind the unit when comparing.
    for (auto _ : state) benchmark::DoNotOptimize(vl::json::PeekType(Document()));
}
BENCHMARK(BM_PeekType)->Unit(benchmark::kMicrosecond);

}  // namespace bench
