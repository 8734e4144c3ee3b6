// Colliders, bodies and controllers made from template data, a mesh from its record file.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"

using namespace vl;
using namespace vl::test;

namespace {

// Writes JSON records into a temporary directory named after the process id, makes that directory
// the root of Resources, and instantiates templates from it. The finished objects are then checked
// through component getters, raycasts and a controller move, so a field that was parsed but never
// reached the physics shape would still fail. A test has to write its records before it loads
// them, and a name such as Meshes/Quad stands for the file path without its .json ending.
class DataTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("vl-physics-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Meshes");
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        // The cache goes first, before the files it was filled from, so records loaded by this
        // test do not linger into the next one.
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
        PhysicsTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir / (path + ".json")) << text;
    }
    std::filesystem::path dir;
};

TEST_F(DataTest, FieldsSetFromDataShapeTheColliders) {
    Write("Meshes/Quad",
          R"({"$type": "MeshData", "vertices": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]],
                             "triangles": [0, 1, 2, 0, 2, 3]})");
    Write("Prop", R"({"$type": "Template", "root": {"name": "Prop", "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 4], "isTrigger": false}},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 3, "constraints": "FreezeRotation"}}],
      "children": [{"name": "Floor", "transform": {"position": [0, -1, 0]},
                    "components": [{"type": "MeshCollider", "fields": {"sharedMesh": "Meshes/Quad"}}]}]}})");
    Write(
        "Hero",
        R"({"$type": "Template", "root": {"name": "Hero", "components": [{"type": "CharacterController", "fields": {
        "center": [0, 1, 0], "radius": 0.28, "height": 2, "skinWidth": 0.08, "stepOffset": 0.3, "slopeLimit": 45}}]}})");
    GameObject* prop = Instantiate(Resources::LoadTemplate("Prop"), Vector3(0, 0, 5), Quaternion::identity);
    ASSERT_NE(prop, nullptr);
    auto* box = prop->GetComponent<BoxCollider>();
    auto* rb = prop->GetComponent<Rigidbody>();
    EXPECT_EQ(box->size(), Vector3(2, 2, 4));
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), FreezeRotation);
    RaycastHit hit;
    // The prop stands at z 5 and its box is 4 deep, so the near face is at z 3. The ray runs at y
    // 1, the height of the box's offset centre, and travels 3.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 3.f, 2e-3f);
    // This ray starts level with the box's underside at y 0 and goes down, so the child's mesh at
    // y -1 is what it meets.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");

    GameObject* hero = Instantiate(Resources::LoadTemplate("Hero"), Vector3(0, 0, 0), Quaternion::identity);
    auto* cc = hero->GetComponent<CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->radius(), 0.28f);
    EXPECT_EQ(cc->center(), Vector3(0, 1, 0));
    // The box face at z 3 stops the capsule's surface, which leaves its centre at 3 - 0.28 = 2.72.
    // The 0.03 tolerance is tighter than the 0.08 skin width, so halting a whole skin early would
    // fail.
    cc->Move({0, 0, 5});
    EXPECT_NEAR(cc->transform()->position().z, 5.f - 2.f - 0.28f, 0.03f) << "stopped by the prop's box";
}

}  // namespace
