// Scene loading against parsing the same file with the JSON library alone: 5,000 objects with three
// components each (numbers, vectors, a colour, an enum, a string, a list and a reference).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"

namespace bench {

enum class Spin : std::uint8_t { None, Slow, Fast };
// The strings are the spellings accepted in scene files; MakeScene writes "Fast".
VL_ENUM(Spin, {"None", Spin::None}, {"Slow", Spin::Slow}, {"Fast", Spin::Fast});

// The three component types divide the field kinds among them: a number, a list of vectors and an
// object reference here, a vector, a number and an enum in BenchSpinner, a string, an integer and
// a colour in BenchLabel.
class BenchMover final : public vl::Component {
public:
    float speed = 0.f;
    std::vector<vl::Vector3> path;
    vl::Ref<vl::GameObject> target;
};
class BenchSpinner final : public vl::Component {
public:
    vl::Vector3 axis;
    float rate = 0.f;
    Spin spin = Spin::None;
};
class BenchLabel final : public vl::Component {
public:
    std::string label;
    int count = 0;
    vl::Color tint;
};

// The type and field names registered here and below have to match the keys MakeScene writes, so a
// rename must be made in both places.
VL_COMPONENT(BenchMover, fields.Add("speed", &BenchMover::speed)
                             .Add("path", &BenchMover::path)
                             .Add("target", &BenchMover::target));
VL_COMPONENT(BenchSpinner, fields.Add("axis", &BenchSpinner::axis)
                               .Add("rate", &BenchSpinner::rate)
                               .Add("spin", &BenchSpinner::spin));
VL_COMPONENT(
    BenchLabel,
    fields.Add("label", &BenchLabel::label).Add("count", &BenchLabel::count).Add("tint", &BenchLabel::tint));

// Builds the scene text by hand, one object per pass, with the index as id, name suffix, x
// position and label count. Each mover targets the next object and the last wraps round to the
// first: with 5,000 objects, 4,999 targets (4999 + 1) % 5000 = 0. References therefore point
// forwards to objects that come later in the file, except for that last one.
std::string MakeScene(int objects) {
    std::string s = R"({"$type": "Scene", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",\n";
        const std::string n = std::to_string(i);
        s += R"({"id": )" + n + R"(, "name": "Prop )" + n + R"(", "transform": {"position": [)" + n +
             R"(, 0.5, -3.25], "rotation": [0, 45, 0]}, "components": [)"
             R"({"type": "BenchMover", "fields": {"speed": 2.5, "path": [[0, 0, 0], [1, 0, 2]], "target": )" +
             std::to_string((i + 1) % objects) +
             R"(}}, {"type": "BenchSpinner", "fields": {"axis": [0, 1, 0], "rate": 90, "spin": "Fast"}},)"
             R"( {"type": "BenchLabel", "fields": {"label": "prop", "count": )" +
             n + R"(, "tint": [1, 0.5, 0.25, 1]}}]})";
    }
    return s + "]}";
}

// Owns a temporary directory holding scenes/Big.json for as long as a benchmark runs. The text is
// kept as well, because its size gives the bytes processed.
struct Assets {
    std::filesystem::path dir;
    std::string text;
    explicit Assets(int objects) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-data-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the pattern holds the real directory
        // name afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        std::filesystem::create_directories(dir / "scenes");
        text = MakeScene(objects);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(dir / "scenes" / "Big.json", std::ios::binary) << text;
    }
    ~Assets() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Measures file reading plus parsing into a JSON tree, with no objects built, as the floor to hold
// BM_LoadScene against.
void BM_ParseJsonBaseline(benchmark::State& state) {
    Assets assets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reads the file as the scene load does, then parses it.
        std::ifstream in(assets.dir / "scenes" / "Big.json", std::ios::binary);
        // The extra parentheses round the first argument stop the line from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * assets.text.size()));
}
BENCHMARK(BM_ParseJsonBaseline)->Arg(5000)->Unit(benchmark::kMillisecond);

// Read, check, build and wake the whole scene; the previous one is cleared outside the timing.
void BM_LoadScene(benchmark::State& state) {
    Assets assets(static_cast<int>(state.range(0)));
    vl::Logger::SetStderrLevel(vl::LogLevel::Warning);
    vl::Resources::SetRoot(assets.dir.string());
    // The name is the scene's file name without folder or extension, matching the file Assets
    // wrote.
    vl::SceneManager::SetBuildList({"Big"});
    for (auto _ : state) {
        // Without the pause, tearing down the 5,000 objects of the previous pass would count as
        // loading time.
        state.PauseTiming();
        vl::Engine::Reset();
        state.ResumeTiming();
        if (!vl::SceneManager::LoadScene("Big")) state.SkipWithError("the scene did not load");
    }
    // Read before the reset below, while the scene of the last pass is still there. Anything other
    // than the requested count shows that objects were lost or left over.
    state.counters["objects"] = static_cast<double>(vl::Objects::AllGameObjects(true).size());
    vl::Engine::Reset();
    // The root has to leave the temporary directory, which is deleted when assets goes out of
    // scope, or later work in this process would look there.
    vl::Resources::SetRoot("assets");
    vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * assets.text.size()));
}
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace bench
