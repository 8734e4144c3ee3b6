/*
 * Checks how renderers share or own materials, how a material stores its properties, and how blend
 * shape weights are kept. The shared accessors hand out the asset itself, so a change shows on
 * every holder. The owned accessors copy the asset into the renderer on first use and return that
 * copy afterwards, until a shared asset is set again. The material tests need no engine, while the
 * renderer and blend shape tests reset it around each test because they create game objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace vl;

namespace {

// Stands in for a loaded asset: a named material that is handed to renderers through a pointer to
// const.
std::shared_ptr<const Material> Asset(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    return m;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        solid = Asset("Solid", Color::red);
        // The renderers are raw pointers the test never deletes. They are created anew after each
        // reset, and both start with the same asset.
        a = GameObject::Create("BlockA")->AddComponent<MeshRenderer>();
        b = GameObject::Create("BlockB")->AddComponent<MeshRenderer>();
        a->set_sharedMaterial(solid);
        b->set_sharedMaterial(solid);
    }
    void TearDown() override { Engine::Reset(); }

    std::shared_ptr<const Material> solid;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(RendererTest, SharedMaterialChangesShowOnEveryHolder) {
    a->sharedMaterial()->color = Color::blue;
    EXPECT_EQ(b->sharedMaterial()->color, Color::blue);
    EXPECT_EQ(solid->color, Color::blue);
    // Reading or changing the shared material must not give the renderer a copy of its own.
    EXPECT_FALSE(a->HasOwnedMaterial(0));
}

TEST_F(RendererTest, FirstOwnedAccessCopiesAndLaterOnesReuseTheCopy) {
    auto own = a->material();
    EXPECT_NE(own.get(), solid.get());
    EXPECT_EQ(own->name, "Solid (Instance)");
    EXPECT_EQ(own->color, Color::red);
    // From here on changes reach the copy alone, so the asset and the other renderer must both
    // stay red.
    own->color = Color::green;
    EXPECT_EQ(solid->color, Color::red);
    EXPECT_EQ(b->sharedMaterial()->color, Color::red);
    EXPECT_EQ(a->material().get(), own.get());
    EXPECT_EQ(a->sharedMaterial().get(), own.get());  // the copy is now what the renderer draws
    EXPECT_TRUE(a->HasOwnedMaterial(0));
    // Putting a shared asset back makes the next owned access copy again.
    a->set_sharedMaterial(solid);
    // The variable still holds the first copy, so its address cannot be reused and a different
    // pointer proves a new copy.
    EXPECT_NE(a->material().get(), own.get());
}

TEST_F(RendererTest, SetMaterialInstallsThatMaterialWithoutCopying) {
    auto mine = std::make_shared<Material>(*solid);
    // The installed material counts as owned straight away, so the next owned access returns this
    // pointer and makes no instance of it.
    a->set_material(mine);
    EXPECT_EQ(a->material().get(), mine.get());
    mine->color = Color::yellow;
    EXPECT_EQ(a->sharedMaterial()->color, Color::yellow);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnceAndLeavesEmptySlotsEmpty) {
    auto second = Asset("Fade", Color::white);
    // The empty middle slot keeps its place: the result has three entries, and the third is still
    // found at index 2.
    a->set_sharedMaterials(std::vector<std::shared_ptr<const Material>>{solid, nullptr, second});
    auto owned = a->materials();
    ASSERT_EQ(owned.size(), 3u);
    EXPECT_EQ(owned[0]->name, "Solid (Instance)");
    EXPECT_EQ(owned[1], nullptr);
    EXPECT_EQ(owned[2]->name, "Fade (Instance)");
    auto again = a->materials();
    EXPECT_EQ(again[2].get(), owned[2].get());
    // An index past the last slot gives null.
    EXPECT_EQ(a->GetSharedMaterial(5), nullptr);
}

TEST_F(RendererTest, ARendererWithoutMaterialLogsAndStaysUsable) {
    LogCapture log;
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    // With nothing to copy, the owned access logs an error but still creates a material and
    // installs it. The colour set on it is therefore seen through the shared accessor below.
    auto m = bare->material();
    ASSERT_NE(m, nullptr);
    m->SetColor("_Color", Color::cyan);
    EXPECT_EQ(bare->sharedMaterial()->color, Color::cyan);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bare'"));
}

TEST(MaterialTest, PropertiesByName) {
    LogCapture log;
    Material m;
    m.name = "Fade";
    EXPECT_TRUE(m.HasProperty("_Color"));
    // The name _Color maps to the color field, which GetColor without a name reads too.
    m.SetColor("_Color", {1, 1, 1, 0.25f});
    EXPECT_FLOAT_EQ(m.color.a, 0.25f);
    EXPECT_FLOAT_EQ(m.GetColor().a, 0.25f);
    m.SetColor("_EmissionColor", Color::red);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::red);
    m.SetFloat("_Mode", 2.f);
    m.SetInt("_ZWrite", 0);
    m.SetInt("_SrcBlend", 5);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2.f);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    m.SetFloat("_Mode", 3.f);
    // Integers are kept in the same list as floats. _Mode, _ZWrite and _SrcBlend make three
    // entries, and setting _Mode a second time replaces its value without adding one.
    EXPECT_EQ(m.floats.size(), 3u);
    EXPECT_TRUE(log.lines().empty());

    // Reading a property that was never set returns 0 or clear and logs an error naming the
    // material and the property. The empty log above shows that the earlier calls reported
    // nothing.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.f);
    EXPECT_EQ(m.GetColor("_Tint"), Color::clear);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Fade'"));
    EXPECT_TRUE(log.Contains("'_Glossiness'"));
}

TEST(MaterialTest, KeywordsAndRenderQueue) {
    Material m;
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHATEST_ON");
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    // Enabling the same keyword twice stores it once, and the disabled one is removed, so one
    // remains.
    EXPECT_EQ(m.keywords.size(), 1u);
    EXPECT_EQ(m.renderQueue, RenderQueue::kGeometry);

    Material copy;
    copy.name = "Other";
    m.renderQueue = RenderQueue::kTransparent;
    // Copies the queue and the keywords but leaves the target's own name alone.
    copy.CopyPropertiesFromMaterial(m);
    EXPECT_EQ(copy.name, "Other");
    EXPECT_EQ(copy.renderQueue, 3000);
    EXPECT_TRUE(copy.IsKeywordEnabled("_ALPHABLEND_ON"));
}

class BlendShapeTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(BlendShapeTest, WeightsByIndexAndBadIndicesLoggedOnce) {
    LogCapture log;
    auto* go = GameObject::Create("Flower");
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(r->blendShapeCount(), 0);
    r->SetBlendShapeWeight(0, 50.f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 0.f);
    r->SetBlendShapeWeight(3, 50.f);
    // Neither index exists while there are no shapes. Both writes are ignored, and together they
    // produce a single log line.
    EXPECT_EQ(log.Count("'Flower'"), 1);

    r->set_blendShapes({"Open", "Close"});
    EXPECT_EQ(r->GetBlendShapeIndex("Close"), 1);
    EXPECT_EQ(r->GetBlendShapeIndex("Wilt"), -1);
    r->SetBlendShapeWeight(1, 75.f);
    // A NaN weight is dropped and the earlier 75 stays.
    r->SetBlendShapeWeight(1, std::nanf(""));
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 75.f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 0.f);
    // Setting a longer list of names must not reset the weights: Close is still at index 1 and
    // keeps its 75.
    r->set_blendShapes({"Open", "Close", "Wilt"});
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 75.f);
}

}  // namespace
