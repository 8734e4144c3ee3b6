// BM_CharacterFrame: characters of the game's template (controller, animator, ability scheduler, Mover,
// health, ground abilities) steered along the benchmark course through their controller's move receiver,
// as bots steer them, and moved by their own locomotion; one engine frame an iteration. BM_BareMoves: the
// same number of bare character controllers, one Move each an iteration, as physics_bench moves them. The
// first over the second is what the character's parts cost on top of the collide-and-slide they are built on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/Course.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/CharacterController.h"
#include "engine/store/PlayerPrefs.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/movers/IMover.h"

namespace {

using namespace vl;
using namespace vl::bench;

// Steers the course the way physics_bench's walkers do, through the controller's move receiver: world
// directions (no camera in this world), a quarter turn when the last move was blocked, back inside the
// course's bounds. The character's locomotion does the moving.
class CourseSteer final : public Component {
public:
    float vx = 0.f, vz = 0.f;  // m/s; only the direction is used

    void Start() override {
        controller = GetComponent<Tarvick::Controller::CSPlayerController>();
        body = GetComponent<CharacterController>();
    }
    void Update() override {
        Steer(transform()->position(), (body->collisionFlags() & Sides) != 0, vx, vz);
        const float speed = std::sqrt(vx * vx + vz * vz);
        controller->OnMove(Vector2(vx / speed, vz / speed));
    }

private:
    Tarvick::Controller::CSPlayerController* controller = nullptr;
    CharacterController* body = nullptr;
};

// The game's layer and tag names and its assets folder come from booting its character scene; the world
// is then emptied for the course.
struct CharacterCourse {
    std::vector<GameObject*> characters;

    explicit CharacterCourse(int count) {
        Logger::SetStderrLevel(LogLevel::Warning);
        Engine::Reset();
        PlayerPrefs::OpenTemporary();
        std::string error;
        if (!DataBoot(std::string(VAULTLINE_SOURCE_DIR) + "/assets", "CharacterCourse", error)) {
            throw std::runtime_error(error);
        }
        Engine::Reset();
        BuildCourseBoxes();
        const TemplateRef character = Resources::LoadTemplate("Characters/Character");
        const Course& c = LoadCourse();
        for (int i = 0; i < count && i < static_cast<int>(c.chars.size()); ++i) {
            const CharSpec& walker = c.chars[static_cast<std::size_t>(i)];
            GameObject* go = Instantiate(character, walker.start, Quaternion::identity);
            if (!go) throw std::runtime_error("the character template did not instantiate");
            auto* runner = go->AddComponent<CourseSteer>();
            runner->vx = walker.vx;
            runner->vz = walker.vz;
            characters.push_back(go);
        }
    }
    ~CharacterCourse() {
        Engine::Reset();
        PlayerPrefs::Close();
    }
    CharacterCourse(const CharacterCourse&) = delete;
    CharacterCourse& operator=(const CharacterCourse&) = delete;

    int Grounded() const {
        int n = 0;
        for (GameObject* go : characters) n += go->GetComponent<Tarvick::Components::IMover>()->IsGrounded();
        return n;
    }
};

void BM_CharacterFrame(benchmark::State& state) {
    CharacterCourse course(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) Engine::Frame(kCourseDt);  // land and settle into running
    long frames = 0;
    const std::uint64_t news = AllocationCount();
    for (auto _ : state) {
        Engine::Frame(kCourseDt);
        ++frames;
    }
    const std::uint64_t allocs = AllocationCount() - news;  // before the counters below allocate
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["grounded"] = course.Grounded();
    state.SetItemsProcessed(frames * static_cast<long>(course.characters.size()));
}
BENCHMARK(BM_CharacterFrame)->Arg(100);

void BM_BareMoves(benchmark::State& state) {
    BareWalkers course(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) course.Step();
    long steps = 0;
    const std::uint64_t news = AllocationCount();
    for (auto _ : state) {
        course.Step();
        ++steps;
    }
    const std::uint64_t allocs = AllocationCount() - news;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.SetItemsProcessed(steps * static_cast<long>(course.controllers.size()));
}
BENCHMARK(BM_BareMoves)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
