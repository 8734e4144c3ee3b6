// The toast's timing in real time, its colour text, its glow, and re-anchoring without resizing.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/ui/toast/ToastUIScript.h"
#include "game/ui/toast/ToastUIWithAnchor.h"
#include "tests/game/ui/UITest.h"

namespace ui_test {
namespace {

using BrimloLibs::ToastUI::ToastAnchor;
using BrimloLibs::ToastUI::ToastUIScript;

// Each test gets a small tree, Toast > Container > Glow > Label, with the script on the root and
// its three fields pointing into the tree. A test calls ShowToast, steps whole frames of a
// sixtieth of a second, then reads the container's active flag, the label's text or the glow's
// rectangle.
class Toast : public UITest {
protected:
    ToastUIScript* toast = nullptr;
    vl::GameObject* container = nullptr;
    vl::RectTransform* glow = nullptr;
    vl::Text* label = nullptr;

    void SetUp() override {
        UITest::SetUp();
        vl::GameObject* root = vl::GameObject::Create("Toast");
        // The root stays inactive while the fields are assigned, so the script wakes at
        // SetActive(true) with its container, glow and label already in place.
        root->SetActive(false);
        container = vl::RectTransform::Create("Container", root->transform())->gameObject();
        glow = vl::RectTransform::Create("Glow", container->transform());
        label = vl::RectTransform::Create("Label", glow)->gameObject()->AddComponent<vl::Text>();
        toast = root->AddComponent<ToastUIScript>();
        toast->goContainer = container;
        toast->rectGlow = glow;
        toast->txtContent = label;
        root->SetActive(true);
    }
};

TEST_F(Toast, ASecondMessageASecondLaterStaysTwoAndAHalfSecondsFromItsOwnStart) {
    EXPECT_FALSE(container->activeSelf());
    toast->ShowToast("one");
    Seconds(1.f);
    toast->ShowToast("two");
    Seconds(2.f);  // 3 s: the first would have gone at 2.5 s
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(label->text(), "two");
    // The second message began at 1 s, so it is due to go at 3.5 s; 33 more frames bring the clock
    // to 3.55 s.
    Seconds(0.55f);
    EXPECT_FALSE(container->activeSelf());
}

TEST_F(Toast, WhilePausedItStillHidesAfterTwoAndAHalfRealSeconds) {
    // Scaled time stands still at zero, so the toast can hide only if its countdown runs on real
    // time.
    vl::Time::set_timeScale(0.f);
    toast->ShowToast("paused");
    Seconds(2.45f);
    EXPECT_TRUE(container->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(container->activeSelf());
}

TEST_F(Toast, AColouredMessageIsWrappedInItsColourTagAndTheGlowIsTheTextTimesTwoPointFour) {
    toast->ShowToast("x", vl::Color(1, 0, 0, 1));
    EXPECT_EQ(label->text(), "<color=#FF0000FF>x</color>");
    EXPECT_FLOAT_EQ(glow->sizeDelta().x, label->preferredWidth() * 2.4f);
    EXPECT_FLOAT_EQ(glow->sizeDelta().y, label->preferredHeight() * 2.4f);
}

TEST_F(Toast, ADelayedMessageComesAfterItsDelay) {
    toast->ShowToast("later", 0.5f);
    Seconds(0.4f);
    EXPECT_FALSE(container->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(label->text(), "later");
}

TEST_F(Toast, AnchoringPlacesTheRectanglesAtThePointAndKeepsTheirSize) {
    glow->set_sizeDelta({300, 80});
    auto& anchor = toast->GetOrAddAnchor();
    anchor.SetAnchorNoResizeByType(ToastAnchor::TopRight);
    EXPECT_EQ(glow->anchorMin(), vl::Vector2(1, 1));
    EXPECT_EQ(glow->anchorMax(), vl::Vector2(1, 1));
    EXPECT_EQ(glow->anchoredPosition(), vl::Vector2(0, 0));
    // With both anchors on one point, the rectangle's size equals sizeDelta, so 300 by 80 must
    // survive the move.
    EXPECT_FLOAT_EQ(glow->rect().width, 300.f);
    EXPECT_FLOAT_EQ(glow->rect().height, 80.f);
    // Despite the offset {5, 5}, the cast value 42 must leave the position at (0, 0).
    anchor.SetAnchorNoResizeByType(static_cast<ToastAnchor>(42), {5, 5});
    EXPECT_EQ(glow->anchoredPosition(), vl::Vector2(0, 0));
}

}  // namespace
}  // namespace ui_test
