// UI-property tweens on real UI components.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace vl;

namespace {

// Resetting the engine on both sides of a test keeps objects and running tweens from reaching the
// next one. Seconds advances in frames of 1/60 s, so 0.25 s is about 15 updates.
class UITweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Seconds(float s) { Engine::RunSeconds(s, 1.f / 60.f); }
};

TEST_F(UITweenTest, AnchoredPositionAlphaAndSliderValueReachTheirEnds) {
    auto* panel = GameObject::Create("Panel");
    auto* rt = panel->ReplaceTransform<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* sliderObject = GameObject::Create("Vibration");
    sliderObject->ReplaceTransform<RectTransform>();
    auto* slider = sliderObject->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    DOAnchorPos(rt, {0, -300}, 0.5f).SetEase(Ease::OutCubic);
    group->set_alpha(1.f);
    DOFade(group, 0.f, 0.5f).SetEase(Ease::OutCubic);
    DOValue(slider, 1.f, 0.5f);
    Seconds(0.25f);
    // Half of the 0.5 s has passed. OutCubic gives 1 - 0.5^3 = 0.875 there, so y should be near
    // -262.5; the tolerance absorbs the frame stepping.
    EXPECT_NEAR(rt->anchoredPosition().y, -300.f * EaseValue(Ease::OutCubic, 0.5f), 0.5f);
    Seconds(0.3f);
    // At 0.55 s the tweens are over, and the end value must be the target itself, so the position
    // is compared exactly.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -300));
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    // Roughly 30 frames ran during the tween, and the slider has to report changes along the way,
    // not just at the end.
    EXPECT_GT(heard.size(), 10u);
    EXPECT_FLOAT_EQ(heard.back(), 1.f);
}

TEST_F(UITweenTest, DestroyedRectKillsItsShakeWithoutCompletion) {
    auto* icon = GameObject::Create("Icon");
    auto* rt = icon->ReplaceTransform<RectTransform>();
    bool completed = false;
    Tween shake = DOShakeAnchorPos(rt, 0.2f, {10, 10}, 20, 90.f, true).OnComplete([&] { completed = true; });
    Seconds(0.05f);
    Objects::Destroy(icon);
    // This wait runs past the 0.2 s the shake would have lasted, so a tween that outlived its
    // target would have completed and set the flag.
    Seconds(0.3f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
