// The per-frame and interval ticks at a given frame time, and the first-instance rule.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/foundation/flow/TickManager.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

namespace foundation_test {
namespace {

// Listens to both tick events from the moment the fixture is built, before a manager exists. The
// events are static, so the same subscriptions serve whichever manager is ticking.
class Ticks : public FoundationTest {
protected:
    // Frames (1-based) on which OnTick came, and every OnTickUpdate argument.
    std::vector<int> tickFrames;
    std::vector<float> updates;
    // Raised before the engine runs the frame, so a callback reads the number of the frame it
    // belongs to, starting at 1.
    int frame = 0;
    // Declared after the vectors and the counter: members are destroyed in reverse order, so the
    // connections go before the data their callbacks write to.
    vl::Connection tickConnection = TickManager::OnTick.Subscribe([this] { tickFrames.push_back(frame); });
    vl::Connection updateConnection =
        TickManager::OnTickUpdate.Subscribe([this](float dt) { updates.push_back(dt); });

    TickManager* MakeManager(float interval) {
        auto* m = vl::GameObject::Create("TickManager")->AddComponent<TickManager>();
        // Set after the component was added but before a frame has run, so the first interval
        // already uses it.
        m->timeInterval = interval;
        return m;
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            vl::Engine::Frame(dt);
        }
    }
};

struct Cadence {
    const char* name;
    float interval;
    float dt;
    int frames;
    std::vector<int> tickFrames;
};
void PrintTo(const Cadence& c, std::ostream* os) {
    *os << c.name << ": every " << c.interval << " s over " << c.frames << " frames of " << c.dt
        << " s ticks at";
    for (int frame : c.tickFrames) *os << " " << frame;
}

class TickCadence : public Ticks, public ::testing::WithParamInterface<Cadence> {};

TEST_P(TickCadence, IntervalTickComesOnTheFirstFrameAtOrPastTheIntervalAndDropsTheRemainder) {
    const Cadence& c = GetParam();
    MakeManager(c.interval);
    Run(c.frames, c.dt);
    // With 0.3 s frames the sum reaches 1.2 on frame 4, and the count restarts from 0 instead of
    // 0.2. Carrying the remainder over would bring the later ticks on frames 7 and 10, not 8 and
    // 12.
    EXPECT_EQ(tickFrames, c.tickFrames) << c.name;
    ASSERT_EQ(updates.size(), static_cast<std::size_t>(c.frames)) << c.name << ": one frame tick per frame";
    for (float dt : updates) EXPECT_FLOAT_EQ(dt, c.dt) << c.name;
}

// An interval of 0.2 s with 0.3 s frames gives one tick per frame, never two. The rows at 60 fps
// guard against rounding: 59 frames must stay silent and the 60th must tick, although 1/60 has no
// exact float value.
INSTANTIATE_TEST_SUITE_P(Frames, TickCadence,
                         ::testing::Values(Cadence{"1 s at 0.3 s frames", 1.f, 0.3f, 12, {4, 8, 12}},
                                           Cadence{"exact multiple", 0.5f, 0.25f, 6, {2, 4, 6}},
                                           Cadence{"interval shorter than a frame", 0.2f, 0.3f, 3, {1, 2, 3}},
                                           Cadence{"not yet due", 1.f, 1.f / 60.f, 59, {}},
                                           Cadence{"1 s at 60 fps", 1.f, 1.f / 60.f, 180, {60, 120, 180}}),
                         vl::test::CaseName{});

TEST_F(Ticks, ASecondManagerRemovesItsObjectAndTheFirstKeepsTicking) {
    TickManager* first = MakeManager(0.25f);
    // Held by a Ref because the duplicate's object is destroyed during the run below, and a raw
    // pointer could not tell.
    vl::Ref<vl::GameObject> second(MakeManager(0.25f)->gameObject());
    EXPECT_EQ(TickManager::Instance.get(), first);
    Run(1, 0.25f);
    EXPECT_FALSE(second) << "the duplicate's object goes at the end of its frame";
    Run(1, 0.25f);
    // Had the duplicate ticked as well, its frame would appear twice here and there would be more
    // than two frame ticks.
    EXPECT_EQ(tickFrames, (std::vector<int>{1, 2})) << "one interval tick per frame, from the first manager";
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(Ticks, EachSceneBringsItsManagerAndSubscribersStayAcrossTheLoad) {
    MakeManager(1.f);
    Run(2, 0.3f);
    // 0.6 s of the 1 s interval have passed when the old manager goes with its scene.
    SwitchScene("Level 1", 2);
    EXPECT_FALSE(TickManager::Instance);
    Run(1, 0.3f);
    EXPECT_EQ(updates.size(), 2u) << "no manager, no ticks";

    TickManager* next = MakeManager(1.f);
    EXPECT_EQ(TickManager::Instance.get(), next);
    Run(4, 0.3f);
    EXPECT_EQ(updates.size(), 6u);
    // Frame 3 ran without a manager, so the new one adds 0.3 s on each of frames 4 to 7 and
    // reaches 1.2. Had the earlier 0.6 s been carried over, the tick would have come on frame 5.
    EXPECT_EQ(tickFrames, (std::vector<int>{7})) << "the new manager counts its interval from 0";
}

}  // namespace
}  // namespace foundation_test
