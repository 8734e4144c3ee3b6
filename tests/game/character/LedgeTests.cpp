// The ledge and ladder markers: which grab point a ledge offers for a hit, and a ladder's limits taken
// from its collider's bounds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/character/climbing/Ladder.h"
#include "game/character/climbing/Ledge.h"
#include "tests/support/CaseName.h"

namespace {

using Tarvick::Climbing::Ledge;
using vl::Vector3;

// One grab point at (0, 3, 0) facing -z (out of a wall whose face looks at -z), unless `points` is 0.
struct ClosestCase {
    // Shown as the name of the case, so it states the distance or tag that decides the result.
    const char* name;
    // Any value above 0 builds the point described above and also a second one at (5, 3, 0), which
    // must not be the one returned.
    int points;
    Vector3 hit;
    Vector3 normal;  // zero: the one-argument form
    bool limitTag;
    bool expectPoint;
};
void PrintTo(const ClosestCase& c, std::ostream* os) { *os << c.name; }

// Ledges need only scene objects and transforms, so this fixture does without the character set-up
// and just empties the engine before and after each case.
class LedgeClosestPoint : public ::testing::TestWithParam<ClosestCase> {
protected:
    void SetUp() override { vl::Engine::Reset(); }
    void TearDown() override { vl::Engine::Reset(); }
};

TEST_P(LedgeClosestPoint, OffersThePointOrNone) {
    const ClosestCase& c = GetParam();
    vl::GameObject* go = vl::GameObject::Create("Ledge");
    auto* ledge = go->AddComponent<Ledge>();
    vl::Transform* near = nullptr;
    if (c.points > 0) {
        vl::GameObject* point = vl::GameObject::Create("Point", go->transform());
        point->transform()->set_position({0, 3, 0});
        // Half a turn points the forward axis from +z to -z, which makes it agree with a hit
        // normal of (0, 0, -1).
        point->transform()->set_rotation(vl::Quaternion::Euler(0, 180, 0));
        if (c.limitTag) point->set_tag("LedgeLimit");
        ledge->grabPoints.emplace_back(point->transform());
        near = point->transform();
        // Lies farther from each hit than the first point does. For a hit at x = 2 the distances
        // are 2 and 3, so picking this one would fail the case.
        vl::GameObject* far = vl::GameObject::Create("Far", go->transform());
        far->transform()->set_position({5, 3, 0});
        ledge->grabPoints.emplace_back(far->transform());
    }
    vl::Transform* got =
        c.normal == Vector3::zero ? ledge->GetClosestPoint(c.hit) : ledge->GetClosestPoint(c.hit, c.normal);
    EXPECT_EQ(got, c.expectPoint ? near : nullptr);
}

// The cases step over one condition at a time. With the same facing, 0.2 away gives the point and
// 0.3 gives none; at 0.3 a normal turned by 90 degrees brings it back, and so does the LedgeLimit
// tag, even from 2 away. The form without a normal applies none of this and takes the nearest.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgeClosestPoint,
    ::testing::Values(
        ClosestCase{"no points", 0, {0, 3, 0}, {0, 0, -1}, false, false},
        ClosestCase{"0.3 away facing the same way: none", 1, {0.3f, 3, 0}, {0, 0, -1}, false, false},
        ClosestCase{"0.3 away turned 90 degrees: the point", 1, {0.3f, 3, 0}, {1, 0, 0}, false, true},
        ClosestCase{"far LedgeLimit: the point", 1, {2, 3, 0}, {0, 0, -1}, true, true},
        ClosestCase{"within 0.25: the point", 1, {0.2f, 3, 0}, {0, 0, -1}, false, true},
        ClosestCase{"one argument: the nearest", 1, {2, 3, 0}, {0, 0, 0}, false, true}),
    vl::test::CaseName{});

// The box is centred at (0, 2, 0) with size (1, 4, 0.2), so its bounds run from (-0.5, 0, -0.1) to
// (0.5, 4, 0.1). The top limit is the upper corner of those bounds and the bottom limit the lower
// one, not points on the ladder's middle line. Height and width are their differences in y and x,
// 4 and 1.
TEST(LadderBound, TakesItsLimitsFromItsBoxBounds) {
    vl::Engine::Reset();
    vl::GameObject* go = vl::GameObject::Create("Ladder");
    go->transform()->set_position({0, 2, 0});
    go->AddComponent<vl::BoxCollider>()->set_size({1, 4, 0.2f});
    auto* ladder = go->AddComponent<LadderBound>();
    vl::GameObject* direction = vl::GameObject::Create("Direction");
    ladder->climbDirection = direction->transform();

    const Vector3 top = ladder->TopLimitPos();
    const Vector3 bottom = ladder->BottomLimitPos();
    EXPECT_NEAR(top.x, 0.5f, 1e-4f);
    EXPECT_NEAR(top.y, 4.f, 1e-4f);
    EXPECT_NEAR(top.z, 0.1f, 1e-4f);
    EXPECT_NEAR(bottom.x, -0.5f, 1e-4f);
    EXPECT_NEAR(bottom.y, 0.f, 1e-4f);
    EXPECT_NEAR(bottom.z, -0.1f, 1e-4f);
    EXPECT_NEAR(ladder->Height(), 4.f, 1e-4f);
    EXPECT_NEAR(ladder->Width(), 1.f, 1e-4f);
    vl::Engine::Reset();
}

}  // namespace
