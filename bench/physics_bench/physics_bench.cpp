// The character controller's Move against one raw Bullet capsule sweep per character, and the engine's
// Raycast against Bullet's own world ray test, on the same course (data/course.txt, read by
// bench/common/Course).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/Course.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

// ---- allocation counting: Bullet's own allocations (operator new is counted by AllocationCounter) ----
namespace {
std::atomic<long> g_bulletAllocs{0};
// Bullet gets its memory through this hook once main has installed it. It calls malloc directly,
// so these allocations don't show up in AllocationCount and the two counters stay separate.
void* BulletAlloc(size_t n) {
    ++g_bulletAllocs;
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace vl;
using namespace vl::bench;

constexpr float kDt = kCourseDt;
constexpr float kHeight = kCharHeight, kRadius = kCharRadius;

// Times one step of all walkers together and reports both kinds of allocation per step. The
// counters are read as differences, so course building and the warm-up are left out.
void BM_CharacterMove(benchmark::State& state) {
    BareWalkers course(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) course.Step();  // land and settle into walking
    long steps = 0;
    const std::uint64_t news = bench::AllocationCount();
    const long bullet = g_bulletAllocs;
    for (auto _ : state) {
        course.Step();
        ++steps;
    }
    const std::uint64_t allocs = bench::AllocationCount() - news;  // before the counters below allocate
    int grounded = 0;
    // Counts the walkers standing on something at the end. A low number means that they fell or
    // hung in the air, so the timing would not be that of walking.
    for (auto* cc : course.controllers) grounded += cc->isGrounded();
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(g_bulletAllocs - bullet) / static_cast<double>(steps);
    state.counters["grounded"] = grounded;
    state.SetItemsProcessed(steps * state.range(0));
}
BENCHMARK(BM_CharacterMove)->Arg(100);

// ---- the raw Bullet side ----
struct RawWorld {
    // The order of these members matters: the dispatcher takes the address of config, and the
    // world takes the addresses of all three. They are built from top to bottom and destroyed in
    // reverse, so each outlives what points to it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // The world and the collision objects hold plain pointers, so these vectors do the owning.
    // Growing them moves the unique_ptrs but not the shapes and objects they point to.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawWorld() {
        for (const BoxSpec& b : LoadCourse().boxes) {
            // btBoxShape takes half extents, as the course file gives them, so nothing is doubled
            // here as it is in BuildCourseBoxes.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z));
            // Bullet's margin lies inside a box, so changing it leaves the outer size as it was.
            shape->setMargin(0.01f);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            world.addCollisionObject(obj.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(obj));
        }
        world.updateAabbs();
    }
    ~RawWorld() {
        // Objects leave the world while they still exist. The vectors are destroyed before the
        // world, which would otherwise be left with dangling pointers.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// Does one convex sweep per walker and step, with the same steering as BareWalkers but no sliding,
// stepping or grounding. That is the least a character move could cost, which makes it the
// baseline for BM_CharacterMove.
void BM_CapsuleSweepBaseline(benchmark::State& state) {
    RawWorld raw;
    const Course& c = LoadCourse();
    const int n = std::min(static_cast<int>(state.range(0)), static_cast<int>(c.chars.size()));
    // Bullet's capsule height is the distance between the centres of its two end spheres, so both
    // radii come off: 2 - 2 * 0.28 = 1.44.
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    // Walkers standing on the ground (centre one half height up, over the 0.2 steps as well).
    std::vector<btVector3> pos;
    std::vector<float> vx, vz;
    for (int i = 0; i < n; ++i) {
        const CharSpec& ch = c.chars[static_cast<std::size_t>(i)];
        // The file's start height is replaced by a fixed one: 0.22 + 1 puts the centre at 1.22 and
        // the capsule's lowest point at 0.22.
        pos.emplace_back(ch.start.x, 0.22f + kHeight / 2, ch.start.z);
        vx.push_back(ch.vx);
        vz.push_back(ch.vz);
    }
    long steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const btVector3 motion =
                btVector3(vx[static_cast<std::size_t>(i)], -2.f, vz[static_cast<std::size_t>(i)]) * kDt;
            const btTransform from(btQuaternion::getIdentity(), pos[static_cast<std::size_t>(i)]);
            const btTransform to(btQuaternion::getIdentity(), pos[static_cast<std::size_t>(i)] + motion);
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            raw.world.convexSweepTest(&capsule, from, to, cb);
            // The fraction of the path covered before the first contact, or the whole path if
            // nothing was hit.
            const btScalar f = cb.hasHit() ? cb.m_closestHitFraction : btScalar(1);
            // Just the horizontal part is applied, so the centre stays at its starting height
            // however many steps are run.
            pos[static_cast<std::size_t>(i)] += btVector3(motion.x(), 0, motion.z()) * f;
            const btVector3& p = pos[static_cast<std::size_t>(i)];
            // A hit counts as blocking if its normal is far from vertical. A floor has y = 1 and
            // lets the walker go on, a wall has y = 0 and turns it; 0.7 is a slope of about 45
            // degrees.
            Steer(Vector3(p.x(), p.y(), p.z()), cb.hasHit() && std::fabs(cb.m_hitNormalWorld.y()) < 0.7f,
                  vx[static_cast<std::size_t>(i)], vz[static_cast<std::size_t>(i)]);
        }
        ++steps;
        benchmark::DoNotOptimize(pos.data());
    }
    // Uses n rather than the requested count, because n may have been cut to the walkers in the
    // file.
    state.SetItemsProcessed(steps * n);
}
BENCHMARK(BM_CapsuleSweepBaseline)->Arg(100);

struct RaySpec {
    Vector3 origin, direction;
};

std::vector<RaySpec> MakeRays(int n) {
    // The fixed seed gives each ray benchmark the same rays for the same n, so their hit ratios
    // and times can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-40.f, 40.f), y(0.5f, 3.f), d(-1.f, 1.f);
    std::vector<RaySpec> rays;
    for (int i = 0; i < n; ++i) {
        // The y part lies between -1.1 and -0.1, so each ray points downwards and the vector can't
        // have zero length when it is normalised.
        Vector3 dir(d(rng), -std::fabs(d(rng)) - 0.1f, d(rng));
        rays.push_back({Vector3(xz(rng), y(rng), xz(rng)), dir.normalized()});
    }
    return rays;
}

// The engine takes this as a distance along a unit direction, Bullet as an end point computed from
// it, so both test the same segment.
constexpr float kRayLength = 10.f;

void BM_Raycast(benchmark::State& state) {
    // No walkers, just the course's boxes in the engine's scene, so the rays can't hit a
    // controller.
    BareWalkers course(0);
    const auto rays = MakeRays(static_cast<int>(state.range(0)));
    long hits = 0;
    const std::uint64_t news = bench::AllocationCount();
    long iterations = 0;
    for (auto _ : state) {
        for (const RaySpec& r : rays) {
            RaycastHit h;
            hits += Physics::Raycast(r.origin, r.direction, h, kRayLength);
        }
        ++iterations;
    }
    const std::uint64_t allocs = bench::AllocationCount() - news;  // before the counters below allocate
    // Should agree with the hit_ratio of BM_RawRayTestBaseline. If the two drift apart, the
    // benchmarks are no longer doing the same work and their times don't compare.
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(iterations * static_cast<long>(rays.size()));
    state.counters["allocs_per_iteration"] = static_cast<double>(allocs) / static_cast<double>(iterations);
    state.SetItemsProcessed(iterations * static_cast<long>(rays.size()));
}
BENCHMARK(BM_Raycast)->Arg(2000);

void BM_RawRayTestBaseline(benchmark::State& state) {
    RawWorld raw;
    const auto rays = MakeRays(static_cast<int>(state.range(0)));
    long hits = 0, iterations = 0;
    for (auto _ : state) {
        for (const RaySpec& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            // The direction is already a unit vector, so this lands exactly kRayLength away from
            // the origin.
            const Vector3 e = r.origin + r.direction * kRayLength;
            const btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            raw.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        ++iterations;
    }
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(iterations * static_cast<long>(rays.size()));
    state.SetItemsProcessed(iterations * static_cast<long>(rays.size()));
}
BENCHMARK(BM_RawRayTestBaseline)->Arg(2000);

// The two above, batch by batch in turn on the same rays, so that a busy machine slows both alike.
// `ratio` is the median over batches of the engine's time over Bullet's.
void BM_RaycastVersusRaw(benchmark::State& state) {
    BareWalkers course(0);
    RawWorld raw;
    const auto rays = MakeRays(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    // Room for 4,096 batches up front keeps the vector from reallocating between them. The push
    // itself comes after the last clock reading, so it is in neither batch's time.
    ratios.reserve(4096);
    long hits = 0;
    auto engineBatch = [&] {
        for (const RaySpec& r : rays) {
            RaycastHit h;
            hits += Physics::Raycast(r.origin, r.direction, h, kRayLength);
        }
    };
    auto rawBatch = [&] {
        for (const RaySpec& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vector3 e = r.origin + r.direction * kRayLength;
            const btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            raw.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
    };
    for (auto _ : state) {
        // Which goes first alternates, so neither always finds the caches warmed by the other.
        const bool engineFirst = ratios.size() % 2 == 0;
        const auto t0 = Clock::now();
        engineFirst ? engineBatch() : rawBatch();
        const auto t1 = Clock::now();
        engineFirst ? rawBatch() : engineBatch();
        const auto t2 = Clock::now();
        const double first = std::chrono::duration<double>(t1 - t0).count();
        const double second = std::chrono::duration<double>(t2 - t1).count();
        // Whichever ran first, the engine's time ends up on top: 3 ms against 2 ms for Bullet
        // gives 1.5 in either order.
        ratios.push_back(engineFirst ? first / second : second / first);
    }
    benchmark::DoNotOptimize(hits);
    // For an even number of batches this is the upper of the two middle ones: with 4 ratios, index
    // 2.
    auto mid = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    // Puts the right value at mid without sorting the rest. A median is used because a few batches
    // hit by other load would pull an average away.
    std::nth_element(ratios.begin(), mid, ratios.end());
    // With no ratios mid equals end() and must not be read.
    state.counters["ratio"] = ratios.empty() ? 0.0 : *mid;
}
BENCHMARK(BM_RaycastVersusRaw)->Arg(2000);

}  // namespace

int main(int argc, char** argv) {
    // Installed before the benchmarks run, so the memory Bullet takes for their worlds and shapes
    // goes through the counter. This call is why the program has its own main instead of the
    // library's.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
