// Rigid bodies: integration against gravity, force modes, constraints, the kinematic switch.
#include <cmath>
#include <ostream>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

class BodyTest : public PhysicsTest {
protected:
    // Half extents of 0.5 come from the collider's default size, and the ground and pusher tests
    // below count on them. The body is added before the collider, so the shape always attaches to
    // a body that already exists.
    Rigidbody* Body(const char* name, const Vector3& pos) {
        GameObject* go = Make(name, pos);
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>();
        return rb;
    }
};

struct Fall {
    const char* name;
    float gravity;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing parameter is printed as raw bytes.
void PrintTo(const Fall& c, std::ostream* os) { *os << c.name << " gravity " << c.gravity; }
class FreeFall : public BodyTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(FreeFall, VelocityIsGravityTimesTime) {
    Physics::set_gravity({0, GetParam().gravity, 0});
    Rigidbody* rb = Body("Drop", {0, 100, 0});
    Steps(50);  // one second
    EXPECT_NEAR(rb->velocity().y, GetParam().gravity, std::fabs(GetParam().gravity) * 0.01f)
        << GetParam().name;
    // Stepwise integration does not land exactly on g/2. If velocity is updated before position,
    // 50 steps of 0.02 s give 0.0004 * 1275 = 0.51 g, an error of 0.01 g, which is why the
    // tolerance is 0.02 g.
    EXPECT_NEAR(rb->transform()->position().y, 100 + 0.5f * GetParam().gravity,
                std::fabs(GetParam().gravity) * 0.02f);
}
INSTANTIATE_TEST_SUITE_P(Gravity, FreeFall, ::testing::Values(Fall{"earth", -9.81f}, Fall{"game", -35.f}),
                         vl::test::CaseName{});

TEST_F(BodyTest, GravityCanBeSwitchedOffPerBody) {
    Rigidbody* floating = Body("Float", {0, 10, 0});
    floating->set_useGravity(false);
    Rigidbody* falling = Body("Fall", {5, 10, 0});
    Steps(25);
    EXPECT_NEAR(floating->transform()->position().y, 10.f, 1e-4f);
    // Dropping more than one unit in 25 steps (0.5 s) takes a gravity of roughly 8 or more, and so
    // does the velocity bound of -4 below.
    EXPECT_LT(falling->transform()->position().y, 9.f);
    floating->set_useGravity(true);
    Steps(25);
    EXPECT_LT(floating->velocity().y, -4.f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheyShould) {
    Physics::set_gravity(Vector3::zero);
    Rigidbody* rb = Body("Puck", {0, 0, 0});
    rb->set_mass(2.f);
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().y, 5.f, 1e-5f) << "at once";
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    // The impulse adds 5 / 2 = 2.5 to the 5 already there, so this also shows that modes
    // accumulate.
    EXPECT_NEAR(rb->velocity().y, 7.5f, 1e-5f) << "divided by the mass";
    // Cleared so that the next mode is measured alone; Force and Acceleration act only when a step
    // runs.
    rb->set_velocity(Vector3::zero);
    rb->AddForce({4, 0, 0}, ForceMode::Force);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 4.f / 2.f * 0.02f, 1e-5f) << "over one step";
    rb->set_velocity(Vector3::zero);
    rb->AddForce({4, 0, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 4.f * 0.02f, 1e-5f) << "mass does not matter";
    // A jump as the rigid-body mover does it: vertical velocity cleared, then a velocity change.
    rb->set_velocity({3, -20, 0});
    Vector3 v = rb->velocity();
    // Without this the jump would end at -20 + 9 = -11 and the body would go on falling.
    rb->set_velocity({v.x, 0, v.z});
    rb->AddForce({0, 9, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity(), Vector3(3, 9, 0));
}

TEST_F(BodyTest, FrozenRotationStaysPut) {
    Physics::set_gravity(Vector3::zero);
    Rigidbody* spun = Body("Spun", {0, 0, 0});
    Rigidbody* frozen = Body("Frozen", {5, 0, 0});
    frozen->set_constraints(FreezeRotation);
    for (Rigidbody* rb : {spun, frozen}) rb->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Steps(20);
    // At 3 radians per second, 20 steps would turn the body about 69 degrees, so 10 leaves wide
    // room for damping.
    EXPECT_GT(Quaternion::Angle(spun->transform()->rotation(), Quaternion::identity), 10.f);
    EXPECT_LT(Quaternion::Angle(frozen->transform()->rotation(), Quaternion::identity), 1e-3f);
    frozen->set_constraints(FreezePositionY);
    // In 0.2 s the free x axis travels about 0.2, from 5 to 5.2, while the equal y velocity must
    // have no effect.
    frozen->set_velocity({1, 1, 0});
    Steps(10);
    EXPECT_NEAR(frozen->transform()->position().y, 0.f, 1e-5f);
    EXPECT_GT(frozen->transform()->position().x, 5.1f);
}

TEST_F(BodyTest, KinematicSwitchAndMovePosition) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Body("Crate", {0, 3, 0});
    rb->set_isKinematic(true);
    Steps(20);
    EXPECT_NEAR(rb->transform()->position().y, 3.f, 1e-5f) << "kinematic bodies do not fall";
    rb->MovePosition({2, 3, 0});
    EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-5f) << "moves during the next step";
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 2.f, 1e-5f);
    rb->set_isKinematic(false);
    // The move covered 2 units in one 0.02 s step, or 100 units per second; none of that may carry
    // over when the body turns dynamic.
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    Steps(60);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f) << "fell and rests on the ground";
}

TEST_F(BodyTest, KinematicPusherMovesDynamicBody) {
    Physics::set_gravity(Vector3::zero);
    Rigidbody* pusher = Body("Pusher", {0, 0, 0});
    pusher->set_isKinematic(true);
    Rigidbody* crate = Body("Crate", {1.5f, 0, 0});
    // The faces meet when the pusher reaches x = 0.5, at i = 10. The other ten steps push on to x
    // = 1, which should carry the crate to about 2, well past the bound.
    for (int i = 1; i <= 20; ++i) {
        pusher->MovePosition({0.05f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform()->position().x, 1.6f);
}

TEST_F(BodyTest, NonFiniteValuesAreRefused) {
    Rigidbody* rb = Body("Crate", {0, 3, 0});
    rb->set_velocity({1, 2, 3});
    LogCapture log;
    rb->set_velocity({NAN, 0, 0});
    rb->AddForce({0, INFINITY, 0});
    rb->set_position({0, NAN, 0});
    rb->MovePosition({NAN, 0, 0});
    rb->set_mass(-1);
    // One error for each of the five refused calls; the valid set_velocity comes before the
    // capture starts.
    EXPECT_EQ(log.Count("Rigidbody on 'Crate'"), 5);
    EXPECT_EQ(rb->velocity(), Vector3(1, 2, 3));
    EXPECT_EQ(rb->mass(), 1.f);
    // A force or move target that slipped through would only show up once a step consumes it.
    Steps(1);
    EXPECT_TRUE(std::isfinite(rb->transform()->position().y));
}

}  // namespace
