// Animators and tweens stepped by the engine's frame loop. Heap allocations are counted (see
// bench/common/AllocationCounter.h): a steady frame must make none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

using namespace vl;

constexpr float kDt = 1.f / 60.f;

// A locomotion clip: forward motion with a sway and a slight turn, a foot curve and a foot pose.
std::shared_ptr<AnimationClip> MoveClip(const char* name, Vector2 dir, float speed) {
    auto c = std::make_shared<AnimationClip>(name, 0.9f);
    c->loop = true;
    c->rootPosition.Set(0,
                        AnimationCurve({{0, 0}, {0.5f, dir.x * speed * 0.25f}, {1, dir.x * speed * 0.9f}}));
    c->rootPosition.Set(1, AnimationCurve({{0, 0}, {0.25f, 0.03f}, {0.5f, 0}, {0.75f, 0.03f}, {1, 0}}));
    c->rootPosition.Set(2,
                        AnimationCurve({{0, 0}, {0.5f, dir.y * speed * 0.45f}, {1, dir.y * speed * 0.9f}}));
    c->rootRotation.Set(1, AnimationCurve({{0, 0}, {0.5f, 2.f}, {1, 0}}));
    c->SetCurve("FootIK", AnimationCurve({{0, 0}, {0.3f, 1}, {0.6f, 0}, {1, 1}}));
    c->SetPose(HumanBodyBones::LeftFoot, {-0.1f, 0, 0});
    return c;
}

// The five clips of each layer's 2-D blend, each placed at its direction.
struct BlendClip {
    const char* name;
    Vector2 dir;
    float speed;  // metres per second
};
const BlendClip kBlend[] = {{"Idle", {0, 0}, 0},
                            {"Forward", {0, 1}, 4},
                            {"Back", {0, -1}, 2},
                            {"Left", {-1, 0}, 3},
                            {"Right", {1, 0}, 3}};

std::shared_ptr<const AnimatorController> BenchController() {
    AnimatorControllerBuilder b("Bench");
    b.Float("X").Float("Y").Float("FootIK");
    const char* layers[3] = {"Base Layer", "Upper", "Additive"};
    for (int l = 0; l < 3; ++l) {
        std::vector<AnimatorControllerBuilder::BlendChild> kids;
        for (const BlendClip& c : kBlend) kids.push_back({MoveClip(c.name, c.dir, c.speed), 0, c.dir});
        b.AddLayer(layers[l]).Weight(l == 0 ? 1.f : 0.5f).AddState("Move").Blend2D("X", "Y", std::move(kids));
    }
    return b.Build();
}

// One engine frame per iteration; gives the heap allocations per frame, counted before the caller's
// counters allocate.
double RunFrames(benchmark::State& state) {
    long long frames = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        Engine::Frame(kDt);
        ++frames;
    }
    return static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

// Time per item (animator, tween) when each iteration does n of them.
benchmark::Counter PerItem(const benchmark::State& state, int n) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * n,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    const double allocsPerFrame = RunFrames(state);
    state.counters["animators"] = static_cast<double>(n);
    state.counters["per_animator"] = PerItem(state, n);
    state.counters["allocs_per_frame"] = allocsPerFrame;
    Engine::Reset();
}
BENCHMARK(BM_AnimatorUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// Baseline: the curve evaluations an animator's root motion needs at least (two samples of every
// root curve of every clip in three 2-D blends), done directly.
void BM_AnimatorBaselineCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (int l = 0; l < 3; ++l) {
        for (const BlendClip& c : kBlend) clips.push_back(MoveClip(c.name, c.dir, c.speed));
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
    state.counters["per_animator"] = PerItem(state, n);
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
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.7f)
                    .SetLoops(-1, LoopType::Yoyo);
                ++made;
                break;
            case 1:
                DOMoveY(t, 2.f, 1.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
                ++made;
                break;
            case 2:
                DOLocalRotate(t, {0, 0, 360.f}, 2.f, RotateMode::FastBeyond360)
                    .SetLoops(-1)
                    .SetEase(Ease::Linear);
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
                s.Append(DOScaleY(t, 0.5f, 0.2f))
                    .Append(DOScaleY(t, 1.f, 0.2f).SetEase(Ease::OutBounce))
                    .AppendInterval(0.3f);
                s.SetLoops(-1);
                made += 3;
                break;
            }
        }
    }
    Engine::RunFrames(5, kDt);
    const double allocsPerFrame = RunFrames(state);
    state.counters["tweens"] = static_cast<double>(n);  // sequences count their three
    state.counters["playing_roots"] = static_cast<double>(Tweens::TotalPlaying());
    state.counters["allocs_per_frame"] = allocsPerFrame;
    state.counters["per_tween"] = PerItem(state, n);
    Engine::Reset();
}
BENCHMARK(BM_Tweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of eased values written straight into memory.
void BM_TweensBaselineEase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(n));
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            values[static_cast<std::size_t>(i)] = EaseValue(static_cast<Ease>(i % 9), t);
        benchmark::DoNotOptimize(values.data());
        t = t > 0.98f ? 0.f : t + 0.01f;
    }
    state.counters["per_tween"] = PerItem(state, n);
}
BENCHMARK(BM_TweensBaselineEase)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
