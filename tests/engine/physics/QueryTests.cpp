// Rays, shape casts and overlaps on one small fixture scene.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

// Builds a small scene of four colliders and compares the answers of raycasts, shape casts,
// overlaps and checks with distances worked out by hand from the shapes' faces. Parameterised
// suites run tables of cases through one test body, and their case structs carry the text that
// labels a failure. Apart from the tests that call Steps, queries run with no engine step at all,
// so new and changed colliders must be visible straight away. The order of creation in
// QueryTest::SetUp matters, because overlap results are expected in that order.
constexpr int kZoneLayer = 8;

// Wall: box 2x2x1 at z 5 (front face z 4.5). Ball: sphere r 0.5 at x 5. Zone: trigger box 2 at z 10 on
// layer 8. Far: box 2 at z 20 (front face z 19).
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Wall, zone and far lie in one line along z, so a forward ray from the origin can meet
        // them in turn, while the ball sits aside on the x axis.
        wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
        ball = Sphere("Ball", {5, 0, 0}, 0.5f);
        zone = Box("Zone", {0, 0, 10}, {2, 2, 2}, true, kZoneLayer);
        far = Box("Far", {0, 0, 20}, {2, 2, 2});
    }
    BoxCollider* wall = nullptr;
    SphereCollider* ball = nullptr;
    BoxCollider* zone = nullptr;
    BoxCollider* far = nullptr;
};

// The rows of the table fill this struct by position, so the order of the fields is part of the
// table's format.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggerInteraction q;
    const char* expected;  // "" for a miss
    float distance;
};
// GoogleTest finds this overload by argument lookup and uses it to describe a failing case in
// words instead of raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name << ": from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ") along ("
        << c.direction.x << ", " << c.direction.y << ", " << c.direction.z << ") up to " << c.maxDistance;
    if (*c.expected)
        *os << " hits " << c.expected << " at " << c.distance;
    else
        *os << " misses";
}

class RaycastCases : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, HitsTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.q);
    // This is an assertion and not an expectation, so the fields of hit are read only when the ray
    // was meant to hit and did.
    ASSERT_EQ(any, std::string(c.expected) != "") << c.name;
    if (any) {
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.name;
        // The reported point must lie on the ray at the reported distance. The direction is
        // normalised first because one case passes a vector of length 7, and distances are in
        // metres and not in multiples of that vector.
        EXPECT_NEAR((hit.point - (c.origin + c.direction.normalized() * hit.distance)).magnitude(), 0.f,
                    2e-3f)
            << c.name;
    }
}

constexpr auto kUse = QueryTriggerInteraction::UseGlobal;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kCollide = QueryTriggerInteraction::Collide;
// With every bit set the mask filters out no layer, so these cases depend only on geometry and on
// how triggers are treated.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Expected distances are the near face minus the start. From z 7 the zone's face at z 9 is 2 away
// and the far box's face at z 19 is 12 away; from z 5, inside the wall, the far box is 14 away.
// The length of 4.4 stops just short of the wall at 4.5, and an infinite length is accepted. The
// cases that reach the zone with kUse show that triggers are hit under the global default.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(
        RayCase{"wall ahead", {0, 0, 0}, {0, 0, 1}, 100, kAll, kUse, "Wall", 4.5f},
        RayCase{"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, kAll, kUse, "Wall", 4.5f},
        RayCase{"behind", {0, 0, 0}, {0, 0, -1}, 100, kAll, kUse, "", 0},
        RayCase{"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, kAll, kUse, "", 0},
        RayCase{"infinite length", {0, 0, 0}, {0, 0, 1}, INFINITY, kAll, kUse, "Wall", 4.5f},
        RayCase{"sphere", {0, 0, 0}, {1, 0, 0}, 100, kAll, kUse, "Ball", 4.5f},
        RayCase{
            "mask skips wall, reaches zone", {0, 0, 0}, {0, 0, 1}, 100, 1u << kZoneLayer, kUse, "Zone", 9.f},
        RayCase{"mask skips wall, zone ignored as trigger",
                {0, 0, 0},
                {0, 0, 1},
                100,
                1u << kZoneLayer,
                kIgnore,
                "",
                0},
        RayCase{"trigger by default", {0, 0, 7}, {0, 0, 1}, 100, kAll, kUse, "Zone", 2.f},
        RayCase{"trigger ignored", {0, 0, 7}, {0, 0, 1}, 100, Physics::kAllLayers, kIgnore, "Far", 12.f},
        RayCase{"default mask skips Ignore Raycast layer",
                {0, 0, 7},
                {0, 0, 1},
                100,
                Physics::kDefaultRaycastLayers,
                kCollide,
                "Zone",
                2.f},
        RayCase{"starts inside the wall: misses it",
                {0, 0, 5},
                {0, 0, 1},
                100,
                Physics::kAllLayers,
                kIgnore,
                "Far",
                14.f},
        RayCase{"starts inside the ball: misses it", {5, 0, 0}, {1, 0, 0}, 100, kAll, kUse, "", 0}),
    vl::test::CaseName{});

