// The contact sensor: arrivals and departures per collider, the layer-or-tag rule, the silent reset on
// enable, and RemoveTarget keeping the colliders of a living character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/tools/Sensor_Collider.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace foundation_test {
namespace {

// Layer numbers become mask bits by shifting: 1u << 3 is 8, the one bit the fixture's sensor
// accepts, so a visitor on layer 9 fails the layer test.
constexpr int kPlayerLayer = 3;
constexpr int kTrapLayer = 9;

// Puts a sensor on a trigger box and turns its two events into lines of text in the journal, so a
// test compares names, order and number of events in one look. The tests place a visitor outside,
// step once, then move it in or out with MoveTo.
class SensorTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Equals the frame time that Steps passes, so each frame carries one physics step's worth
        // of time and a move shows in the journal after a single frame.
        Time::set_fixedDeltaTime(0.02f);
        Tags::Define("Bot");
        GameObject* zone = GameObject::Create("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        // With its edges of 2 the box reaches from -1 to 1 on each axis, so a visitor at the
        // origin is well inside and one at x = 10 is well outside.
        box->set_size({2, 2, 2});
        box->set_isTrigger(true);
        sensor = zone->AddComponent<Sensor_Collider>();
        sensor->layerTarget = LayerMask(1u << kPlayerLayer);
        // Both callbacks write to this fixture's journal, so their connections are held as members
        // beside it.
        enterConn = sensor->OnObjectEnter.Subscribe(
            [this](GameObject* go) { journal.push_back("enter " + go->name()); });
        exitConn = sensor->OnObjectExit.Subscribe(
            [this](GameObject* go) { journal.push_back("exit " + go->name()); });
    }

    // A kinematic body with one sphere, away from the zone.
    static GameObject* Visitor(const char* name, int layer = kPlayerLayer) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position({10, 0, 0});
        // Kinematic, so the body does not fall and the tests' own position changes are what moves
        // it.
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        go->AddComponent<SphereCollider>()->set_radius(0.4f);
        return go;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(0.02f);
    }
    // Sets the position directly, without passing through the points between, then runs one frame
    // so that physics sees the new place.
    static void MoveTo(GameObject* go, const Vector3& p) {
        go->transform()->set_position(p);
        Steps(1);
    }

    Sensor_Collider* sensor = nullptr;
    std::vector<std::string> journal;
    Connection enterConn, exitConn;
};

TEST_F(SensorTest, EachColliderOfATargetArrivesAndDepartsOnItsOwn) {
    GameObject* player = Visitor("Player");
    // A second collider on the same object: the sensor must hold two entries for one visitor.
    auto* second = player->AddComponent<BoxCollider>();
    second->set_size({0.3f, 0.3f, 0.3f});
    Steps(1);
    MoveTo(player, {0, 0, 0});
    // The same name twice shows that events are raised per collider and are not merged per object;
    // the list of objects below repeats the player for the same reason.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Player", "enter Player"}));
    EXPECT_EQ(sensor->_collidingObjects.size(), 2u);
    EXPECT_EQ(sensor->GetAllGameObjects(), (std::vector<GameObject*>{player, player}));

    journal.clear();
    MoveTo(player, {10, 0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Player", "exit Player"}));
    EXPECT_TRUE(sensor->_collidingObjects.empty());
}

struct TargetCase {
    const char* name;
    int layer;
    const char* tag;
    const char* tagTarget;
    bool target;
};
// GoogleTest finds this overload through the parameter's type and uses it to describe a failed
// case in words instead of raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name << ": layer " << c.layer << ", tag \"" << c.tag << "\", tag target \"" << c.tagTarget
        << "\"" << (c.target ? " is a target" : " is no target");
}

class SensorTargets : public SensorTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SensorTargets, LayerOrTagMakesATarget) {
    const TargetCase& c = GetParam();
    sensor->tagTarget = c.tagTarget;
    GameObject* visitor = Visitor("Visitor", c.layer);
    visitor->set_tag(c.tag);
    // Asks the rule directly first; the move below then checks that a real contact is judged the
    // same way.
    EXPECT_EQ(sensor->IsTarget(visitor->GetComponent<Collider>()), c.target) << c.name;
    Steps(1);
    MoveTo(visitor, {0, 0, 0});
    // The visitor has one collider, so a target gives exactly one arrival.
    EXPECT_EQ(journal.size(), c.target ? 1u : 0u) << c.name;
}

// Either condition is enough: layer 3 passes although its tag differs from "Bot", and layer 9
// passes through its tag. With a tag target set, a visitor is refused when both tests fail, as in
// the last row.
INSTANTIATE_TEST_SUITE_P(
    Filters, SensorTargets,
    ::testing::Values(TargetCase{"layer in the mask", kPlayerLayer, "Untagged", "", true},
                      TargetCase{"layer outside, no tag target", kTrapLayer, "Bot", "", false},
                      TargetCase{"layer outside, tag matches", kTrapLayer, "Bot", "Bot", true},
                      TargetCase{"layer inside, tag differs", kPlayerLayer, "Untagged", "Bot", true},
                      TargetCase{"neither", kTrapLayer, "Untagged", "Bot", false}),
    vl::test::CaseName{});

