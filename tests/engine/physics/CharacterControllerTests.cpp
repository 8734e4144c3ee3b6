// The capsule mover: height 2, radius 0.28, skin 0.08, step 0.3, slope limit 45, feet at the object's origin.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

constexpr float kDt = 1.f / 60.f;

// Gives each test a flat ground with its top at y = 0 and one character standing on it. Tests add
// their own obstacles and then move the character directly or through Walk.
class ControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        // The feet start 0.02 up, which is the resting gap of a quarter of the 0.08 skin.
        cc = Character({0, 0.02f, 0});
    }
    static CharacterController* Character(const Vector3& feet, const char* name = "Hero") {
        GameObject* go = Make(name, feet);
        auto* c = go->AddComponent<CharacterController>();
        c->set_height(2.f);
        c->set_radius(0.28f);
        c->set_skinWidth(0.08f);
        c->set_stepOffset(0.3f);
        c->set_slopeLimit(45.f);
        // Half the height up, so that the capsule's lowest point coincides with the object's
        // origin and Feet can return the plain position.
        c->set_center({0, 1, 0});
        go->AddComponent<Recorder>();
        return c;
    }
    // A 4 wide, 0.2 thick plank rising at `degrees` from z = 1, its top surface meeting the ground there.
    static void Ramp(float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        const Vector3 dir(0, std::sin(a), std::cos(a));
        const Quaternion rot = Quaternion::LookRotation(dir, Vector3::up);
        const Vector3 normal = rot * Vector3::up;
        // From the foot of the ramp, half its length of 10 along the slope and half its thickness
        // of 0.2 below the surface gives the box's centre. The top edge then starts at z = 1, y =
        // 0 whatever the angle.
        auto* b = Box("Ramp", Vector3(0, 0, 1) + dir * 5.f - normal * 0.1f, {4, 0.2f, 10});
        b->transform()->set_rotation(rot);
    }
    // Walks for `seconds` at horizontal velocity v with the game's gravity and ground stick.
    void Walk(const Vector3& v, float seconds) {
        // Adding 0.5 rounds to the nearest number of steps; plain truncation could lose one when
        // the division comes out just below a whole number. 1.2 seconds gives 72 steps and kDt
        // gives one.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            // While grounded and falling, the speed is held at -2 instead of building up, which
            // presses the capsule down enough to follow the ground. Otherwise gravity is added, so
            // walking off an edge starts a fall from -2 and not from a large stored speed.
            vy = cc->isGrounded() && vy < 0 ? -2.f : vy - 35.f * kDt;
            cc->Move(Vector3(v.x, vy, v.z) * kDt);
        }
    }
    Vector3 Feet() const { return cc->transform()->position(); }

    BoxCollider* ground = nullptr;
    CharacterController* cc = nullptr;
    // Vertical speed, kept between calls so that consecutive walks continue one motion.
    float vy = 0.f;
};

TEST_F(ControllerTest, StandsOnFlatGroundGrounded) {
    // Asks for 0.1 down with about 0.02 free, so the ground has to stop it.
    const CollisionFlags f = cc->Move({0, -0.1f, 0});
    EXPECT_EQ(f, Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet().y, 0.f, 0.025f);
    EXPECT_GE(Feet().y, 0.f);
    EXPECT_TRUE(cc->Move({0, -0.001f, 0}) & Below) << "ground within the skin counts";
    EXPECT_EQ(cc->Move({0.1f, 0, 0}), Below) << "a grounded walk steps down onto the ground again";
    EXPECT_NEAR(Feet().y, 0.f, 0.025f);
    EXPECT_EQ(Journal().front(), "Hero ControllerHit Ground");
}

struct Slope {
    const char* name;
    float degrees;
    bool climbs;
};
void PrintTo(const Slope& c, std::ostream* os) {
    *os << c.name << ": " << c.degrees << " degrees, " << (c.climbs ? "climbs" : "stays below");
}
class Slopes : public ControllerTest, public ::testing::WithParamInterface<Slope> {};