TEST_F(QueryTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
    // From z -3 the wall's face at z 4.5 is 7.5 away, followed by the zone and the far box. The
    // ball is off the ray, which leaves three hits.
    auto hits = Physics::RaycastAll({0, 0, -3}, {0, 0, 1}, 100, Physics::kAllLayers, kCollide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, wall);
    EXPECT_NEAR(hits[0].distance, 7.5f, 2e-3f);
    EXPECT_EQ(hits[1].collider, zone);
    EXPECT_EQ(hits[2].collider, far);
    // From inside the wall the wall is not reported; a short array keeps the nearest.
    RaycastHit buf[1];
    // Two colliders qualify here, the zone 4 away and the far box 14 away, but the array holds
    // one. The return value counts what was written, not what was found.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 5}, {0, 0, 1}, buf, 100, Physics::kAllLayers, kCollide), 1);
    EXPECT_EQ(buf[0].collider, zone);
}

TEST_F(QueryTest, ShapeCastsHitWhereTheShapeFirstTouches) {
    RaycastHit hit;
    // The distance is how far the centre travels: the wall's face at 4.5 minus the radius of 0.5
    // gives 4.0. The hit point is on the wall's surface, and the normal points back at the caster.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.0f, 3e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 3e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

    // Endpoints in either order give the same capsule.
    for (auto [a, b] : {std::pair{Vector3(0, -0.5f, 0), Vector3(0, 0.5f, 0)},
                        std::pair{Vector3(0, 0.5f, 0), Vector3(0, -0.5f, 0)}}) {
        // The capsule stands upright, so only its radius reaches forward: 4.5 - 0.3 = 4.2.
        ASSERT_TRUE(Physics::CapsuleCast(a, b, 0.3f, {0, 0, 1}, hit, 100));
        EXPECT_EQ(hit.collider, wall);
        EXPECT_NEAR(hit.distance, 4.2f, 3e-3f);
    }
    // A capsule lying along x wider than the wall still meets its face first.
    ASSERT_TRUE(Physics::CapsuleCast({-3, 0, 0}, {3, 0, 0}, 0.25f, {0, 0, 1}, hit, 100));
    // The capsule covers x -3 to 3 while the wall covers only -1 to 1. The touch therefore falls
    // on the capsule's side and not on its ends, at 4.5 - 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 3e-3f);

    // The second argument holds half extents, so the box reaches 0.5 ahead of its centre.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 3e-3f);
    // The sphere's lowest point is at y 2.5, and both solid boxes end at y 1.
    EXPECT_FALSE(Physics::SphereCast({0, 3, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::kAllLayers, kIgnore))
        << "passes above the wall and the far box";
}

// The entries are plain function pointers, which the table fills with lambdas that capture
// nothing. That lets one test body drive casts whose parameters differ.
struct StartInside {
    const char* kind;
    // Fills the span with hits and returns how many it wrote.
    int (*all)(std::span<RaycastHit>);
    // Performs the single-hit cast of the same shape from the same start.
    bool (*first)(RaycastHit&);
};
void PrintTo(const StartInside& c, std::ostream* os) { *os << c.kind << " cast starting inside the wall"; }

// Takes the wall and the far box from QueryTest; the zone between them is left out because the
// casts in the table ignore triggers.
class StartInsideCases : public QueryTest, public ::testing::WithParamInterface<StartInside> {};

// Each shape starts overlapping the wall's front face and moves forward.
TEST_P(StartInsideCases, FirstHitSkipsTheColliderAllReportsItAtZero) {
    const auto& c = GetParam();
    RaycastHit first;
    ASSERT_TRUE(c.first(first)) << c.kind;
    // The wall overlaps the shape at the start, so the single-hit cast passes over it and reports
    // the next collider.
    EXPECT_EQ(first.collider, far) << c.kind;
    // The array has room to spare, so a count of 2 is the real number of hits and not a limit set
    // by its size.
    RaycastHit hits[8];
    const int n = c.all(std::span<RaycastHit>(hits));
    ASSERT_EQ(n, 2) << c.kind;
    EXPECT_EQ(hits[0].collider, wall) << c.kind;
    // A start overlap has no meaningful touch point, so it is reported in a fixed form: distance
    // 0, point at the origin and a normal opposite to the direction of the cast. Callers must test
    // for distance 0 before using the point.
    EXPECT_EQ(hits[0].distance, 0.f) << c.kind;
    EXPECT_EQ(hits[0].point, Vector3::zero) << c.kind;
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1)) << c.kind;
    EXPECT_EQ(hits[1].collider, far) << c.kind;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StartInsideCases,
    ::testing::Values(
        StartInside{"sphere",
                    [](std::span<RaycastHit> h) {
                        // The sphere reaches from z 4.1 to z 4.7 and so starts 0.2 past the wall's
                        // face at 4.5.
                        return Physics::SphereCastNonAlloc({0, 0, 4.4f}, 0.3f, {0, 0, 1}, h, 100,
                                                           Physics::kAllLayers, kIgnore);
                    },
                    [](RaycastHit& h) {
                        return Physics::SphereCast({0, 0, 4.4f}, 0.3f, {0, 0, 1}, h, 100, Physics::kAllLayers,
                                                   kIgnore);
                    }},
        StartInside{"capsule",
                    [](std::span<RaycastHit> h) {
                        // The capsule is upright with the same radius and the same z, so it
                        // overlaps the face by the same 0.2.
                        return Physics::CapsuleCastNonAlloc({0, -0.5f, 4.4f}, {0, 0.5f, 4.4f}, 0.3f,
                                                            {0, 0, 1}, h, 100, Physics::kAllLayers, kIgnore);
                    },
                    [](RaycastHit& h) {
                        return Physics::CapsuleCast({0, -0.5f, 4.4f}, {0, 0.5f, 4.4f}, 0.3f, {0, 0, 1}, h,
                                                    100, Physics::kAllLayers, kIgnore);
                    }},
        StartInside{
            "deep inside",
            [](std::span<RaycastHit> h) {
                // This sphere covers z 4.9 to 5.1 and lies wholly within the wall, touching none
                // of its faces.
                return Physics::SphereCastNonAlloc({0, 0, 5}, 0.1f, {0, 0, 1}, h, 100, Physics::kAllLayers,
                                                   kIgnore);
            },
            [](RaycastHit& h) {
                return Physics::SphereCast({0, 0, 5}, 0.1f, {0, 0, 1}, h, 100, Physics::kAllLayers, kIgnore);
            }}),
    vl::test::CaseNameBy([](const StartInside& c) { return c.kind; }));