TEST_F(SensorTest, AColliderThatEnteredAsNoTargetNeverDeparts) {
    GameObject* visitor = Visitor("Visitor", kTrapLayer);
    Steps(1);
    MoveTo(visitor, {0, 0, 0});
    // The layer changes while the visitor is inside. It would now pass the rule, but it was
    // refused on arrival and has no entry, so neither the stay nor the way out may raise an event.
    visitor->set_layer(kPlayerLayer);
    Steps(2);
    MoveTo(visitor, {10, 0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(SensorTest, EnablingEmptiesTheSetWithoutDepartures) {
    GameObject* player = Visitor("Player");
    Steps(1);
    MoveTo(player, {0, 0, 0});
    ASSERT_EQ(sensor->_collidingObjects.size(), 1u);
    sensor->set_enabled(false);
    Steps(1);
    sensor->set_enabled(true);
    // Checked before another frame runs, so the set must be emptied by the enabling itself and not
    // by a later physics step.
    EXPECT_TRUE(sensor->_collidingObjects.empty());
    // Drops the arrival recorded at the start, which leaves the journal to show departures alone.
    journal.clear();
    MoveTo(player, {10, 0, 0});
    EXPECT_TRUE(journal.empty()) << "a body still inside raises no departure";
}

TEST_F(SensorTest, RemoveTargetDropsOnlyDestroyedColliders) {
    GameObject* player = Visitor("Player");
    GameObject* bot = Visitor("Bot");
    Steps(1);
    // Both positions are set before one shared frame, so the two spheres arrive in the same step;
    // at x = 0 and x = 0.5 with radius 0.4 both lie inside the box.
    player->transform()->set_position({0, 0, 0});
    bot->transform()->set_position({0.5f, 0, 0});
    Steps(1);
    ASSERT_EQ(sensor->_collidingObjects.size(), 2u);

    Objects::DestroyImmediate(bot->GetComponent<SphereCollider>());  // destroyed inside: no departure
    Steps(1);
    // The entry of the destroyed collider stays in the set, so the raw size is 2 while
    // GetAllGameObjects returns one object. Code that counts targets must not rely on the raw
    // size.
    EXPECT_EQ(sensor->_collidingObjects.size(), 2u);
    EXPECT_EQ(sensor->GetAllGameObjects(), std::vector<GameObject*>{player}) << "listing skips it";

    sensor->RemoveTarget(nullptr);
    EXPECT_EQ(sensor->_collidingObjects.size(), 2u) << "no object given: nothing happens";
    // The argument is a living object, and its own entry stays: the call clears out the dead entry
    // and leaves the player's, so the size goes from 2 to 1.
    sensor->RemoveTarget(player);
    ASSERT_EQ(sensor->_collidingObjects.size(), 1u);
    EXPECT_EQ(sensor->_collidingObjects[0].get(), player->GetComponent<Collider>());

    journal.clear();
    MoveTo(player, {10, 0, 0});
    EXPECT_EQ(journal, std::vector<std::string>{"exit Player"}) << "the departure still comes";
}

// Here the sensor sits on a solid box, not a trigger. The body is on the crate and the collider on
// its child, which separates the two objects that the event and the listing report.
TEST_F(SensorTest, AContactReportsTheOtherBodysObject) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -20, 0});
    floor->AddComponent<BoxCollider>()->set_size({10, 1, 10});
    auto* pad = floor->AddComponent<Sensor_Collider>();
    pad->layerTarget = LayerMask(1u << kPlayerLayer);
    std::vector<GameObject*> arrived;
    Connection c = pad->OnObjectEnter.Subscribe([&](GameObject* go) { arrived.push_back(go); });

    GameObject* crate = GameObject::Create("Crate");
    // The floor's top is at -20 + 0.5 = -19.5 and the part's underside at -18.5 - 0.5 = -19, so
    // the crate starts half a unit clear and has to fall to make contact.
    crate->transform()->set_position({0, -18.5f, 0});
    crate->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("Part", crate->transform());
    // Only the child gets the player layer, so the arrival shows that the rule looks at the
    // collider's object and not at the body's.
    part->set_layer(kPlayerLayer);
    part->AddComponent<BoxCollider>()->set_size({1, 1, 1});
    Steps(60);
    // The event hands over the object with the body, while the listing below gives the object that
    // carries the collider.
    EXPECT_EQ(arrived, std::vector<GameObject*>{crate});
    EXPECT_EQ(pad->GetAllGameObjects(), std::vector<GameObject*>{part});
    EXPECT_EQ(pad->GetAllGameObjectsWithComponent<BoxCollider>(), std::vector<GameObject*>{part});
    // The component is looked for on the collider's own object; the Rigidbody on its parent does
    // not count.
    EXPECT_TRUE(pad->GetAllGameObjectsWithComponent<Rigidbody>().empty());
}

}  // namespace
}  // namespace foundation_test
