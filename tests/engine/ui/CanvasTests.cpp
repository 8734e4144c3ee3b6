/*
 * Checks how a canvas maps its own units to screen pixels or to a plane before a camera, and how
 * screen points are mapped back into a rect. The tests build small hierarchies through the UITest
 * fixture on a 1000 x 500 screen, change a setting, and compare rects, corners and scale factors
 * with values worked out by hand. Settings written straight to a canvas or scaler field are
 * applied by a forced canvas update or by a frame, so one of these comes before the checks. The
 * last test covers how nested canvas groups combine their alpha and their interactable flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

TEST_F(UITest, OverlayCanvasCoversTheScreenInPixels) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = canvas->rectTransform();
    EXPECT_EQ(rt->rect(), Rect(-500, -250, 1000, 500));
    RectTransform* corner = MakeRect("Corner", rt, {0, 0}, {100, 50}, {1, 1});
    // With its pivot on the anchored top-right corner, the 100 x 50 rect lies wholly inside the
    // canvas, from (900, 450) to (1000, 500). Corner 0 is the bottom left and corner 2 the top
    // right.
    corner->set_pivot({1, 1});
    Vector3 c[4];
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 900, 1e-3f);
    EXPECT_NEAR(c[0].y, 450, 1e-3f);
    EXPECT_NEAR(c[2].x, 1000, 1e-3f);
    EXPECT_NEAR(c[2].y, 500, 1e-3f);

    // No frame runs between the new resolution and the checks, so both the canvas rect and the
    // child anchored to it must be worked out again on demand.
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(rt->rect(), Rect(-1000, -500, 2000, 1000)) << "the canvas follows a new resolution at once";
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 2000, 1e-3f);
}

struct ScalerCase {
    const char* name;
    ScaleMode mode;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};
// GoogleTest finds this by name lookup and prints the case in readable form when a check fails, so
// it has to stay in the same namespace as the struct.
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.name << " (match " << c.matchWidthOrHeight << "): scale factor " << c.expected;
}
class Scaler : public UITest, public ::testing::WithParamInterface<ScalerCase> {};

// Screen 1000 x 500 (dpi 400) against a reference of 800 x 600.
TEST_P(Scaler, ScaleFactorFromTheScreen) {
    const ScalerCase& c = GetParam();
    Screen::set_dpi(400);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    // Set for every case, but only constant pixel size expects it back. In the other modes the
    // factor must come from the screen, so 1.5 showing up there would mean the mode was ignored.
    scaler->scaleFactor = 1.5f;
    scaler->referenceResolution = {800, 600};
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    // The scaler's fields are plain data, so the new factor appears only once the canvases are
    // updated.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.name;
    // The canvas shrinks in its own units as the factor grows, so that width times factor stays at
    // the screen's 1000 pixels: at a factor of 1.25 the rect is 800 wide.
    EXPECT_NEAR(canvas->rectTransform()->rect().width * canvas->scaleFactor(), 1000, 1e-2f) << c.name;

    RectTransform* nested = RectTransform::Create("Nested", canvas->transform());
    auto* inner = nested->gameObject()->AddComponent<Canvas>();
    EXPECT_NEAR(inner->scaleFactor(), c.expected, 1e-4f) << "a nested canvas reads its root's";
}
// The width ratio is 1000 / 800 = 1.25 and the height ratio 500 / 600 = 0.8333. A match of 0 takes
// the first and 1 the second. Halfway is their geometric mean, sqrt(1.25 * 0.8333) = 1.0206, not
// the plain average of 1.0417. Expand takes the smaller ratio, so the whole reference area fits;
// Shrink takes the larger. Points are 1/72 inch, so 400 dpi gives 400 / 72 pixels each.
INSTANTIATE_TEST_SUITE_P(Modes, Scaler,
                         ::testing::Values(ScalerCase{"constant pixel size", ScaleMode::ConstantPixelSize,
                                                      ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
                                           ScalerCase{"match width", ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight, 0, 1.25f},
                                           ScalerCase{"match height", ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight, 1, 0.833333f},
                                           ScalerCase{"match halfway", ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0206207f},
                                           ScalerCase{"expand", ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::Expand, 0, 0.833333f},
                                           ScalerCase{"shrink", ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::Shrink, 0, 1.25f},
                                           ScalerCase{"physical points", ScaleMode::ConstantPhysicalSize,
                                                      ScreenMatchMode::Expand, 0, 400.f / 72.f}),
                         vl::test::CaseName{});

TEST_F(UITest, BadScaleSettingsAreLoggedAndFallBack) {
    // The capture has to exist before the first bad value is set, because that error is logged
    // inside the setter.
    LogCapture log;
    Canvas* canvas = MakeCanvas("Hud");
    canvas->set_scaleFactor(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Canvas 'Hud': scale factor 0"));
    EXPECT_EQ(canvas->scaleFactor(), 1.f);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {0, 600};
    // Two frames meet the same zero reference width, yet one message is expected: the scaler
    // reports a bad setting once, not on each update. The factor stays at 1 instead of coming from
    // a division by zero.
    Frame();
    Frame();
    EXPECT_EQ(log.Count("CanvasScaler 'Hud': reference resolution"), 1);
    EXPECT_EQ(canvas->scaleFactor(), 1.f);
}

// A camera at the origin looking along +z, 60 degrees of vertical view.
Camera* MakeCamera() {
    auto* go = GameObject::Create("Camera");
    return go->AddComponent<Camera>();
}

TEST_F(UITest, CameraCanvasStandsInFrontOfItsCamera) {
    Camera* cam = MakeCamera();
    Canvas* canvas = MakeCanvas("World UI");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Ref<Camera>(cam);
    canvas->planeDistance = 10;
    Canvas::ForceUpdateCanvases();
    auto* rt = canvas->rectTransform();
    EXPECT_NEAR(rt->position().z, 10, 1e-3f);
    EXPECT_EQ(rt->rect(), Rect(-500, -250, 1000, 500)) << "still one unit per pixel";
    // The view is 60 degrees high, so at distance 10 it spans 2 * 10 * tan(30°) = 11.547 world
    // units. The canvas keeps 500 units of height and is scaled by about 0.0231 to fill that span.
    const float worldHeight = 2 * 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(rt->localScale().y * 500, worldHeight, 1e-3f);

    RectTransform* box = MakeRect("Box", rt, {100, 0}, {50, 50});
    Vector2 local;
    // The box is centred 100 units right of the middle, at screen point (600, 250), so (610, 255)
    // is (10, 5) in its own space even though the canvas is scaled down in the world.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {610, 255}, cam, local));
    EXPECT_NEAR(local.x, 10, 1e-2f);
    EXPECT_NEAR(local.y, 5, 1e-2f);
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, box->position());
    EXPECT_NEAR(screen.x, 600, 1e-2f);
    EXPECT_NEAR(screen.y, 250, 1e-2f);
    // The box covers x 575 to 625 and y 225 to 275 on screen, which puts (620, 270) inside and x
    // 630 outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {620, 270}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {630, 250}, cam))
        << "max edge excluded";

    // The plane distance counts from the camera, so moving it to z -5 puts the canvas at -5 + 10 =
    // 5.
    cam->transform()->set_position({0, 0, -5});
    Frame();
    EXPECT_NEAR(rt->position().z, 5, 1e-3f) << "the canvas follows its camera each frame";
}

TEST_F(UITest, ScreenToLocalOnAnOverlayAndOnAFlattenedRect) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = MakeRect("Box", canvas->transform(), {-300, 100}, {80, 40});
    Vector2 local;
    // An overlay has no camera, hence the null. The box is centred at (500 - 300, 250 + 100) =
    // (200, 350), so the point lies 10 units from its pivot on both axes.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {210, 360}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    // A scale of zero in x and y cannot be inverted, so no local point exists. Both queries must
    // answer false even at the box's own centre instead of returning infinities.
    box->set_localScale({0, 0, 1});  // a panel scaled to nothing before its pop-in
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {200, 350}, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {200, 350}));
}

TEST_F(UITest, CanvasGroupsMultiplyAlphaAndGateInteraction) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {300, 300});
    RectTransform* row = MakeRect("Row", panel, {0, 0}, {100, 50});
    auto* button = row->gameObject()->AddComponent<Button>();
    auto* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->set_alpha(0.5f);
    inner->set_alpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(row->gameObject()), 0.25f);
    // Alpha is clamped to the range 0 to 1 when it is set, so a group cannot brighten what its
    // parents have dimmed.
    inner->set_alpha(3);
    EXPECT_EQ(inner->alpha(), 1.f);

    outer->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    // The walk up from the button stops at this group, so the outer alpha of 0.5 drops out as well
    // as its interactable flag. The inner alpha is 1 by now, which gives 1 in total.
    inner->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable()) << "a group that ignores its parents shields what is below";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(row->gameObject()), 1.f);
    // Once disabled, the inner group no longer shields the button, and the outer group's false
    // flag reaches it again.
    inner->set_enabled(false);
    EXPECT_FALSE(button->IsInteractable()) << "a disabled group counts for nothing";
}

}  // namespace