// A cast whose shape begins `gap` metres short of a face (negative: that far into it). Any overlap, however
// thin, is a start overlap; a shape just short of the face hits it at once. The wall's box is rounded by
// its margin, so these shapes meet its margin and not its core: where a quick overlap test on the cores,
// or one with a tolerance, would disagree with the exact distance.
struct StartGap {
    // Labels the failure messages and also becomes the generated test name.
    const char* name;
    const char* shape;  // "sphere", "capsule" or "box"
    // In metres; the sign alone decides whether the case is an overlap, and the overlaps field has
    // to agree with it.
    float gap;
    bool overlaps;
};
void PrintTo(const StartGap& c, std::ostream* os) { *os << c.name; }

class StartGapCases : public QueryTest, public ::testing::WithParamInterface<StartGap> {};

// Runs the same start through the single cast, the array cast and the overlap check, since all
// three must agree on whether the shape already touches the wall.
TEST_P(StartGapCases, AThinStartOverlapIsSkippedAThinGapIsAHit) {
    const StartGap& c = GetParam();
    const std::string shape = c.shape;
    // Each shape reaches 0.3 m ahead of its centre, toward the wall's front face at z 4.5.
    const Vector3 o(0, 0, 4.5f - 0.3f - c.gap), top = o + Vector3(0, 0.5f, 0),
                                                bottom = o - Vector3(0, 0.5f, 0);
    // The box uses the same 0.3 reach as the radius of the round shapes, so one centre position
    // serves all three.
    const Vector3 half(0.3f, 0.3f, 0.3f), fwd(0, 0, 1);
    RaycastHit first;
    RaycastHit all[8];
    int n = 0;
    bool check = false;
    if (shape == "sphere") {
        ASSERT_TRUE(Physics::SphereCast(o, 0.3f, fwd, first, 100, Physics::kAllLayers, kIgnore));
        n = Physics::SphereCastNonAlloc(o, 0.3f, fwd, all, 100, Physics::kAllLayers, kIgnore);
        check = Physics::CheckSphere(o, 0.3f, Physics::kAllLayers, kIgnore);
    } else if (shape == "capsule") {
        ASSERT_TRUE(Physics::CapsuleCast(bottom, top, 0.3f, fwd, first, 100, Physics::kAllLayers, kIgnore));
        n = Physics::CapsuleCastNonAlloc(bottom, top, 0.3f, fwd, all, 100, Physics::kAllLayers, kIgnore);
        check = Physics::CheckCapsule(bottom, top, 0.3f, Physics::kAllLayers, kIgnore);
    } else {
        // This overload takes the rotation before the distance, unlike the sphere and capsule
        // casts, which have none.
        ASSERT_TRUE(
            Physics::BoxCast(o, half, fwd, first, Quaternion::identity, 100, Physics::kAllLayers, kIgnore));
        check = Physics::CheckBox(o, half, Quaternion::identity, Physics::kAllLayers, kIgnore);
    }
    // The overlap check has to give the same verdict as the casts, however thin the overlap or the
    // gap is.
    EXPECT_EQ(check, c.overlaps) << c.name;
    if (c.overlaps) {
        EXPECT_EQ(first.collider, far) << c.name << ": the wall it starts on is skipped";
    } else {
        EXPECT_EQ(first.collider, wall) << c.name;
        // The tolerance of 0.5 mm can tell a 1 mm gap from zero but not a 10 micrometre one. For
        // the thin gaps, the collider that was hit is the telling check.
        EXPECT_NEAR(first.distance, c.gap, 5e-4f) << c.name;
    }
    if (shape == "box") return;  // boxes have no "All" cast
    // The array cast reports the wall in both situations; only its distance and normal show
    // whether it was a start overlap.
    ASSERT_EQ(n, 2) << c.name;
    EXPECT_EQ(all[0].collider, wall) << c.name;
    EXPECT_EQ(all[1].collider, far) << c.name;
    if (c.overlaps) {
        EXPECT_EQ(all[0].distance, 0.f) << c.name;
        EXPECT_EQ(all[0].normal, Vector3(0, 0, -1)) << c.name;
    } else {
        EXPECT_NEAR(all[0].distance, c.gap, 5e-4f) << c.name;
    }
}