TEST_P(Slopes, WalksUpOnlyGentleSlopes) {
    Ramp(GetParam().degrees);
    // 9 m of walking, with the ramp starting after 1 m, is enough to tell a climb from being held
    // at the foot.
    Walk({0, 0, 3}, 3.f);
    if (GetParam().climbs) {
        EXPECT_GT(Feet().y, 2.f) << GetParam().degrees;
        EXPECT_GT(Feet().z, 5.f);
    } else {
        EXPECT_LT(Feet().y, 0.3f) << GetParam().degrees;
        EXPECT_LT(Feet().z, 1.5f);
    }
}
INSTANTIATE_TEST_SUITE_P(Ramps, Slopes,
                         ::testing::Values(Slope{"under the limit", 30.f, true},
                                           Slope{"over the limit", 60.f, false}),
                         vl::test::CaseName{});

struct Step {
    const char* name;
    float height;
    bool climbs;
};
void PrintTo(const Step& c, std::ostream* os) {
    *os << c.name << ": " << c.height << " high, " << (c.climbs ? "climbs" : "stays below");
}
class Steps_ : public ControllerTest, public ::testing::WithParamInterface<Step> {};

TEST_P(Steps_, ClimbsOnlyUpToStepOffset) {
    const float h = GetParam().height;
    Box("Step", {0, h / 2, 2}, {4, h, 2});  // from z 1 to 3
    // 2.4 m of walking ends on top of the step, past its face at z = 1 but short of its far side
    // at 3.
    Walk({0, 0, 2}, 1.2f);
    if (GetParam().climbs) {
        EXPECT_NEAR(Feet().y, h, 0.03f) << h;
        EXPECT_GT(Feet().z, 2.f);
    } else {
        EXPECT_NEAR(Feet().y, 0.f, 0.03f) << h;
        // The centre cannot come nearer to the face than the radius of 0.28; 0.27 leaves a
        // centimetre for error.
        EXPECT_LT(Feet().z, 1.f - 0.27f);
        EXPECT_TRUE(cc->collisionFlags() & Sides);
    }
}
INSTANTIATE_TEST_SUITE_P(Ledges, Steps_,
                         ::testing::Values(Step{"under the offset", 0.25f, true},
                                           Step{"over the offset", 0.4f, false}),
                         vl::test::CaseName{});

// Either side of stepOffset (0.3): the ledge is measured from the ground the capsule stands on, not from its
// feet, which float the contact gap (a quarter of the skin) above that ground.
struct Ledge {
    float skin;
    float height;
    bool climbs;
};
// Varies the skin together with the height, because the skin sets how high the feet float. With a
// skin of 0.08 the gap is 0.02, so a limit measured from the feet would reach 0.32 and wrongly
// accept the 0.31 ledge.
class LedgeLimit : public ControllerTest, public ::testing::WithParamInterface<Ledge> {};

TEST_P(LedgeLimit, ClimbsNoHigherThanStepOffsetWhateverTheSkin) {
    const Ledge& c = GetParam();
    cc->set_skinWidth(c.skin);
    Box("Step", {0, c.height / 2, 2}, {4, c.height, 2});  // from z 1 to 3
    Walk({0, 0, 2}, 1.2f);
    if (c.climbs) {
        EXPECT_NEAR(Feet().y, c.height, 0.03f) << "skin " << c.skin << ", ledge " << c.height;
        EXPECT_GT(Feet().z, 2.f);
    } else {
        EXPECT_NEAR(Feet().y, 0.f, 0.03f) << "skin " << c.skin << ", ledge " << c.height;
        EXPECT_LT(Feet().z, 1.f - 0.27f);
        EXPECT_TRUE(cc->collisionFlags() & Sides);
    }
}
INSTANTIATE_TEST_SUITE_P(AroundTheLimit, LedgeLimit,
                         ::testing::Values(Ledge{0.04f, 0.29f, true}, Ledge{0.04f, 0.30f, true},
                                           Ledge{0.04f, 0.31f, false}, Ledge{0.08f, 0.29f, true},
                                           Ledge{0.08f, 0.30f, true}, Ledge{0.08f, 0.31f, false}),
                         [](const ::testing::TestParamInfo<Ledge>& p) {
                             // Test names may hold letters, digits and underscores, so the sizes
                             // are written in whole centimetres, such as skin4cm_ledge29cm.
                             // Rounding matters because 0.29f * 100 need not come out as exactly
                             // 29.
                             return "skin" + std::to_string(std::lround(p.param.skin * 100)) + "cm_ledge" +
                                    std::to_string(std::lround(p.param.height * 100)) + "cm";
                         });

