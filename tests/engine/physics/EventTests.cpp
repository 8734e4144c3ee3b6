// Trigger and contact callbacks: the per-step diff of pairs and its teleport, disable and destroy rules.
#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace vl;
using namespace vl::test;

namespace {

// Moves bodies between fixed steps and reads back the lines that Recorder components put in the
// shared journal. TriggerTest supplies a static trigger box around the origin and a Visitor
// builder that starts each body well outside it, so a test decides when an overlap begins by
// setting a position and calling Steps. Expectations use Count where only the number of events
// matters and compare the whole journal where their order matters. The tests on plain PhysicsTest
// cover solid contacts, ignored layers and the settings record, and need no zone.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->gameObject()->AddComponent<Recorder>();
    }
    // A kinematic body with a sphere, far from the zone.
    GameObject* Visitor(const char* name = "Visitor") {
        // At x 10 with radius 0.5 the visitor starts at x 9.5, while the zone ends at x 1, so a
        // step taken now raises nothing.
        GameObject* go = Make(name, {10, 0, 0});
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        go->AddComponent<SphereCollider>()->set_radius(0.5f);
        go->AddComponent<Recorder>();
        return go;
    }
    BoxCollider* zone = nullptr;
};

TEST_F(TriggerTest, TwoCollidersOnOneObjectGiveTwoEntersAndTwoExits) {
    GameObject* v = Visitor();
    // The second collider is a small box spanning y 0.25 to 0.75, which lies inside the zone
    // together with the sphere once the object is moved to the origin.
    auto* second = v->AddComponent<BoxCollider>();
    second->set_center({0, 0.5f, 0});
    second->set_size({0.5f, 0.5f, 0.5f});
    Steps(1);
    v->transform()->set_position({0, 0, 0});
    Steps(1);
    // Events are raised per pair of colliders, not per object: two visitor colliders against one
    // zone collider give two lines on each side.
    EXPECT_EQ(Count("Zone TriggerEnter Visitor"), 2);
    EXPECT_EQ(Count("Visitor TriggerEnter Zone"), 2);
    Steps(1);
    // Exactly 2 also shows that the step that raised the enters raised no stays; otherwise the
    // count would be 4 by now.
    EXPECT_EQ(Count("Zone TriggerStay Visitor"), 2);
    v->transform()->set_position({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerExit Visitor"), 2);
    EXPECT_EQ(Count("Visitor TriggerExit Zone"), 2);
}

TEST_F(TriggerTest, TeleportInAndOutBetweenStepsRaisesNothing) {
    GameObject* v = Visitor();
    Steps(1);
    // No step runs between these two moves, so the step only ever sees the visitor back at x 10.
    v->transform()->set_position({0, 0, 0});
    v->transform()->set_position({10, 0, 0});
    Steps(2);
    EXPECT_TRUE(Journal().empty());
    v->transform()->set_position({0.5f, 0, 0});
    Steps(1);
    // Comparing the whole journal pins the order inside a pair as well: here the zone hears the
    // event before the visitor does.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Zone TriggerEnter Visitor", "Visitor TriggerEnter Zone"}));
}

TEST_F(TriggerTest, OneStepReportsExitsThenEntersThenStays) {
    // Created in this order, so pair order (C, A, B) differs from the order the events must come in.
    GameObject* c = Visitor("C");
    GameObject* a = Visitor("A");
    GameObject* b = Visitor("B");
    a->transform()->set_position({0.5f, 0, 0});
    b->transform()->set_position({-0.5f, 0, 0});
    Steps(1);
    Journal().clear();
    // One step now holds all three kinds of change: B leaves, C arrives from x 10 and A stays
    // where it was.
    b->transform()->set_position({10, 0, 5});
    c->transform()->set_position({0, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Zone TriggerExit B", "B TriggerExit Zone", "Zone TriggerEnter C",
                                        "C TriggerEnter Zone", "Zone TriggerStay A", "A TriggerStay Zone"}));
}

TEST_F(TriggerTest, SettledTriggerMovedOntoAStillBodyRaisesEnter) {
    Visitor();
    Steps(5);
    EXPECT_TRUE(Journal().empty());
    // This time the zone moves and the visitor rests. The zone has no Rigidbody, so the enter has
    // to come from a changed static transform.
    zone->transform()->set_position({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Zone TriggerEnter Visitor", "Visitor TriggerEnter Zone"}));
}

TEST_F(TriggerTest, StaticCollidersNeverRaiseTriggers) {
    // Rock overlaps the zone but neither of them has a Rigidbody. The zone carries a Recorder, so
    // a raised event would show up in the journal.
    Sphere("Rock", {0, 0, 0}, 0.5f);
    Steps(3);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TriggerTest, MovingTriggerSweepsOverStillBody) {
    GameObject* still = Make("Still", {0, 0, 0});
    // The body is left non-kinematic with gravity off, so a push from the zone would show as a
    // change in its position.
    still->AddComponent<Rigidbody>()->set_useGravity(false);
    still->AddComponent<SphereCollider>()->set_radius(0.25f);
    zone->transform()->set_position({-4, 0, 0});
    // The zone travels from x -4 to x 4 in steps of 0.1. It overlaps the sphere while its centre
    // is within 1 + 0.25 of the origin, which is about 25 steps, so more than 15 stays is a loose
    // lower bound.
    for (int i = 0; i < 80; ++i) {
        zone->transform()->Translate({0.1f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_EQ(Count("Zone TriggerEnter Still"), 1);
    EXPECT_EQ(Count("Zone TriggerExit Still"), 1);
    EXPECT_GT(Count("Zone TriggerStay Still"), 15);
    EXPECT_NEAR(still->transform()->position().x, 0.f, 1e-4f) << "a trigger pushes nothing";
}

TEST_F(TriggerTest, DisableExitsAtTheNextStepDestroyRaisesNothing) {
    GameObject* a = Visitor("A");
    GameObject* b = Visitor("B");
    a->transform()->set_position({0.3f, 0, 0});
    b->transform()->set_position({-0.3f, 0, 0});
    Steps(1);
    Journal().clear();
    // Two ways of leaving are set up for the same step: A loses only its collider, while B is
    // destroyed as a whole.
    a->GetComponent<SphereCollider>()->set_enabled(false);
    Objects::Destroy(b);
    EXPECT_TRUE(Journal().empty()) << "nothing until the step";
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerExit A"), 1);
    EXPECT_EQ(Count("A TriggerExit Zone"), 1) << "its other components still hear it";
    // The destroyed object gives no exit even to the zone, so a handler that counts visitors
    // cannot rely on an exit for each enter.
    EXPECT_EQ(Count("Zone TriggerExit B"), 0);
    Journal().clear();
    // The earlier exit ended the pair, so switching the collider on inside the zone starts a new
    // one although nothing moved.
    a->GetComponent<SphereCollider>()->set_enabled(true);
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerEnter A"), 1) << "re-enabled inside: a new enter";
    // Deactivating the object also silences its Recorder, unlike disabling the collider alone, so
    // only the zone's side of the exit is logged.
    a->SetActive(false);
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerExit A"), 1);
    EXPECT_EQ(Count("A TriggerExit Zone"), 0) << "an inactive object hears nothing";
}

// Acts on its own object's visitors from inside a callback.
class Bouncer : public Component {
public:
    int mode = 0;  // 0 teleport the visitor out, 1 disable its collider, 2 destroy it
    void OnTriggerEnter(Collider* other) override {
        // The line is logged before the action, while the visitor is still untouched in each mode.
        Journal().push_back("Bouncer saw " + other->gameObject()->name());
        if (mode == 0) other->transform()->set_position({20, 0, 0});
        if (mode == 1) other->set_enabled(false);
        if (mode == 2) Objects::Destroy(other->gameObject());
    }
};

TEST_F(TriggerTest, HandlersMayTeleportDisableOrDestroyDuringTheCallback) {
    // The zone now has two listeners, its Recorder and the Bouncer, and both take part in the same
    // enter event.
    auto* bouncer = zone->gameObject()->AddComponent<Bouncer>();
    for (int mode = 0; mode < 3; ++mode) {
        Journal().clear();
        bouncer->mode = mode;
        GameObject* v = Visitor(mode == 0 ? "Teleported" : mode == 1 ? "Disabled" : "Destroyed");
        // The name is copied because in mode 2 the object is gone after the step, yet the later
        // checks still need the text.
        const std::string name = v->name();
        v->transform()->set_position({0, 0, 0});
        Steps(1);
        EXPECT_EQ(Count("Bouncer saw " + name), 1);
        // The snapshot still reaches the visitor unless the handler destroyed it.
        EXPECT_EQ(Count(name + " TriggerEnter Zone"), mode == 2 ? 0 : 1) << name;
        // The second step shows the after-effects: a teleported or disabled visitor gives the zone
        // its exit, a destroyed one gives none, and the Bouncer is not called again.
        Steps(1);
        EXPECT_EQ(Count("Zone TriggerExit " + name), mode == 2 ? 0 : 1) << name;
        EXPECT_EQ(Count("Bouncer saw " + name), 1) << name;
        // In mode 2 the handler has already destroyed v, so the pointer must not be used. In the
        // other modes the visitor is removed at once, so each round starts without the previous
        // one.
        if (mode != 2) Objects::DestroyImmediate(v);
    }
}

TEST_F(TriggerTest, LayerMatrixFiltersTriggers) {
    const int ghost = 9;
    // The pair is set as (0, ghost) and read back as (ghost, 0), since the matrix has to be
    // symmetric.
    Physics::IgnoreLayerCollision(0, ghost);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, 0));
    GameObject* v = Visitor();
    v->set_layer(ghost);
    v->transform()->set_position({0, 0, 0});
    Steps(2);
    EXPECT_TRUE(Journal().empty());
    Physics::IgnoreLayerCollision(0, ghost, false);
    // The collider is switched off and on once the layers may meet again. The test therefore makes
    // no claim that lifting the rule alone starts an enter for a pair that already overlaps.
    v->GetComponent<SphereCollider>()->set_enabled(false);
    v->GetComponent<SphereCollider>()->set_enabled(true);
    Steps(1);
    EXPECT_EQ(Count("Zone TriggerEnter Visitor"), 1);
}

TEST_F(PhysicsTest, FallingBodyTouchesGroundWithContactsFromEachSide) {
    // The ground's top face is at y 0. The ball starts at y 1 with radius 0.5, so it falls 0.5 m
    // and should come to rest with its centre at y 0.5.
    BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    ground->gameObject()->AddComponent<Recorder>();
    GameObject* ball = Make("Ball", {0, 1, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->set_radius(0.5f);
    auto* rec = ball->AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(Count("Ball CollisionEnter Ground"), 1);
    EXPECT_EQ(Count("Ground CollisionEnter Ball"), 1);
    EXPECT_GT(Count("Ball CollisionStay Ground"), 10);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "rests on the ground";
    // These contacts were copied in the enter callback, so they describe the first touch and not
    // the resting state. The assertion guards the index in the next check.
    ASSERT_FALSE(rec->lastContacts.empty());
    EXPECT_GT(rec->lastContacts[0].normal.y, 0.99f) << "from the ground toward the ball";
    EXPECT_EQ(rec->lastEnter.collider, ground);
    EXPECT_GT(rec->lastEnter.relativeVelocity.y, 2.f) << "ground minus falling ball points up";
    EXPECT_GT(rec->lastEnter.impulse.y, 0.f);
    // Lifting the body through its Rigidbody separates the pair, and a single step must be enough
    // to report the exit to both sides.
    ball->GetComponent<Rigidbody>()->set_position({0, 5, 0});
    Steps(1);
    EXPECT_EQ(Count("Ball CollisionExit Ground"), 1);
    EXPECT_EQ(Count("Ground CollisionExit Ball"), 1);
}

TEST_F(PhysicsTest, IgnoredLayersFallThrough) {
    Physics::IgnoreLayerCollision(0, 10);
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Make("Ball", {0, 1, 0}, 10);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->set_radius(0.5f);
    // This is one second of simulated time. A ball held up by the ground would stop near y 0.5, so
    // a height below -2 can only be reached by passing through.
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -2.f);
}

TEST_F(PhysicsTest, SettingsRecordSetsGravityAndMatrix) {
    // The name has to be registered before the record is loaded, because the record refers to
    // layer 8 by it.
    LayerMask::SetLayerName(8, "TrapTrigger");
    ASSERT_TRUE(Physics::LoadSettings(
        R"({"gravity": [0, -35, 0], "ignoreLayerCollisions": [["Player", "TrapTrigger"], [0, 9]]})",
        "physics.json"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -35, 0));
    // Player resolves to layer 3 and TrapTrigger to layer 8. The second pair in the record uses
    // plain numbers, so both notations are covered.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 0));

    LogCapture log;
    // The gravity here is valid and only the layer name is wrong, which makes it possible to see
    // whether half of the record was applied.
    EXPECT_FALSE(Physics::LoadSettings(R"({"gravity": [0, -1, 0], "ignoreLayerCollisions": [["Nope", 1]]})",
                                       "bad.json"));
    EXPECT_TRUE(
        log.Contains("Physics settings: bad.json: /ignoreLayerCollisions/0/0: no layer is named \"Nope\""));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -35, 0)) << "a refused record changes nothing";
    // The text is 17 characters long, so the error is reported at column 18, just past the end of
    // the input.
    EXPECT_FALSE(Physics::LoadSettings("{\"gravity\": [0, 1", "cut.json"));
    EXPECT_TRUE(log.Contains("Physics settings: cut.json:1:18: malformed JSON: "));
    EXPECT_FALSE(Physics::LoadSettings(R"({"gravty": [0, 1, 0]})", "typo.json"));
    EXPECT_TRUE(log.Contains("typo.json: /gravty: unknown key \"gravty\" of the physics settings"));
    // The number is finite and well-formed JSON, but lies outside the accepted range of -1000 to
    // 1000.
    EXPECT_FALSE(Physics::LoadSettings(R"({"gravity": [0, -1e30, 0]})", "far.json"));
    EXPECT_TRUE(
        log.Contains("far.json: /gravity/1: expected an acceleration in m/s^2 (a number from -1000 to 1000), "
                     "got the number -1e+30"));
    // Layer names are put back here because the fixture's TearDown does not do it itself.
    LayerMask::ResetNames();
}

}  // namespace