// The 10 micrometre sphere cases lie on either side of the face, so a tolerance of even a tenth of
// a millimetre in the overlap test would turn one of them over.
INSTANTIATE_TEST_SUITE_P(Gaps, StartGapCases,
                         ::testing::Values(StartGap{"sphere 1 mm in", "sphere", -1e-3f, true},
                                           StartGap{"sphere 10 um in", "sphere", -1e-5f, true},
                                           StartGap{"sphere 10 um short", "sphere", 1e-5f, false},
                                           StartGap{"sphere 1 mm short", "sphere", 1e-3f, false},
                                           StartGap{"capsule 10 um in", "capsule", -1e-5f, true},
                                           StartGap{"capsule 1 mm short", "capsule", 1e-3f, false},
                                           StartGap{"box 10 um in", "box", -1e-5f, true},
                                           StartGap{"box 1 mm short", "box", 1e-3f, false}),
                         vl::test::CaseNameBy([](const StartGap& c) { return c.name; }));

TEST_F(QueryTest, OverlapsComeInCreationOrderAndFollowMasksAndTriggers) {
    // The zone is nearer the centre than the wall but was made later.
    auto found = Physics::OverlapSphere({0, 0, 8}, 3.6f);
    // The sphere covers z 4.4 to 11.6, which takes in the wall up to z 5.5 and the zone from z 9
    // but not the far box at z 19.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], wall);
    EXPECT_EQ(found[1], zone);
    // Ignoring triggers leaves the wall alone; the next line's layer mask leaves the zone alone.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 3.6f, Physics::kAllLayers, kIgnore).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 3.6f, 1u << kZoneLayer).size(), 1u);
    // The sphere ends at z 6.35 and 8.15, inside the empty stretch between the wall's back face at
    // 5.5 and the zone's front face at 9.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.25f}, 0.9f).empty()) << "between the two, touching neither";

    // Half extents again: the box runs from z 4.3 to 10.7 and meets the same two colliders.
    auto box = Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 3.2f});
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0], wall);
    // A rotated box: 45 degrees about y, its corner reaches the ball.
    EXPECT_EQ(Physics::OverlapBox({3.9f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)).size(), 1u);
    // Unrotated, the box reaches x 3.9 + 0.5 = 4.4, short of the ball's edge at 4.5. Turned by 45
    // degrees its corner reaches 3.9 + 0.707, about 4.61, which is why the check above finds the
    // ball.
    EXPECT_TRUE(Physics::OverlapBox({3.9f, 0, 0}, {0.5f, 0.5f, 0.5f}).empty());

    Collider* buf[1];
    // The capsule passes through both the wall and the zone, but only one slot is available.
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({0, 0, 3}, {0, 0, 12}, 0.2f, buf), 1) << "capped by the array";
    EXPECT_EQ(buf[0], wall);

    // The wall's top is at y 1. A radius of 0.25 reaches down to 0.95 from a height of 1.2, but
    // only to 1.05 from 1.3.
    EXPECT_TRUE(Physics::CheckSphere({0, 1.2f, 5}, 0.25f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.3f, 5}, 0.25f));
    EXPECT_TRUE(Physics::CheckCapsule({0, 5, 5}, {0, 0.5f, 5}, 0.1f)) << "end inside the wall";
    EXPECT_TRUE(Physics::CheckCapsule({0, 0.5f, 5}, {0, 5, 5}, 0.1f)) << "either order";
    // The sphere lies wholly inside the zone, so the result depends on the trigger setting alone.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, 0.5f, Physics::kAllLayers, kIgnore));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 10}, 0.5f, Physics::kAllLayers, kCollide));
}