TEST_F(ControllerTest, SlidesAlongAWallKeepingTheTangentialPart) {
    Box("Wall", {0, 1, 1.5f}, {10, 2, 1});  // face at z = 1
    cc->transform()->set_position({0, 0.02f, 0.4f});
    // Settles onto the ground first, so that the start position is taken from a resting capsule.
    cc->Move({0, -0.05f, 0});
    const Vector3 start = Feet();
    // The capsule's front is at z = 0.68, so the wall stops the z part after about 0.3 while the x
    // part must arrive whole.
    const CollisionFlags f = cc->Move({0.5f, 0, 0.5f});
    EXPECT_TRUE(f & Sides);
    EXPECT_NEAR(Feet().x - start.x, 0.5f, 2e-3f);
    EXPECT_LT(Feet().z, 1.f - 0.28f + 1e-3f);
    EXPECT_GT(Feet().z, 1.f - 0.28f - 0.03f);
    auto* rec = cc->GetComponent<Recorder>();
    // The ground reports hits as well, so the wall's entry has to be searched for by name.
    auto wallHit = std::find_if(rec->hits.begin(), rec->hits.end(), [](const ControllerColliderHit& h) {
        return h.collider->gameObject()->name() == "Wall";
    });
    ASSERT_NE(wallHit, rec->hits.end());
    // The normal points from the wall back towards the capsule.
    EXPECT_NEAR(wallHit->normal.z, -1.f, 1e-3f);
    EXPECT_NEAR(wallHit->moveDirection.magnitude(), 1.f, 1e-4f);
    EXPECT_EQ(wallHit->controller, cc);
}

TEST_F(ControllerTest, SetsAboveUnderACeiling) {
    Box("Ceiling", {0, 3, 0}, {4, 1, 4});  // underside at 2.5
    // The head is near 2 and the ceiling at 2.5, so about half of the requested metre is free.
    const CollisionFlags f = cc->Move({0, 1, 0});
    EXPECT_TRUE(f & Above);
    EXPECT_LE(Feet().y + 2.f, 2.5f);
    EXPECT_GT(Feet().y + 2.f, 2.45f);
    EXPECT_FALSE(cc->Move({0.2f, 0, 0}) & Above) << "walking under it while stepping is not Above";
}

