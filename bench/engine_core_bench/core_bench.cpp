// The frame loop against a plain loop of virtual calls over the same components, and a steady frame
// (updates, timed routines, event raises) that must not touch the heap once warmed up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/async/Event.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using namespace vl;

constexpr float kDt = 1.f / 60.f;

class Adder final : public Component {
public:
    void Update() override { total += step; }
    std::int64_t total = 0;
    std::int64_t step = 1;
};

class Idle final : public Component {};

// 10,000 objects, one Adder each, made through the engine so the frame loop lists them.
std::vector<Component*> MakeAdders(int count) {
    std::vector<Component*> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(GameObject::Create("adder")->AddComponent<Adder>());
    return out;
}

void Fresh() {
    Logger::SetStderrLevel(LogLevel::Warning);
    Engine::Reset();
}

void BM_ComponentUpdate(benchmark::State& state) {
    Fresh();
    auto adders = MakeAdders(static_cast<int>(state.range(0)));
    Engine::RunFrames(3, kDt);  // Start runs, lists settle
    for (auto _ : state) Engine::Frame(kDt);
    benchmark::DoNotOptimize(static_cast<Adder*>(adders.back())->total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

void BM_VirtualCallBaseline(benchmark::State& state) {
    Fresh();
    auto adders = MakeAdders(static_cast<int>(state.range(0)));
    Engine::RunFrames(3, kDt);
    for (auto _ : state) {
        for (Component* c : adders) c->Update();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(static_cast<Adder*>(adders.back())->total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(10000);

Routine Pulse(float seconds, std::int64_t* count) {
    for (;;) {
        co_await WaitForSeconds{seconds};
        ++*count;
    }
}

// Raises 100 events to 10 handlers each from its Update.
class Raiser final : public Component {
public:
    void Update() override {
        for (auto& e : events) e.Invoke(Time::frameCount());
    }
    std::vector<Event<int>> events = std::vector<Event<int>>(100);
};

void BM_SteadyFrame(benchmark::State& state) {
    Fresh();
    auto adders = MakeAdders(10000);
    auto* host = GameObject::Create("routines")->AddComponent<Idle>();
    std::int64_t pulses = 0;
    for (int i = 0; i < 100; ++i)
        StartCoroutine(host, Pulse(0.05f + 0.003f * static_cast<float>(i), &pulses));
    auto* raiser = GameObject::Create("raiser")->AddComponent<Raiser>();
    std::int64_t heard = 0;
    std::vector<Connection> connections;
    for (auto& e : raiser->events) {
        for (int h = 0; h < 10; ++h) connections.push_back(e.Subscribe([&heard](int v) { heard += v & 1; }));
    }
    Engine::RunFrames(120, kDt);  // every routine has waited and resumed a few times

    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) Engine::Frame(kDt);
    const std::uint64_t allocs = bench::AllocationCount() - before;

    benchmark::DoNotOptimize(heard);
    benchmark::DoNotOptimize(pulses);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    connections.clear();
    Engine::Reset();
}
BENCHMARK(BM_SteadyFrame);

Task<void> TaskPulse(int ms, std::int64_t* count) {
    for (;;) {
        co_await Delay(ms);
        co_await DelayFrame(1);
        ++*count;
    }
}

Task<void> ShortTask(std::int64_t* count) {
    co_await Yield();
    ++*count;
}

// Tasks waiting in a loop, and a task started and finished every frame: frames come from the pool.
void BM_TaskFrame(benchmark::State& state) {
    Fresh();
    std::int64_t pulses = 0;
    for (int i = 0; i < 100; ++i) TaskPulse(50 + 3 * i, &pulses).Forget();
    Engine::RunFrames(120, kDt);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ShortTask(&pulses).Forget();
        Engine::Frame(kDt);
    }
    const std::uint64_t allocs = bench::AllocationCount() - before;
    benchmark::DoNotOptimize(pulses);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_TaskFrame);

}  // namespace
