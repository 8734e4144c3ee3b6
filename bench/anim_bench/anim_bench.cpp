// Animators and tweens stepped by the engine's frame loop. Heap allocations are counted by replacing
// the global operator new: a steady frame must make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<long long> g_allocs{0};
}  // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vl;

constexpr float kDt = 1.f / 60.f;

// A locomotion clip: forward motion with a sway and a slight turn, a foot curve and a foot pose.
std::shared_ptr<AnimationClip> MoveClip(const char* name, Vector2 dir, float speed) {
    auto c = std::make_shared<AnimationClip>(name, 0.9f);
    c->loop = true;
    c->rootPosition.Set(0, AnimationCurve({{0, 0}, {0.5f, dir.x * speed * 0.25f}, {1, dir.x * speed * 0.9f}}));
    c->rootPosition.Set(1, AnimationCurve({{0, 0}, {0.25f, 0.03f}, {0.5f, 0}, {0.75f, 0.03f}, {1, 0}}));
    c->rootPosition.Set(2, AnimationCurve({{0, 0}, {0.5f, dir.y * speed * 0.45f}, {1, dir.y * speed * 0.9f}}));
    c->rootRotation.Set(1, AnimationCurve({{0, 0}, {0.5f, 2.f}, {1, 0}}));
    c->SetCurve("FootIK", AnimationCurve({{0, 0}, {0.3f, 1}, {0.6f, 0}, {1, 1}}));
    c->SetPose(HumanBodyBones::LeftFoot, {-0.1f, 0, 0});
    return c;
}

std::shared_ptr<const AnimatorController> BenchController() {
    AnimatorControllerBuilder b("Bench");
    b.Float("X").Float("Y").Float("FootIK");
    const char* layers[3] = {"Base Layer", "Upper", "Additive"};
    for (int l = 0; l < 3; ++l) {
        auto& layer = b.AddLayer(layers[l]).Weight(l == 0 ? 1.f : 0.5f);
        layer.AddState("Move").Blend2D("X", "Y",
                                       {{MoveClip("Idle", {0, 0}, 0), 0, {0, 0}},
                                        {MoveClip("Forward", {0, 1}, 4), 0, {0, 1}},
                                        {MoveClip("Back", {0, -1}, 2), 0, {0, -1}},
                                        {MoveClip("Left", {-1, 0}, 3), 0, {-1, 0}},
                                        {MoveClip("Right", {1, 0}, 3), 0, {1, 0}}});
    }
    return b.Build();
}

void BM_AnimatorUpdate(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    auto controller = BenchController();
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("Bot");
        auto* a = go->AddComponent<Animator>();
        a->set_runtimeAnimatorController(controller);
        a->applyRootMotion = true;
        // Each somewhere else in the blend, so the weights differ.
        a->SetFloat("X", static_cast<float>(i % 7) / 6.f - 0.5f);
        a->SetFloat("Y", static_cast<float>(i % 5) / 4.f);
        animators.push_back(a);
    }
    Engine::RunFrames(3, kDt);
    long long frames = 0;
    const long long before = g_allocs.load();
    for (auto _ : state) {
        Engine::Frame(kDt);
        ++frames;
    }
    const long long allocs = g_allocs.load() - before;   // before the counters below allocate
    state.counters["animators"] = static_cast<double>(n);
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    Engine::Reset();
}
BENCHMARK(BM_AnimatorUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// Baseline: the curve evaluations an animator's root motion needs at least (two samples of every
// root curve of every clip in three 2-D blends), done directly.
void BM_AnimatorBaselineCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (int l = 0; l < 3; ++l) {
        clips.push_back(MoveClip("Idle", {0, 0}, 0));
        clips.push_back(MoveClip("Forward", {0, 1}, 4));
        clips.push_back(MoveClip("Back", {0, -1}, 2));
        clips.push_back(MoveClip("Left", {-1, 0}, 3));
        clips.push_back(MoveClip("Right", {1, 0}, 3));
    }
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Vector3 sum;
            for (const auto& c : clips) {
                Vector3 p0, p1;
                Quaternion q0, q1;
                c->SampleRoot(t, p0, q0);
                c->SampleRoot(t + 0.01f, p1, q1);
                sum += Quaternion::Inverse(q0) * (p1 - p0);
            }
            benchmark::DoNotOptimize(sum);
        }
        t = t > 0.98f ? 0.f : t + 0.01f;
    }
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorBaselineCurves)->Arg(200)->Unit(benchmark::kMicrosecond);

// 2,000 running tweens: values, transform moves, rotations, scales, shakes and sequences, looping for
// ever so the set stays the same.
void BM_Tweens(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    Tweens::SetCapacity(n + 64);
    std::vector<float> values(static_cast<std::size_t>(n));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n / 8; ++i) objects.push_back(GameObject::Create("Prop"));
    int made = 0;
    for (std::size_t k = 0; made < n; ++k) {
        Transform* t = objects[k % objects.size()]->transform();
        float* v = &values[static_cast<std::size_t>(made)];
        switch (k % 6) {
            case 0:
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.7f).SetLoops(-1, LoopType::Yoyo);
                ++made;
                break;
            case 1:
                DOMoveY(t, 2.f, 1.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
                ++made;
                break;
            case 2:
                DOLocalRotate(t, {0, 0, 360.f}, 2.f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
                ++made;
                break;
            case 3:
                DOScale(t, 1.1f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack).SetUpdate(true);
                ++made;
                break;
            case 4:
                DOShakePosition(t, 0.5f, 0.2f).SetLoops(-1);
                ++made;
                break;
            default: {
                if (made + 3 > n) {
                    ++k;
                    continue;
                }
                auto s = Tweens::Sequence();
                s.Append(DOScaleY(t, 0.5f, 0.2f)).Append(DOScaleY(t, 1.f, 0.2f).SetEase(Ease::OutBounce)).AppendInterval(0.3f);
                s.SetLoops(-1);
                made += 3;
                break;
            }
        }
    }
    Engine::RunFrames(5, kDt);
    long long frames = 0;
    const long long before = g_allocs.load();
    for (auto _ : state) {
        Engine::Frame(kDt);
        ++frames;
    }
    const long long allocs = g_allocs.load() - before;   // before the counters below allocate
    state.counters["tweens"] = static_cast<double>(n);   // sequences count their three
    state.counters["playing_roots"] = static_cast<double>(Tweens::TotalPlaying());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_Tweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of eased values written straight into memory.
void BM_TweensBaselineEase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(n));
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = EaseValue(static_cast<Ease>(i % 9), t);
        benchmark::DoNotOptimize(values.data());
        t = t > 0.98f ? 0.f : t + 0.01f;
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensBaselineEase)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