// Sphere overlaps against boxes, spheres and capsules are worked out in closed form: probes just inside
// and outside each shape's surface, beside a capsule's side and past its end, at a box's rounded edge.
struct SphereProbe {
    const char* name;
    Vector3 centre;
    float radius;
    bool overlaps;
};
void PrintTo(const SphereProbe& c, std::ostream* os) { *os << c.name; }
class SphereProbes : public QueryTest, public ::testing::WithParamInterface<SphereProbe> {};

TEST_P(SphereProbes, MeetTheShapeNotItsBounds) {
    // A capsule lying along x (radius 0.5, 3 long) at (0, 0, -10), turned 30 degrees about z; the box
    // turned 45 degrees about y at (-10, 0, 0), 2 on a side.
    GameObject* lying = Make("Lying", {0, 0, -10});
    lying->transform()->set_rotation(Quaternion::Euler(0, 0, 30));
    auto* capsule = lying->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.5f);
    // The height includes the round ends: with radius 0.5 the inner segment runs 1 m to each side
    // of the centre and the tips lie at 1.5 m.
    capsule->set_height(3.f);
    // Direction 0 lays the capsule along its local x axis, which the 30 degree turn then tilts
    // upward.
    capsule->set_direction(0);
    BoxCollider* turned = Box("Turned", {-10, 0, 0}, {2, 2, 2});
    turned->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
    const SphereProbe& c = GetParam();
    EXPECT_EQ(Physics::CheckSphere(c.centre, c.radius), c.overlaps) << c.name;
}

