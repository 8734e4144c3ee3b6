// The panel tween and the online counter.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/ui/effects/UIEffect.h"
#include "game/ui/effects/UIEffects.h"
#include "tests/game/ui/UITest.h"

namespace ui_test {
namespace {

using MainGame::UI::RandomUserText;
using MainGame::UI::UIEffect;

// Drives a panel's show and hide tween and a random user count frame by frame, checking where each
// settles. The tween tests give every Show or Hide half a second to finish, except where one call
// is meant to interrupt another. The counter test first pins the number to check its text, then
// widens the range to check its bounds.
class Effects : public UITest {};

TEST_F(Effects, HideThenShowGrowsBackToTheScaleItHadWhenCreated) {
    vl::GameObject* panel = vl::GameObject::Create("Panel");
    // The scale is set before the effect is added and differs from one, so growing back to a fixed
    // scale of one would fail.
    panel->transform()->set_localScale({2, 2, 2});
    auto* effect = panel->AddComponent<UIEffect>();
    effect->Show();
    Seconds(0.5f);
    EXPECT_EQ(panel->transform()->localScale(), vl::Vector3(2, 2, 2));
    bool hidden = false;
    effect->Hide([&] { hidden = true; });
    Seconds(0.5f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(panel->activeSelf());
    effect->Show();
    Seconds(0.5f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localScale(), vl::Vector3(2, 2, 2));
}

TEST_F(Effects, AShowDuringAHideEndsShownAndTheHideNeverCompletes) {
    vl::GameObject* panel = vl::GameObject::Create("Panel");
    auto* effect = panel->AddComponent<UIEffect>();
    effect->Show();
    Seconds(0.5f);
    bool hideDone = false;
    effect->Hide([&] { hideDone = true; });
    // Six frames leave the hide part way; the Show that follows must also drop its callback, or
    // hideDone would turn true.
    Seconds(0.1f);
    effect->Show();
    Seconds(0.5f);
    EXPECT_FALSE(hideDone);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localScale(), vl::Vector3::one);
}

TEST_F(Effects, TheOnlineCounterGroupsInTheNamedCultureAndStaysInItsRange) {
    vl::GameObject* go = vl::GameObject::Create("Users");
    go->SetActive(false);
    auto* label = go->AddComponent<vl::Text>();
    auto* counter = go->AddComponent<RandomUserText>();
    counter->userText = label;
    counter->forceCulture = true;
    // Equal ends leave one possible count, which makes the exact text predictable.
    counter->minUsers = counter->maxUsers = 1234567;
    go->SetActive(true);
    Frame();
    EXPECT_EQ(label->text(), "1.234.567 users online");

    // A fixed seed gives the same sequence of counts on each run.
    vl::Random::InitState(3);
    counter->minUsers = 800000;
    counter->maxUsers = 2000000;
    counter->changeRange = 900000;  // big steps reach both ends
    counter->updateInterval = 0.f;
    for (int i = 0; i < 500; ++i) {
        Frame();
        ASSERT_GE(counter->currentUsers, 800000);
        ASSERT_LE(counter->currentUsers, 2000000);
    }
}

}  // namespace
}  // namespace ui_test