TEST_F(ControllerTest, LandsFromTerminalVelocityOnAThinFloor) {
    // Without the usual ground, the thin floor is the one thing that can end the fall.
    Objects::DestroyImmediate(ground->gameObject());
    Box("Thin", {0, 0, 0}, {6, 0.1f, 6});  // top at 0.05
    cc->transform()->set_position({0, 12, 0});
    bool landed = false;
    for (int i = 0; i < 60; ++i) {
        // A frame covers 53 / 60, about 0.88 m, against a floor 0.1 thick, so testing just the end
        // positions would step right over it. The fall takes around 14 frames; the rest check that
        // the capsule stays up.
        landed |= (cc->Move({0, -53.f * kDt, 0}) & Below) != 0;
        ASSERT_GE(Feet().y, 0.05f - 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(Feet().y, 0.05f, 0.03f);
}

TEST_F(ControllerTest, IsPushedOutWhenItStartsInsideABox) {
    cc->gameObject()->set_layer(3);  // the checks below look at Default only, not at the capsule itself
    Box("Crate", {0.3f, 1, 0}, {1, 2, 1});  // overlaps the capsule by about 0.28 on x
    cc->Move(Vector3::zero);
    // The probe's radius is a centimetre under the capsule's, so resting against a face does not
    // count as overlap. It spans 0.03 to 1.97 above the feet, clear of the ground, and the mask 1u
    // selects layer 0.
    EXPECT_FALSE(
        Physics::CheckCapsule(Feet() + Vector3(0, 0.3f, 0), Feet() + Vector3(0, 1.7f, 0), 0.27f, 1u));
    // The crate's near face is at 0.3 - 0.5 = -0.2, so a capsule of radius 0.28 must end up around
    // -0.48.
    EXPECT_LT(Feet().x, -0.45f);
    // Deep inside: still comes out.
    Box("Block", {10, 1, 10}, {2, 2, 2});
    cc->transform()->set_position({10.2f, 0.5f, 10});
    cc->Move({0, -0.01f, 0});
    EXPECT_FALSE(
        Physics::CheckCapsule(Feet() + Vector3(0, 0.3f, 0), Feet() + Vector3(0, 1.7f, 0), 0.27f, 1u));
}

TEST_F(ControllerTest, HoldsStillPushedIntoACorner) {
    Box("WallX", {1.5f, 1, 0}, {1, 2, 6});  // face at x = 1
    Box("WallZ", {0, 1, 1.5f}, {6, 2, 1});  // face at z = 1
    // One second to reach the corner and settle before the measuring starts.
    Walk({3, 0, 3}, 1.f);
    Vector3 mn = Feet(), mx = Feet();
    // Keeps pushing for another second and records the extent of the positions. Comparing just the
    // first and last would miss a capsule that jitters between the two walls.
    for (int i = 0; i < 60; ++i) {
        Walk({3, 0, 3}, kDt);
        mn = Vector3::Min(mn, Feet());
        mx = Vector3::Max(mx, Feet());
    }
    EXPECT_LT((mx - mn).magnitude(), 1e-3f);
    EXPECT_NEAR(Feet().x, 1.f - 0.28f, 0.03f);
    EXPECT_NEAR(Feet().z, 1.f - 0.28f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, DisabledItIsOutOfQueriesAndTriggersAndDoesNotMove) {
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<Recorder>();
    // Trigger events are delivered by the physics step, so one must run before the count is read,
    // and again after disabling.
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerEnter Hero"), 1) << "the controller takes part in triggers";
    RaycastHit hit;
    // The ray would meet the trigger zone at x = -1 first; ignoring triggers lets it go on to the
    // controller.
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit, 10, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, cc);

    cc->set_enabled(false);
    EXPECT_FALSE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit, 10, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    // A disabled controller refuses the move and reports no contact, rather than moving without
    // collision.
    EXPECT_EQ(cc->Move({1, 0, 0}), None);
    EXPECT_EQ(Feet().x, 0.f);
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerExit Hero"), 1);

    // A teleport (disable, move, enable) is seen by queries at once.
    cc->transform()->set_position({3, 0.02f, 0});
    cc->set_enabled(true);
    // No physics step runs between enabling and this ray. It comes straight down on the new spot,
    // so a stale query position would return the ground instead.
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, cc);
}

TEST_F(ControllerTest, CollidesOnlyWithLayersItsLayerMeets) {
    Box("Glass", {0, 1, 1.5f}, {4, 2, 1}, false, 9);
    // The setting applies to the pair of layers, not to one object, so it is switched back below
    // before the second half relies on the collision.
    Physics::IgnoreLayerCollision(0, 9);
    cc->Move({0, 0, 2});
    // The whole 2 m are covered, ending with the centre level with the glass's far face at z = 2.
    EXPECT_NEAR(Feet().z, 2.f, 1e-4f);
    Physics::IgnoreLayerCollision(0, 9, false);
    cc->Move({0, 0, -2});
    // It started inside the glass: pushed out through the nearer far face, then blocked by it.
    EXPECT_GT(Feet().z, 2.28f);
    EXPECT_LT(Feet().z, 2.35f);
}

TEST_F(ControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    // A frame has to pass first so that there is a frame time to divide by.
    Engine::Frame(0.02f);
    cc->Move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / Time::deltaTime(), 1e-3f);
}

TEST_F(ControllerTest, BadInputIsRefused) {
    LogCapture log;
    const Vector3 before = Feet();
    EXPECT_EQ(cc->Move({NAN, 0, 0}), None);
    EXPECT_EQ(cc->Move({0, INFINITY, 0}), None);
    EXPECT_EQ(Feet(), before);
    // Move and the setters log under different prefixes, so the two counts do not overlap. The
    // refused radius and height leave the old values in place.
    EXPECT_EQ(log.Count("CharacterController.Move on 'Hero'"), 2);
    cc->set_radius(-1);
    cc->set_height(NAN);
    EXPECT_EQ(cc->radius(), 0.28f);
    EXPECT_EQ(cc->height(), 2.f);
    EXPECT_EQ(log.Count("CharacterController on 'Hero'"), 2);
}

}  // namespace