// The tilted capsule's axis is (cos, sin) and its sideways direction is (-sin, cos). A probe
// placed a along the axis and d beside it is therefore at (cos * a - sin * d, sin * a + cos * d),
// as in the case with a 0.9 and d 0.7.
const float kCos30 = std::cos(30.f * Mathf::Deg2Rad), kSin30 = std::sin(30.f * Mathf::Deg2Rad);
const float kDiag = std::sqrt(2.f);  // the turned box's edge along x, from its centre (1 cm rounding off)
INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereProbes,
    ::testing::Values(
        SphereProbe{"capsule side, in", {-kSin30 * 0.7f, kCos30 * 0.7f, -10}, 0.205f, true},
        SphereProbe{"capsule side, out", {-kSin30 * 0.7f, kCos30 * 0.7f, -10}, 0.195f, false},
        SphereProbe{"capsule side near its end, out",
                    {kCos30 * 0.9f - kSin30 * 0.7f, kSin30 * 0.9f + kCos30 * 0.7f, -10},
                    0.195f,
                    false},
        SphereProbe{"capsule end, in", {kCos30 * 1.7f, kSin30 * 1.7f, -10}, 0.205f, true},
        SphereProbe{"capsule end, out", {kCos30 * 1.7f, kSin30 * 1.7f, -10}, 0.195f, false},
        SphereProbe{"ball, in", {5, 0.8f, 0}, 0.305f, true},
        SphereProbe{"ball, out", {5, 0.8f, 0}, 0.295f, false},
        SphereProbe{"turned box corner, in", {-10 + kDiag + 0.3f, 0, 0}, 0.31f, true},
        SphereProbe{"turned box corner, out", {-10 + kDiag + 0.3f, 0, 0}, 0.295f, false},
        SphereProbe{"inside the turned box's bounds, off its face", {-10 + 0.955f, 0, 0.955f}, 0.3f, false}),
    vl::test::CaseNameBy([](const SphereProbe& c) { return c.name; }));

TEST_F(QueryTest, TransformChangesAndActivityAreSeenAtOnce) {
    // No step is taken anywhere in this test, so each query has to pick up the change made just
    // before it. With the centre at z 3 the near face is at 2.5.
    wall->transform()->set_position({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);

    wall->set_enabled(false);
    // Triggers are ignored so that the ray passes the zone and reaches the far box, which proves
    // that the disabled wall is out of the way.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, kIgnore));
    EXPECT_EQ(hit.collider, far);
    wall->set_enabled(true);
    // Deactivating the object has to hide the collider even though the collider itself is still
    // enabled.
    wall->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.1f));
    wall->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f));

    // Scale and shape changes rebuild the shape.
    wall->transform()->set_localScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The depth of 1 is doubled by the scale, so the wall covers z 2 to 4.
    EXPECT_NEAR(hit.distance, 2.f, 2e-3f);
    // The size is multiplied by the scale that is still in force: 2.5 * 2 = 5 deep.
    wall->set_size({2, 2, 2.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 2e-3f) << "now 5 deep, reaching back to z 0.5";
}

// A static collider that has settled (stepped a few times, so the world no longer refreshes it on its own),
// then changed through its own transform or its parent's: rays find it at its new place only, at once and
// after more steps.
struct StaticChange {
    const char* name;
    Vector3 gateLocal;  // the gate's local position under the rig (was 0, 0, 5)
    Vector3 rigPosition;
    float rigYaw;  // degrees
    float rigScale;
    Vector3 newCentre;
    float newTop;  // height of the gate's top face
};
// Built on PhysicsTest and not QueryTest, because the wall there stands at (0, 0, 5), the very
// place that has to be empty after the change.
class MovedStatics : public PhysicsTest, public ::testing::WithParamInterface<StaticChange> {};

