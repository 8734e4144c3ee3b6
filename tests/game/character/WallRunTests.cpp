// The wall run on its own beside a marked wall along +z: it starts only while the jump still rises and the
// heading has some share along the run, and gravity comes back when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "game/character/abilities/WallRun.h"
#include "game/character/climbing/WallRunTrigger.h"
#include "tests/game/character/TraversalTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using Tarvick::Abilities::WallRun;

// The marker as a level sets it: its contact on the wall's face at x = 1 pointing out (-x), the run along +z.
class WallMarker final : public Tarvick::Climbing::WallRunTrigger {
public:
    void Mark(vl::Transform* contact, vl::Transform* direction) {
        wallContact = vl::Ref<vl::Transform>(contact);
        wallMovementDirection = vl::Ref<vl::Transform>(direction);
    }
};

class WallRunTest : public TraversalTest {
protected:
    // The character 0.5 m off the wall and 1 m up, turned `alongRun` of the way from facing the wall (+x)
    // to the run direction (+z), moving up at `rise` m/s.
    void SpawnBesideWall(float alongRun, float rise) {
        Box("Wall", {1.25f, 2, 0}, {0.5f, 4, 20});
        vl::BoxCollider* volume = Obstacle("Wall Run Volume", {0.7f, 2, 0}, {0.6f, 4, 20}, true);
        vl::GameObject* contact = vl::GameObject::Create("Contact");
        contact->transform()->set_position({1, 1, 0});
        contact->transform()->set_rotation(vl::Quaternion::LookRotation(vl::Vector3::left));
        vl::GameObject* direction = vl::GameObject::Create("Direction");
        direction->transform()->set_rotation(vl::Quaternion::LookRotation(vl::Vector3::forward));
        volume->gameObject()->AddComponent<WallMarker>()->Mark(contact->transform(), direction->transform());

        run = Spawn<WallRun>({0.5f, 1, 0}, [](WallRun& w) { w.wallRunMask = 1u << kObstacleLayer; });
        Frames(1);  // the scheduler takes its abilities in its first frame
        mover->SetPosition({0.5f, 1, 0});
        const vl::Vector3 heading{std::sqrt(1.f - alongRun * alongRun), 0, alongRun};
        mover->transform()->set_rotation(vl::Quaternion::LookRotation(heading));
        mover->SetVelocity({0, rise, 0});
        Frames(1);
    }
    WallRun* run = nullptr;
};

struct Approach {
    const char* name;
    float alongRun;  // share of the heading along the run direction
    float rise;      // m/s upward at the wall
    bool runs;
};
void PrintTo(const Approach& c, std::ostream* os) { *os << c.name; }

class WallRunStart : public WallRunTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(WallRunStart, OnlyWhileRisingAndHeadingAlongTheRun) {
    SpawnBesideWall(GetParam().alongRun, GetParam().rise);
    EXPECT_EQ(Current(run), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Approaches, WallRunStart,
                         ::testing::Values(Approach{"along_the_run_rising", 1.f, 3.f, true},
                                           Approach{"rising_at_just_1", 1.f, 1.f, false},
                                           Approach{"falling", 1.f, -2.f, false},
                                           Approach{"head_on", 0.f, 3.f, false},
                                           Approach{"just_under_a_tenth_along", 0.09f, 3.f, false},
                                           Approach{"a_little_more_along", 0.15f, 3.f, true}),
                         vl::test::CaseName{});

TEST_F(WallRunTest, RunsLevelOffTheWallThenGravityReturns) {
    SpawnBesideWall(1.f, 3.f);
    ASSERT_TRUE(Current(run));
    const float height = Feet().y;
    Seconds(0.3f);
    EXPECT_NEAR(Feet().x, 1.f - 0.3f, 0.02f) << "snapped 0.3 m off the wall";
    EXPECT_NEAR(Feet().y, height, 0.02f);
    EXPECT_GT(Feet().z, 1.f);
    EXPECT_FALSE(mover->UseGravity);

    ASSERT_TRUE(Until([&] { return !Current(run); }, 2.f * kWallRunClip));
    EXPECT_TRUE(mover->UseGravity);
    ASSERT_TRUE(Until([&] { return mover->IsGrounded(); }, 2.f)) << "falls once the run ends";
    EXPECT_NEAR(Feet().y, 0.f, 0.05f);
}

}  // namespace
}  // namespace character_test
