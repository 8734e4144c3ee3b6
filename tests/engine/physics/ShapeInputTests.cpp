// Degenerate shapes are refused with an error naming the object, and no collider joins the world.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

// Each case makes a collider on an inactive object named "Bad" (so nothing is built), then activates it.
struct BadShape {
    const char* name;
    // Returns the base pointer so that one test can handle box, sphere, capsule and mesh colliders
    // alike.
    std::function<Collider*(GameObject*)> make;
    // A fragment of the expected error, specific enough to show that the shape was refused for the
    // right reason.
    const char* message;
};
void PrintTo(const BadShape& c, std::ostream* os) {
    *os << c.name << " (error holds \"" << c.message << "\")";
}

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

// Sets fields through a subclass-free path: the shape is built when the object activates.
template <class T, class F>
Collider* With(GameObject* go, F set) {
    // T has to be named by the caller while F is deduced. The setter gets the concrete type, so it
    // can reach members that Collider lacks, and the result converts to the base pointer.
    auto* c = go->AddComponent<T>();
    set(c);
    return c;
}

TEST_P(BadShapes, AreRefusedWithTheObjectNamed) {
    GameObject* go = Make("Bad", {0, 0, 0});
    // Must come before the collider is added; on an active object the shape could be built before
    // the case has set its scale or mesh.
    go->SetActive(false);
    // Started before the collider is made, so an error counts whether it is logged by a setter or
    // on activation.
    LogCapture log;
    Collider* c = GetParam().make(go);
    go->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "on 'Bad'")) << GetParam().name;
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().name;
    EXPECT_FALSE(c->isInWorld()) << GetParam().name;
    // Asks the world itself rather than the collider's own flag. Triggers are included, so a shape
    // that joined as a trigger would be found too.
    EXPECT_FALSE(
        Physics::CheckSphere({0, 0, 0}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    // Nothing is checked afterwards: the step only has to get through with the refused collider
    // still on its object.
    Steps(1);
}

// Does no checking of its own, so broken vertices and indices reach the collider as written. Both
// vectors are taken by value and moved into the new mesh.
std::shared_ptr<MeshData> Mesh(std::vector<Vector3> v, std::vector<std::int32_t> t) {
    auto m = std::make_shared<MeshData>();
    m->vertices = std::move(v);
    m->triangles = std::move(t);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapes,
    ::testing::Values(BadShape{"zero scale box",
                               [](GameObject* go) {
                                   // One zero axis is enough to leave the box without volume,
                                   // though the other two are valid.
                                   go->transform()->set_localScale({1, 0, 1});
                                   return go->AddComponent<BoxCollider>();
                               },
                               "must be positive"},
                      BadShape{"negative-scaled sphere stays positive; zero radius refused via scale",
                               [](GameObject* go) {
                                   go->transform()->set_localScale({0, 0, 0});
                                   return go->AddComponent<SphereCollider>();
                               },
                               "must be positive"},
                      BadShape{"capsule with non-finite scale",
                               [](GameObject* go) {
                                   // NaN is expected to give the same message as zero. A test
                                   // written as "scale <= 0" would miss it, because every ordered
                                   // comparison with NaN is false.
                                   go->transform()->set_localScale({1, NAN, 1});
                                   return go->AddComponent<CapsuleCollider>();
                               },
                               "must be positive"},
                      BadShape{"empty mesh",
                               [](GameObject* go) {
                                   return With<MeshCollider>(
                                       go, [](MeshCollider* m) { m->set_sharedMesh(Mesh({}, {})); });
                               },
                               "no vertices"},
                      BadShape{
                          "non-finite vertex",
                          [](GameObject* go) {
                              return With<MeshCollider>(go, [](MeshCollider* m) {
                                  // Only the middle vertex is bad, so the message has to give its
                                  // zero-based index, 1, and not just report the mesh as a whole.
                                  m->set_sharedMesh(Mesh({{0, 0, 0}, {1, NAN, 0}, {0, 0, 1}}, {0, 1, 2}));
                              });
                          },
                          "vertex 1"},
                      BadShape{"index out of range",
                               [](GameObject* go) {
                                   return With<MeshCollider>(go, [](MeshCollider* m) {
                                       // Three vertices allow the indices 0 to 2, so 3 is the
                                       // first value past the end; the vertices themselves are
                                       // finite.
                                       m->set_sharedMesh(Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
                                   });
                               },
                               "outside 0..2"},
                      BadShape{"flat convex hull",
                               [](GameObject* go) {
                                   return With<MeshCollider>(go, [](MeshCollider* m) {
                                       // The same triangle with valid indices: what fails here is
                                       // the hull, since three points in the plane y = 0 enclose
                                       // no volume.
                                       m->set_convex(true);
                                       m->set_sharedMesh(Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
                                   });
                               },
                               "flat"}),
    vl::test::CaseName{});

TEST_F(PhysicsTest, BadSettersKeepTheOldValue) {
    auto* box = Box("Crate", {0, 0, 0}, {1, 1, 1});
    LogCapture log;
    // A negative side, a zero side and a non-finite centre are three separate refusals, each
    // logging one error. One bad component rejects the whole vector.
    box->set_size({1, -1, 1});
    box->set_size({0, 1, 1});
    box->set_center({NAN, 0, 0});
    EXPECT_EQ(log.Count("BoxCollider on 'Crate'"), 3);
    EXPECT_EQ(box->size(), Vector3(1, 1, 1));
    EXPECT_TRUE(box->isInWorld());
    auto* s = Sphere("Ball", {5, 0, 0}, 0.5f);
    s->set_radius(0);
    EXPECT_EQ(s->radius(), 0.5f);
    // The probe spans y = 0.44 to 0.46, just under the surface of a ball of radius 0.5. It finds a
    // hit only if the shape in the world kept its radius too, not merely the field.
    EXPECT_TRUE(Physics::CheckSphere({5, 0.45f, 0}, 0.01f));
}

}  // namespace

namespace {

// A transform pose that is not finite never reaches the world: the collider or body is refused, or keeps
// its last finite pose, with an error naming the object, and every other collider stays queryable.
struct BadPose {
    const char* name;
    bool body;          // the bad object carries a Rigidbody
    bool fromTheStart;  // the pose is bad before the collider joins the world
    Quaternion rotation;
    Vector3 position;
    const char* message;
};
void PrintTo(const BadPose& c, std::ostream* os) {
    const Vector3& p = c.position;
    const Quaternion& q = c.rotation;
    *os << c.name << (c.body ? " (body" : " (static") << (c.fromTheStart ? ", bad before joining" : "")
        << "): at (" << p.x << ", " << p.y << ", " << p.z << ") turned (" << q.x << ", " << q.y << ", " << q.z
        << ", " << q.w << "): " << c.message;
}

class BadPoses : public PhysicsTest, public ::testing::WithParamInterface<BadPose> {};

// Covers two moments at which a bad pose can arrive: after the object has joined the world, where
// the old pose must survive, and before, where nothing may be created.
TEST_P(BadPoses, NeverReachTheWorld) {
    const BadPose& c = GetParam();
    Box("Wall", {0, 0, 5}, {2, 2, 1});
    GameObject* bad = Make("Bad", {3, 0, 0});
    // Inactive through the first step, so that the object's first contact with the world happens
    // with the bad pose.
    if (c.fromTheStart) bad->SetActive(false);
    bad->AddComponent<BoxCollider>();
    // Without gravity the body is still at (3, 0, 0) when the last probe looks for it there.
    if (c.body) bad->AddComponent<Rigidbody>()->set_useGravity(false);
    // Lets an active object join at its finite pose, which gives it something to fall back on.
    Steps(1);
    LogCapture log;
    bad->transform()->SetPositionAndRotation(c.position, c.rotation);
    // Changes nothing for an object that was active all along; for the others this is the moment
    // of joining.
    bad->SetActive(true);
    Steps(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "on 'Bad': the transform's pose")) << c.name;
    EXPECT_TRUE(log.Contains(c.message)) << c.name;
    RaycastHit hit;
    // The ray and the overlap below both target the wall, showing that queries still work and that
    // the bad object does not turn up as a second result.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall") << c.name;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f).size(), 1u) << c.name;
    // Where the bad object is in the world, if anywhere: its last finite pose.
    const bool atLastPose = Physics::CheckSphere({3, 0, 0}, 0.1f);
    // True for the cases that joined before the pose went bad, false for those that never had a
    // finite pose in the world.
    EXPECT_EQ(atLastPose, !c.fromTheStart) << c.name;
}

// The turned case keeps the position at (3, 0, 0) and puts NaN in the quaternion alone, so a check
// of positions only would fail it. The joining cases expect different messages for a collider and
// for a body.
INSTANTIATE_TEST_SUITE_P(
    Poses, BadPoses,
    ::testing::Values(
        BadPose{
            "static moved", false, false, Quaternion::identity, {NAN, 0, 0}, "keeps its last finite pose"},
        BadPose{
            "static turned", false, false, Quaternion(NAN, 0, 0, 1), {3, 0, 0}, "keeps its last finite pose"},
        BadPose{
            "body moved", true, false, Quaternion::identity, {0, INFINITY, 0}, "keeps its last finite pose"},
        BadPose{"static joining", false, true, Quaternion::identity, {NAN, 0, 0}, "no collider was made"},
        BadPose{"body joining", true, true, Quaternion::identity, {NAN, 0, 0}, "no body was made"}),
    vl::test::CaseName{});

TEST_F(PhysicsTest, AControllerAtANonFinitePositionDoesNotMove) {
    GameObject* go = Make("Hero", {0, 1, 0});
    auto* cc = go->AddComponent<CharacterController>();
    // Gives the controller a step at a finite position first; the final probe relies on its
    // capsule being there.
    Steps(1);
    LogCapture log;
    go->transform()->set_position({NAN, 1, 0});
    // The requested motion is finite, so it is the transform's position that must stop the move,
    // and no collision flags may be reported.
    EXPECT_EQ(cc->Move({0.1f, 0, 0}), None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CharacterController.Move on 'Hero': position"));
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 0}, 0.1f)) << "the capsule stays where it was last finite";
}

}  // namespace