TEST_P(MovedStatics, AreFoundAtTheirNewPlaceOnly) {
    const StaticChange& c = GetParam();
    GameObject* rig = Make("Rig", Vector3::zero);
    BoxCollider* gate = Box("Gate", {0, 0, 5}, {1, 1, 1});
    // The rig is at the origin without rotation or scale, so taking it as parent leaves the gate
    // at (0, 0, 5).
    gate->transform()->SetParent(rig->transform());
    Steps(3);
    // All four properties are set in each case, but each row changes just one of them from its
    // starting value, so a failure names the kind of change that was not followed.
    gate->transform()->set_localPosition(c.gateLocal);
    rig->transform()->set_position(c.rigPosition);
    rig->transform()->set_rotation(Quaternion::Euler(0, c.rigYaw, 0));
    rig->transform()->set_localScale(Vector3::one * c.rigScale);
    // Casts from 5 m above the given point, so the distance to the gate is 5 minus the height of
    // its top face.
    auto down = [](const Vector3& p, RaycastHit& hit) {
        return Physics::Raycast(p + Vector3(0, 5, 0), Vector3::down, hit, 10);
    };
    // The first round runs before any step and the second after three more, which catches both a
    // late refresh and a step that puts back the old place.
    for (const char* when : {"at once", "after steps"}) {
        RaycastHit hit;
        ASSERT_TRUE(down(c.newCentre, hit)) << c.name << ", " << when;
        EXPECT_EQ(hit.collider, gate);
        EXPECT_NEAR(hit.distance, 5.f - c.newTop, 2e-3f) << c.name << ", " << when;
        // No row leaves the gate above its old centre; even the doubled one covers only z 9 to 11.
        // A hit here would mean that a stale shape is still in the world.
        EXPECT_FALSE(down({0, 0, 5}, hit)) << c.name << ", " << when << ": still at its old place";
        Steps(3);
    }
}
// The last two rows move the gate without touching its own transform: a yaw of 90 degrees carries
// (0, 0, 5) to (5, 0, 0), and a scale of 2 puts it at z 10 with its top at 0.5 * 2 = 1.
INSTANTIATE_TEST_SUITE_P(
    Changes, MovedStatics,
    ::testing::Values(StaticChange{"moved", {3, 0, 5}, Vector3::zero, 0.f, 1.f, {3, 0, 5}, 0.5f},
                      StaticChange{"parent moved", {0, 0, 5}, {3, 0, 0}, 0.f, 1.f, {3, 0, 5}, 0.5f},
                      StaticChange{"parent turned", {0, 0, 5}, Vector3::zero, 90.f, 1.f, {5, 0, 0}, 0.5f},
                      StaticChange{"parent scaled", {0, 0, 5}, Vector3::zero, 0.f, 2.f, {0, 0, 10}, 1.f}),
    [](const ::testing::TestParamInfo<StaticChange>& p) {
        std::string n = p.param.name;
        // GoogleTest accepts only letters, digits and underscores in generated names, so the
        // spaces are replaced.
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// Queries refresh only the colliders whose transforms moved; colliders sharing one object are found
// through each other, so removing one of them must leave the others followed.
TEST_F(QueryTest, CollidersSharingAnObjectFollowItAfterOneLeaves) {
    GameObject* post = Make("Post", {10, 0, 0});
    auto* low = post->AddComponent<BoxCollider>();
    auto* mid = post->AddComponent<SphereCollider>();
    auto* high = post->AddComponent<BoxCollider>();
    // Raising this box by 3 lets a small probe find it without touching the two colliders at the
    // post's centre.
    high->set_center({0, 3, 0});
    Steps(2);
    // The middle collider leaves first and then the one that was added first, so removal is tried
    // at different places among the three.
    for (Collider* leaving : std::initializer_list<Collider*>{mid, low}) {
        leaving->set_enabled(false);
        // The post moves on by 10 in each round, to z 10 and then to z 20, so the probe behind it
        // tests the place it has just left.
        post->transform()->set_position(post->transform()->position() + Vector3(0, 0, 10));
        const Vector3 at = post->transform()->position();
        EXPECT_TRUE(Physics::CheckSphere(at + Vector3(0, 3, 0), 0.1f)) << "the top box followed";
        // True in the first round, where only the sphere is gone, and false in the second, where
        // the bottom box has been disabled too.
        EXPECT_EQ(Physics::CheckSphere(at, 0.1f), leaving != low)
            << "the bottom box, while enabled, followed";
        EXPECT_FALSE(Physics::CheckSphere(at - Vector3(0, 0, 10), 0.1f)) << "nothing stayed behind";
    }
    // The box was off while the post moved from z 10 to z 20, so it must take the current
    // transform on its return and not the one it left with.
    low->set_enabled(true);
    EXPECT_TRUE(Physics::CheckSphere(post->transform()->position(), 0.1f)) << "re-enabled where it now is";
    low->set_enabled(false);  // the one that joined last leaves first
    post->transform()->set_position({-10, 0, 0});
    EXPECT_TRUE(Physics::CheckSphere({-10, 3, 0}, 0.1f)) << "the top box still follows";
}

TEST_F(QueryTest, PersistentObjectsStayQueryable) {
    // This moves the ball's object to the persistent scene, and queries must not be limited to the
    // scene it came from.
    Objects::DontDestroyOnLoad(ball->gameObject());
    EXPECT_TRUE(ball->gameObject()->scene()->isPersistent());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, ball);
}

TEST_F(QueryTest, BodyCollidersReportTheirBody) {
    // At y 5 the cart is clear of the fixture's colliders, so the forward ray can meet only its
    // panel.
    GameObject* root = Make("Cart", {0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    GameObject* child = GameObject::Create("Panel", root->transform());
    child->transform()->set_localPosition({0, 0, 2});
    auto* panel = child->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, panel);
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit names the child's collider, but its transform is that of the body's object. Code
    // that needs the child itself has to go through the collider.
    EXPECT_EQ(hit.transform, root->transform());
    // The panel's centre is 2 ahead and its face half a metre nearer.
    EXPECT_NEAR(hit.distance, 1.5f, 2e-3f);
    // The body moves; its child collider goes along.
    root->transform()->set_position({0, 5, 1});
    // Only the root was moved, yet the child's collider must be 1 m further away, again without a
    // step.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
}

TEST_F(QueryTest, MeshCollidersAnswerRaysAndOverlaps) {
    auto quad = std::make_shared<MeshData>();
    quad->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* floor = Make("Floor", {0, -3, 0});
    auto* tri = floor->AddComponent<MeshCollider>();
    tri->set_sharedMesh(quad);
    RaycastHit hit;
    // The point (0.5, 0.5) lies on the diagonal shared by both triangles of the quad, so the ray
    // also tests that there is no gap along the common edge.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, tri);
    EXPECT_NEAR(hit.distance, 3.f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    // On the shared edge either triangle may be reported, so the test asks only for a valid index.
    EXPECT_GE(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::SphereCast({0.5f, 0, 0.5f}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 2.5f, 3e-3f);
    // The probes come from below the floor at y -3: 0.2 away is within the radius of 0.25 and 0.3
    // is not. The mesh is a surface that can be touched from underneath, with no solid volume
    // beneath it.
    EXPECT_TRUE(Physics::CheckSphere({0, -3.2f, 0}, 0.25f));
    EXPECT_FALSE(Physics::CheckSphere({0, -3.3f, 0}, 0.25f));

    auto cube = std::make_shared<MeshData>();
    // The three low bits of i choose the signs of x, y and z; i = 5 has bits 0 and 2 set and gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    GameObject* hull = Make("Hull", {0, 0, -5});
    auto* convex = hull->AddComponent<MeshCollider>();
    // The cube mesh holds points but no triangles, so the collider is made convex before it
    // receives the mesh, and its shape comes from the points alone.
    convex->set_convex(true);
    convex->set_sharedMesh(cube);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, convex);
    EXPECT_NEAR(hit.distance, 4.5f, 3e-3f);
    // A convex mesh counts as solid, so a ray from its centre passes out without a hit, just as
    // with the box and the sphere.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, -1}, hit)) << "starts inside the hull";
    EXPECT_NEAR(convex->ClosestPoint({0, 0, 0}).z, -4.5f, 3e-3f);
}

TEST_F(QueryTest, ClosestPointAndBounds) {
    EXPECT_NEAR((wall->ClosestPoint({0, 0, 0}) - Vector3(0, 0, 4.5f)).magnitude(), 0.f, 2e-3f);
    // Compared exactly and not within a tolerance, since a point inside has to come back
    // unchanged.
    EXPECT_EQ(wall->ClosestPoint({0.2f, 0.1f, 5}), Vector3(0.2f, 0.1f, 5)) << "inside: the point itself";
    EXPECT_NEAR((ball->ClosestPoint({0, 0, 0}) - Vector3(4.5f, 0, 0)).magnitude(), 0.f, 2e-3f);
    const Bounds b = wall->bounds();
    EXPECT_NEAR((b.center - Vector3(0, 0, 5)).magnitude(), 0.f, 1e-4f);
    // The tolerance of 0.1 mm leaves no room for bounds that are padded beyond the size of the
    // collider.
    EXPECT_NEAR((b.size() - Vector3(2, 2, 1)).magnitude(), 0.f, 1e-4f);
}

TEST_F(QueryTest, NonFiniteInputIsAnErrorAndHitsNothing) {
    LogCapture log;
    RaycastHit hit;
    // A bad origin, a bad radius and a bad centre are tried in turn, and each has to log one
    // error. An infinite ray length is a different matter and is accepted in the raycast cases.
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, NAN, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, INFINITY, 0}, 1.f).empty());
    EXPECT_EQ(log.Count("nothing is hit"), 3);
    // A zero vector is finite, so it counts as an empty query and not as an error; the log count
    // stays at 3.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero, hit)) << "zero direction: nothing, silently";
    EXPECT_EQ(log.Count("nothing is hit"), 3);
}

}  // namespace
