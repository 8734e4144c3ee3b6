// The render components and the material record as the game's data sets them.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TempAssets.h"

using namespace vl;

namespace {

// Gives each test a reset engine and its own temporary assets, so components get their values from
// JSON read through Resources. Materials/Fade is written before a test body runs, because a
// template refers to it by that path.
class RenderData : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        assets_.emplace("vl-render");
        Write("Materials/Fade.json", R"({"$type": "Material", "name": "Fade", "shader": "Standard",
            "color": [1, 0.5, 0, 0.25], "floats": [{"name": "_Mode", "value": 2}],
            "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3000})");
    }
    void TearDown() override {
        Engine::Reset();
        // The engine is reset while the temporary assets still exist, and they are dropped after
        // it, the reverse of the order in SetUp.
        assets_.reset();
    }
    void Write(const std::string& path, const std::string& text) { assets_->Write(path, text); }
    // Paths carry no extension: the file is written with .json added, while LoadTemplate takes the
    // bare path. The write has to come before the load.
    GameObject* Spawn(const std::string& path, const std::string& rootJson) {
        Write(path + ".json", R"({"$type": "Template", "root": )" + rootJson + "}");
        return Instantiate(Resources::LoadTemplate(path));
    }
    std::optional<test::TempAssets> assets_;
};

TEST_F(RenderData, RenderersShareTheMaterialRecordOfOnePath) {
    const std::string block = R"({"name": "Block", "components": [
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Fade"]}},
        {"type": "Sky", "fields": {"timeOfDay": 0.25}}]})";
    GameObject* a = Spawn("Course/Block", block);
    // Loads the same path again without rewriting the file, so the sharing seen below comes from
    // the path.
    GameObject* b = Instantiate(Resources::LoadTemplate("Course/Block"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_NE(ra->sharedMaterial(), nullptr);
    // Compares addresses, so two copies with equal contents would fail here.
    EXPECT_EQ(ra->sharedMaterial().get(), rb->sharedMaterial().get());
    const auto& m = *ra->sharedMaterial();
    EXPECT_EQ(m.name, "Fade");
    EXPECT_FLOAT_EQ(m.color.a, 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2.f);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.renderQueue, 3000);
    ra->sharedMaterial()->SetColor("_Color", Color::white);
    // The file still says [1, 0.5, 0, 0.25]. Reading white back shows that Load returns the live
    // record the renderers hold instead of parsing the file again.
    EXPECT_EQ(Resources::Load<Material>("Materials/Fade")->color, Color::white);
    EXPECT_FLOAT_EQ(a->GetComponent<Sky>()->timeOfDay(), 0.25f);
}

TEST_F(RenderData, CamerasParticlesAndBlendShapesFromData) {
    // The value 2 under "Follow" refers to the object with id 2, the Target. The weights list is
    // one entry shorter than the list of shape names, which the last check relies on.
    GameObject* rig = Spawn("Rig", R"({"name": "Rig", "id": 1, "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 300}},
            {"type": "CameraBrain", "fields": {"defaultBlendStyle": "Linear", "defaultBlendTime": 0.5}}]},
        {"name": "Target", "id": 2, "transform": {"position": [0, 1, 0]}},
        {"name": "Follow", "components": [{"type": "VirtualCamera",
            "fields": {"Priority": 12, "Follow": 2, "cameraDistance": 3, "fieldOfView": 45}}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem",
            "fields": {"main": {"duration": 2, "loop": false, "startColor": "#FF000080"},
                       "emission": {"rateOverTime": 4}}},
            {"type": "ParticleSystemRenderer"}]},
        {"name": "Flower", "components": [{"type": "SkinnedMeshRenderer",
            "fields": {"blendShapes": ["Open", "Close"], "blendShapeWeights": [10]}}]}]})");
    ASSERT_NE(rig, nullptr);
    // A frame has to run before the camera checks, since the virtual camera's settings reach the
    // Camera during it.
    Engine::Frame(1.f / 60.f);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300.f);
    auto* v = rig->transform()->Find("Follow")->gameObject()->GetComponent<VirtualCamera>();
    EXPECT_EQ(v->Priority, 12);
    EXPECT_TRUE(v->IsLive());
    // The Camera's own data says 50. Reading 45 after 1/60 s, with a default blend of 0.5 s, means
    // the first live camera takes over at once.
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45.f);
    // The target at (0, 1, 0) less a distance of 3 along z gives (0, 1, -3).
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 1, -3));
    EXPECT_EQ(cam->GetComponent<CameraBrain>()->defaultBlendStyle, CameraBlendStyle::Linear);

    auto* ps = rig->transform()->Find("Dust")->gameObject()->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->duration(), 2.f);
    EXPECT_FALSE(ps->main.loop);
    // The last hex pair, 80, is the alpha: 8 * 16 = 128 of 255.
    EXPECT_FLOAT_EQ(ps->main.startColor.a, 128.f / 255.f);
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake keeps its default

    auto* flower = rig->transform()->Find("Flower")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(flower->blendShapeCount(), 2);
    EXPECT_FLOAT_EQ(flower->GetBlendShapeWeight(0), 10.f);
    EXPECT_FLOAT_EQ(flower->GetBlendShapeWeight(1), 0.f);
}

}  // namespace
