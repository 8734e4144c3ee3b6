// The short climb on its own at a 1 m ledge: never from the ground, the root matched onto the top by the
// end of the matching window, and what the climb takes the character off at its start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "game/character/abilities/ShortClimb.h"
#include "game/foundation/ports/IPushZone.h"
#include "game/foundation/tools/Sensor_Collider.h"
#include "tests/game/character/TraversalTest.h"

namespace character_test {
namespace {

using Tarvick::Abilities::ShortClimb;

// A push zone that only records whom it was told to let go of.
class RecordingPushZone final : public vl::Component, public IPushZone {
public:
    std::vector<vl::GameObject*> released;
    void RemoveTarget(vl::GameObject* obj) override { released.push_back(obj); }
};

// The ledge's face lies 0.5 m ahead of the feet, its top 1 m above the ground.
constexpr float kFace = 0.5f;

class ShortClimbTest : public TraversalTest {
protected:
    void SpawnBeforeLedge(const vl::Vector3& feet) {
        Obstacle("Ledge", {0, 0.5f, kFace + 1.f}, {3, 1, 2});
        climb = Spawn<ShortClimb>(feet, [](ShortClimb& c) { c.shortClimbMask = 1u << kObstacleLayer; });
    }
    float ClipTime() const {
        const vl::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        return state.IsName("Short Climb") && !animator->IsInTransition(0) ? state.normalizedTime : 0.f;
    }
    ShortClimb* climb = nullptr;
};

TEST_F(ShortClimbTest, NeverStartsFromTheGroundThoughTheEdgeIsInReach) {
    SpawnBeforeLedge({0, 0, 0});
    Seconds(1.f);
    ASSERT_TRUE(mover->IsGrounded());
    EXPECT_TRUE(climb->FindEdge()) << "the edge alone would do";
    EXPECT_FALSE(climb->IsAbilityRunning());
}

TEST_F(ShortClimbTest, TheRootReachesTheMatchedSpotByTheEndOfTheWindow) {
    SpawnBeforeLedge({0, 0.3f, 0});
    ASSERT_TRUE(Until([&] { return Current(climb); }, 0.2f)) << "airborne at the edge";
    const vl::Vector3 target = climb->MatchPosition();
    EXPECT_NEAR(target.y, 1.f - 0.05f, 0.02f);
    EXPECT_GT(target.z, kFace) << "onto the top, past the face";

    ASSERT_TRUE(Until([&] { return ClipTime() >= ShortClimb::kMatchEnd; }, kShortClimbClip));
    EXPECT_LT(vl::Vector3::Distance(Feet(), target), 0.05f)
        << Feet().x << ", " << Feet().y << ", " << Feet().z;
    EXPECT_FALSE(mover->UseGravity);
    EXPECT_FALSE(controller->enabled());

    ASSERT_TRUE(Until([&] { return !Current(climb); }, kShortClimbClip));
    EXPECT_TRUE(mover->UseGravity);
    EXPECT_TRUE(controller->enabled());
    Frames(10);
    EXPECT_NEAR(Feet().y, 1.f, 0.06f) << "stands on the top";
}

// Push zones let go of the climber; a contact sensor only forgets destroyed colliders, so the climber's
// own collider stays in it until it leaves.
TEST_F(ShortClimbTest, StartReleasesThePushZoneAndLeavesTheSensorItsLiveColliders) {
    SpawnBeforeLedge({0, 0.3f, 0});
    auto* zone = vl::GameObject::Create("Push Zone")->AddComponent<RecordingPushZone>();
    auto* sensor = vl::GameObject::Create("Sensor")->AddComponent<Sensor_Collider>();
    vl::Collider* gone = Box("Crate", {5, 0.5f, 5}, {1, 1, 1});
    sensor->_collidingObjects.emplace_back(controller);
    sensor->_collidingObjects.emplace_back(gone);
    vl::Objects::DestroyImmediate(gone->gameObject());

    ASSERT_TRUE(Until([&] { return Current(climb); }, 0.2f));
    EXPECT_EQ(zone->released, std::vector<vl::GameObject*>{controller->gameObject()});
    ASSERT_EQ(sensor->_collidingObjects.size(), 1u);
    EXPECT_EQ(sensor->_collidingObjects[0].get(), controller);
}

}  // namespace
}  // namespace character_test
