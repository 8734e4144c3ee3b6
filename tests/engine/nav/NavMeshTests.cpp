/*
 * Exercises the navigation mesh through its static interface: geometry goes in as registered
 * boxes, registered triangles or static colliders, and sample queries read back the nearest
 * walkable point. The mesh is built by the first query that needs it and then kept, so the order
 * of adding geometry, querying and invalidating matters. Mesh, scenes and settings are shared
 * engine state, which is why the fixture resets the engine around each test. Expected positions
 * are floor edges moved inwards by the agent radius, compared to within about a voxel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// Agent radius 0.5 by default: the mesh keeps half a metre from every edge, give or take a voxel.
constexpr float kRadius = 0.5f;
// Serves as the tolerance for positions, since the voxelised mesh can place an edge this far from
// the ideal one.
constexpr float kVoxel = 0.2f;

// Resetting on both sides keeps geometry from an earlier test out of this one, and this one's out
// of whatever runs next.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // A 20 x 20 m floor, top at y = 0, with a 4 x 4 m hole in the middle, as four registered boxes.
    static void FloorWithHole() {
        // The two long boxes cover x from -10 to -2 and from 2 to 10 at full depth. The short ones
        // fill the strip between them for z beyond 2 and -2, which leaves the square with |x| and
        // |z| below 2 open.
        NavMesh::AddBox({-6, -0.5f, 0}, {8, 1, 20});
        NavMesh::AddBox({6, -0.5f, 0}, {8, 1, 20});
        NavMesh::AddBox({0, -0.5f, 6}, {4, 1, 8});
        NavMesh::AddBox({0, -0.5f, -6}, {4, 1, 8});
    }

    // Makes a box from a collider on a game object, the other way in besides AddBox. The flag is a
    // parameter so that a test can show a non-static box being passed over.
    static GameObject* StaticBox(const char* name, Vector3 pos, Vector3 size, bool isStatic = true) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        go->isStatic = isStatic;
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }
};

TEST_F(NavMeshTest, NearestPointFromInsideAHoleIsItsEdgeLessTheAgentRadius) {
    FloorWithHole();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.mask, 1);
    // The hole's edge is 2 m from its centre and the mesh starts a radius beyond that, so about
    // 2.5.
    EXPECT_NEAR(hit.distance, 2.f + kRadius, kVoxel + 0.05f);
    EXPECT_NEAR(hit.position.y, 0.f, kVoxel);
    // The hole is square, so the larger of |x| and |z| tells how far out a point lies; the
    // straight distance would let corners through.
    EXPECT_GE(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.f + kRadius - kVoxel);
    EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, {0, 0, 0}), 1e-4f);
    EXPECT_GT(NavMesh::polygonCount(), 0);
}

struct SampleCase {
    const char* name;
    Vector3 from;
    float maxDistance;
    bool found;
    Vector3 expected;  // checked when found, within a voxel
};
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name << ": from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ") within "
        << c.maxDistance;
    if (c.found)
        *os << " finds (" << c.expected.x << ", " << c.expected.y << ", " << c.expected.z << ")";
    else
        *os << " finds nothing";
}
// Joins the resetting fixture with a parameter. WithParamInterface is needed because TestWithParam
// would bring in a second Test base.
class NavMeshSample : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavMeshSample, FindsTheNearestPointWithinTheDistanceOnly) {
    FloorWithHole();
    const auto& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, NavMesh::AllAreas), c.found) << c.name;
    EXPECT_EQ(hit.hit, c.found);
    // A miss leaves no position to compare, and a wrong result has already been reported above.
    if (!c.found || !hit.hit) return;
    EXPECT_NEAR(hit.position.x, c.expected.x, kVoxel) << c.name;
    EXPECT_NEAR(hit.position.y, c.expected.y, kVoxel) << c.name;
    EXPECT_NEAR(hit.position.z, c.expected.z, kVoxel) << c.name;
    EXPECT_LE(hit.distance, c.maxDistance);
}

// The distances decide the results. From the hole's centre the mesh is 2.5 away, so a limit of 2
// finds nothing. From z = 1.5 it is 1 away and is found. From x = 12 the outer edge at 10 less the
// radius is 9.5, which is 2.5 away and inside the limit of 3.
INSTANTIATE_TEST_SUITE_P(
    Level, NavMeshSample,
    ::testing::Values(SampleCase{"on the floor", {5, 0, 5}, 1.f, true, {5, 0, 5}},
                      SampleCase{"above the floor", {5, 1.5f, -5}, 2.f, true, {5, 0, -5}},
                      SampleCase{"hole too far from its edge", {0, 0, 0}, 2.f, false, {}},
                      SampleCase{"near the hole's edge", {0, 0, 1.5f}, 2.f, true, {0, 0, 2.5f}},
                      SampleCase{"beyond the outer edge", {12, 0, 0}, 3.f, true, {9.5f, 0, 0}},
                      SampleCase{"far below", {5, -30, 5}, 5.f, false, {}},
                      SampleCase{"zero distance off the mesh", {0, 0, 0}, 0.f, false, {}}),
    vl::test::CaseName{});

TEST_F(NavMeshTest, AreaMaskWithoutTheWalkableAreaFindsNothing) {
    FloorWithHole();
    NavMeshHit hit;
    // Bit 3 is not the area of this floor, whose hits carry mask 1, so the same point is found
    // with the next mask and not with this one.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.f, 1 << 3));
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.f, 1));
}

TEST_F(NavMeshTest, RandomPositionsLieOnTheMeshWithinTheRadius) {
    FloorWithHole();
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        Vector3 p;
        // The circle reaches from x = 0 to 6 and so overlaps the hole; a picker that ignored the
        // mesh would fail the last check in the loop.
        ASSERT_TRUE(NavMesh::RandomPosition({3, 0, 0}, 3.f, p));
        EXPECT_LE(Vector3::Distance(p, {3, 0, 0}), 3.f);
        EXPECT_NEAR(p.y, 0.f, kVoxel);
        EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.z)), 2.f + kRadius - kVoxel) << "in the hole";
    }
    Vector3 p;
    // The nearest mesh is 2.5 from the centre, out of reach of a radius of 1, so the call must
    // report failure.
    EXPECT_FALSE(NavMesh::RandomPosition({0, 0, 0}, 1.f, p));
}

TEST_F(NavMeshTest, SameSeedGivesTheSameRandomPositions) {
    FloorWithHole();
    std::vector<Vector3> first, second;
    // The seed is set again at the start of both passes, so the two lists match only if the
    // positions depend on nothing but the generator's state and the mesh.
    for (auto* out : {&first, &second}) {
        Random::InitState(42);
        for (int i = 0; i < 5; ++i) {
            Vector3 p;
            NavMesh::RandomPosition({-5, 0, 5}, 4.f, p);
            out->push_back(p);
        }
    }
    EXPECT_EQ(first, second);
}

// The boxes stand 30 m apart and the queries reach 1 m, so a hit can come from one box alone.
// Three of them each break one condition: not static, a trigger, or inactive.
TEST_F(NavMeshTest, BuildsFromStaticSolidCollidersOnly) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    StaticBox("Moving", {30, -0.5f, 0}, {10, 1, 10}, false);
    auto* trigger = StaticBox("Trigger", {-30, -0.5f, 0}, {10, 1, 10});
    trigger->GetComponent<BoxCollider>()->set_isTrigger(true);
    auto* off = StaticBox("Off", {0, -0.5f, 30}, {10, 1, 10});
    off->SetActive(false);

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({-30, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, hit, 1.f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, ABoxOnTheFloorIsAnObstacleWithATopOfItsOwn) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    StaticBox("Crate", {0, 1.5f, 0}, {4, 3, 4});  // top at y = 3, too high to step onto
    NavMeshHit hit;
    // Reaching just 0.5 m from y = 3, this query cannot fall back to the floor; it has to find the
    // crate's top.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 3.f, kVoxel);
    // Beside the crate the floor stays an agent radius away from its side.
    ASSERT_TRUE(NavMesh::SamplePosition({2.1f, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 2.f + kRadius, kVoxel);
}

TEST_F(NavMeshTest, MeshCollidersAndRegisteredTrianglesTakeTheClockwiseWindingAsUp) {
    auto quad = std::make_shared<MeshData>();
    // Seen from above with z pointing up the page, the corners run bottom left, top left, top
    // right, bottom right, which is clockwise, so both triangles face up.
    quad->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    auto* go = GameObject::Create("Deck");
    go->isStatic = true;
    go->transform()->set_position({0, 2, 0});
    go->AddComponent<MeshCollider>()->set_sharedMesh(quad);

    const std::vector<Vector3> verts = {{20, 0, -5}, {20, 0, 5}, {30, 0, 5}, {30, 0, -5}};
    const std::vector<int> upside = {0, 2, 1, 0, 3, 2};  // counter-clockwise from above: faces down
    // Facing down is not an input error: the triangles are accepted and get an id, but yield no
    // floor, as the last query shows.
    ASSERT_GT(NavMesh::AddTriangles(verts, upside), 0);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 2, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 2.f, kVoxel);
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool walkable;
};
void PrintTo(const SlopeCase& c, std::ostream* os) {
    *os << c.name << ": " << c.degrees << " degrees" << (c.walkable ? " is floor" : " is no floor");
}
class NavMeshSlope : public NavMeshTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(NavMeshSlope, FacesSteeperThanTheAgentSlopeAreNotFloor) {
    // The box turns about its own centre, so its top stays close to the query point at every angle
    // and the slope alone decides the result.
    NavMesh::AddBox({0, 0, 0}, {10, 0.5f, 10}, Quaternion::Euler(0, 0, GetParam().degrees));
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition({0, 0.25f, 0}, hit, 0.6f, NavMesh::AllAreas), GetParam().walkable)
        << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(Ramps, NavMeshSlope,
                         ::testing::Values(SlopeCase{"flat", 0.f, true}, SlopeCase{"gentle", 30.f, true},
                                           SlopeCase{"steep", 60.f, false}),
                         vl::test::CaseName{});

TEST_F(NavMeshTest, BuiltOnceAndRebuiltOnlyWhenInvalidated) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::isBuilt());
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::isBuilt());

    // A new collider does not mark the mesh as stale by itself. The query below still answers from
    // the old mesh until Invalidate is called, unlike AddBox and Remove, which take effect on the
    // next query.
    StaticBox("Annex", {20, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    NavMesh::Invalidate();
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_TRUE(NavMesh::SamplePosition({20, 0, 0}, hit, 1.f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, RegisteredGeometryChangesRebuildAndGoWithTheirScene) {
    FloorWithHole();
    NavMeshHit hit;
    ASSERT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // The patch fills the hole exactly. Its id is the handle that Remove needs to open the hole
    // again.
    const int patch = NavMesh::AddBox({0, -0.5f, 0}, {4, 1, 4});
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    NavMesh::Remove(patch);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));

    Scene* level = Engine::CreateScene("Level2", 2);
    Scene* first = &Engine::ActiveScene();
    // Registered geometry goes with the scene that is active when it is added, so the switch has
    // to come before AddBox. Otherwise unloading the first scene would take this box along.
    Engine::SetActiveScene(level);
    NavMesh::AddBox({50, -0.5f, 0}, {10, 1, 10});
    EXPECT_TRUE(NavMesh::SamplePosition({50, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_TRUE(
        NavMesh::SamplePosition({5, 0, 5}, hit, 1.f, NavMesh::AllAreas));  // the first scene is still loaded
    Engine::UnloadScene(first);
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({50, 0, 0}, hit, 1.f, NavMesh::AllAreas));

    Engine::Reset();
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 0}, hit, 1.f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, BadInputIsRefusedWithAnError) {
    LogCapture log;
    EXPECT_EQ(NavMesh::AddBox({0, 0, 0}, {0, 1, 1}), -1);
    const std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // With three vertices the highest valid index is 2.
    EXPECT_EQ(NavMesh::AddTriangles(v, std::vector<int>{0, 1, 3}), -1);
    // Two indices do not make a whole triangle.
    EXPECT_EQ(NavMesh::AddTriangles(v, std::vector<int>{0, 1}), -1);
    NavMeshHit hit;
    FloorWithHole();
    // The floor is in place by now, so the next two queries fail because of the NaN and the
    // negative distance and not for want of a mesh.
    EXPECT_FALSE(NavMesh::SamplePosition({std::nanf(""), 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, -1.f, NavMesh::AllAreas));
    NavMeshBuildSettings bad;
    bad.agentRadius = 0.f;
    NavMesh::SetBuildSettings(bad);
    EXPECT_FLOAT_EQ(NavMesh::buildSettings().agentRadius, 0.5f);
    // One error per refusal: the flat box, two index lists, two queries and the settings, whose
    // old radius stays in force.
    EXPECT_EQ(log.Count("NavMesh:"), 6);
}

TEST_F(NavMeshTest, AnEmptySceneWarnsAndAnswersNothing) {
    LogCapture log;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.f, NavMesh::AllAreas));
    // The empty result counts as built, so asking again neither rebuilds nor repeats the warning.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.f, NavMesh::AllAreas));
    EXPECT_EQ(log.Count("no static walkable geometry"), 1);  // one build, not one per query
}

TEST_F(NavMeshTest, ALargerAgentKeepsFurtherFromEdges) {
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.f;
    NavMesh::SetBuildSettings(wide);
    FloorWithHole();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.f, NavMesh::AllAreas));
    // The hole's edge at 2 plus the radius of 1; the margin is wider than in the other tests.
    EXPECT_NEAR(hit.distance, 3.f, 0.4f);
    NavMesh::SetBuildSettings(NavMeshBuildSettings{});
}

}  // namespace
