// Degenerate shapes are refused with an error naming the object, and no collider joins the world.
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "PhysicsFixture.h"

using namespace vl;
using namespace vl::test;

namespace {

// Each case makes a collider on an inactive object named "Bad" (so nothing is built), then activates it.
struct BadShape {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    const char* message;
};

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

// Sets fields through a subclass-free path: the shape is built when the object activates.
template <class T, class F>
Collider* With(GameObject* go, F set) {
    auto* c = go->AddComponent<T>();
    set(c);
    return c;
}

TEST_P(BadShapes, AreRefusedWithTheObjectNamed) {
    GameObject* go = Make("Bad", {0, 0, 0});
    go->SetActive(false);
    LogCapture log;
    Collider* c = GetParam().make(go);
    go->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "on 'Bad'")) << GetParam().name;
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().name;
    EXPECT_FALSE(c->isInWorld()) << GetParam().name;
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    Steps(1);
}

std::shared_ptr<MeshData> Mesh(std::vector<Vector3> v, std::vector<std::int32_t> t) {
    auto m = std::make_shared<MeshData>();
    m->vertices = std::move(v);
    m->triangles = std::move(t);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapes,
    ::testing::Values(
        BadShape{"zero scale box", [](GameObject* go) {
                     go->transform()->set_localScale({1, 0, 1});
                     return go->AddComponent<BoxCollider>();
                 }, "must be positive"},
        BadShape{"negative-scaled sphere stays positive; zero radius refused via scale",
                 [](GameObject* go) {
                     go->transform()->set_localScale({0, 0, 0});
                     return go->AddComponent<SphereCollider>();
                 }, "must be positive"},
        BadShape{"capsule with non-finite scale", [](GameObject* go) {
                     go->transform()->set_localScale({1, NAN, 1});
                     return go->AddComponent<CapsuleCollider>();
                 }, "must be positive"},
        BadShape{"empty mesh", [](GameObject* go) {
                     return With<MeshCollider>(go, [](MeshCollider* m) { m->set_sharedMesh(Mesh({}, {})); });
                 }, "no vertices"},
        BadShape{"non-finite vertex", [](GameObject* go) {
                     return With<MeshCollider>(go, [](MeshCollider* m) {
                         m->set_sharedMesh(Mesh({{0, 0, 0}, {1, NAN, 0}, {0, 0, 1}}, {0, 1, 2}));
                     });
                 }, "vertex 1"},
        BadShape{"index out of range", [](GameObject* go) {
                     return With<MeshCollider>(go, [](MeshCollider* m) {
                         m->set_sharedMesh(Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
                     });
                 }, "outside 0..2"},
        BadShape{"flat convex hull", [](GameObject* go) {
                     return With<MeshCollider>(go, [](MeshCollider* m) {
                         m->set_convex(true);
                         m->set_sharedMesh(Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
                     });
                 }, "flat"}));

TEST_F(PhysicsTest, BadSettersKeepTheOldValue) {
    auto* box = Box("Crate", {0, 0, 0}, {1, 1, 1});
    LogCapture log;
    box->set_size({1, -1, 1});
    box->set_size({0, 1, 1});
    box->set_center({NAN, 0, 0});
    EXPECT_EQ(log.Count("BoxCollider on 'Crate'"), 3);
    EXPECT_EQ(box->size(), Vector3(1, 1, 1));
    EXPECT_TRUE(box->isInWorld());
    auto* s = Sphere("Ball", {5, 0, 0}, 0.5f);
    s->set_radius(0);
    EXPECT_EQ(s->radius(), 0.5f);
    EXPECT_TRUE(Physics::CheckSphere({5, 0.45f, 0}, 0.01f));
}

}  // namespace
