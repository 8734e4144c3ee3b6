/*
 * Checks how RectTransform turns anchors, pivot, size delta and anchored position into a local
 * rect, a local position and world corners, and how those results follow later edits. The
 * parameterised suites run a table of cases through one body each, while the plain tests step
 * through a sequence of changes. Layout results are read straight after the setters; only the
 * negative-size test steps frames, because its log message comes from a canvas update. The
 * expected numbers follow from the parent's size, often 400 x 200 centred on the origin with y
 * pointing up. All suites stand on the UITest fixture, which resets the engine and sets a 1000 x
 * 500 screen before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

// Uses EXPECT rather than ASSERT, so one wrong side does not hide the other three. A failure is
// reported at these lines and not at the caller's, so the what label is the way to tell which
// check failed.
void ExpectRect(const Rect& r, const Rect& want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}
void ExpectNear(Vector2 v, Vector2 want, const char* what) {
    EXPECT_NEAR(v.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(v.y, want.y, 1e-3f) << what;
}

// The tables fill this by position, so a reordered or inserted field silently shifts values of the
// same type into the wrong place.
struct LayoutCase {
    const char* name;
    Vector2 parentPivot;
    Vector2 anchorMin, anchorMax, pivot;
    Vector2 anchoredPosition, sizeDelta;
    // Relative to the child's own pivot, so x is -pivot.x * width and y is -pivot.y * height. A
    // pivot of (1, 0.25) on an 80 x 40 child gives (-80, -10, 80, 40), wherever the child sits.
    Rect rect;      // expected, local
    // Runs from the parent's pivot to the child's pivot, so unlike rect it changes with
    // parentPivot.
    Vector2 local;  // expected local position
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name << ": rect (" << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", "
        << c.rect.height << ") at (" << c.local.x << ", " << c.local.y << ")";
}

// UITest already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class RectLayout : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

// Parent: a free 400 x 200 rectangle.
TEST_P(RectLayout, PlacesAgainstTheParentRect) {
    const LayoutCase& c = GetParam();
    RectTransform* parent = RectTransform::Create("Parent");
    parent->set_sizeDelta({400, 200});
    // Moves the origin the child is measured from: with pivot (0.5, 0.5) the parent spans
    // -200..200 by -100..100, with (1, 1) it spans -400..0 by -200..0.
    parent->set_pivot(c.parentPivot);
    RectTransform* child = RectTransform::Create("Child", parent);
    child->set_anchorMin(c.anchorMin);
    child->set_anchorMax(c.anchorMax);
    child->set_pivot(c.pivot);
    child->set_sizeDelta(c.sizeDelta);
    child->set_anchoredPosition(c.anchoredPosition);
    ExpectRect(child->rect(), c.rect, c.name);
    ExpectNear(child->localPosition().xy(), c.local, c.name);
    // Reading the input back shows that working out the rect and local position leaves the
    // anchored position as it was set.
    ExpectNear(child->anchoredPosition(), c.anchoredPosition, c.name);
}

// Size is the parent's size times the anchor span, plus sizeDelta: "stretch both" gives 400 - 20 =
// 380 by 200 - 40 = 160. Local position is the point in the anchor span picked by the child's
// pivot, plus anchoredPosition: for "top-left corner" that is (-200, 100) + (5, -5) = (-195, 95).
// In the band case the parent spans -400..0, so anchors 0.25..0.75 cover -300..-100, which is 200
// wide with its middle at -200.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"fixed centre",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {10, 20},
                                                      {100, 50},
                                                      {-50, -25, 100, 50},
                                                      {10, 20}},
                                           LayoutCase{"stretch both",
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-20, -40},
                                                      {-190, -80, 380, 160},
                                                      {0, 0}},
                                           LayoutCase{"top-left corner",
                                                      {0.5f, 0.5f},
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {5, -5},
                                                      {50, 50},
                                                      {0, -50, 50, 50},
                                                      {-195, 95}},
                                           LayoutCase{"stretch across, pivot at the bottom",
                                                      {0.5f, 0.5f},
                                                      {0, 0.5f},
                                                      {1, 0.5f},
                                                      {0.5f, 0},
                                                      {0, 10},
                                                      {0, 30},
                                                      {-200, 0, 400, 30},
                                                      {0, 10}},
                                           LayoutCase{"parent pivot at its corner",
                                                      {0, 0},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 100},
                                                      {-50, -50, 100, 100},
                                                      {200, 100}},
                                           LayoutCase{"bottom-right corner, pivot off centre",
                                                      {0.5f, 0.5f},
                                                      {1, 0},
                                                      {1, 0},
                                                      {1, 0.25f},
                                                      {-10, 10},
                                                      {80, 40},
                                                      {-80, -10, 80, 40},
                                                      {190, -90}},
                                           LayoutCase{"stretch along a band of the parent",
                                                      {1, 1},
                                                      {0.25f, 0},
                                                      {0.75f, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {-100, -100, 200, 200},
                                                      {-200, -100}}),
                         vl::test::CaseName{});

// Offsets and the pair of sizeDelta and anchoredPosition describe the same rectangle, so writing
// one must show up in the other. offsetMin runs from the lower anchor to the bottom-left corner,
// offsetMax from the upper anchor to the top-right corner.
TEST_F(UITest, OffsetsAreEdgesFromTheAnchors) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = RectTransform::Create("Child", parent);
    child->set_anchorMin({0, 0});
    child->set_anchorMax({1, 1});
    child->set_offsetMin({10, 20});
    // Negative values pull the top-right corner inwards: 200 - 30 = 170 and 100 - 40 = 60. With
    // the bottom-left at (-190, -80) the child is 360 x 140.
    child->set_offsetMax({-30, -40});
    ExpectRect(child->rect(), {-180, -70, 360, 140}, "rect");
    // The pivot is in the middle, so this is the centre of the rectangle: (-190 + 170) / 2 = -10
    // and (-80 + 60) / 2 = -10.
    ExpectNear(child->anchoredPosition(), {-10, -10}, "anchored position");
    ExpectNear(child->offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(child->offsetMax(), {-30, -40}, "offsetMax");

    Vector3 corners[4];
    // The corners go clockwise from the bottom-left, so 0 and 2 are opposite and are enough to fix
    // an unrotated rectangle.
    child->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, -190, 1e-3f);  // parent's left edge -200 + 10
    EXPECT_NEAR(corners[0].y, -80, 1e-3f);
    EXPECT_NEAR(corners[2].x, 170, 1e-3f);
    EXPECT_NEAR(corners[2].y, 60, 1e-3f);
}

// Three levels deep on purpose of the check: resizing the top has to reach the grandchildren
// through a child whose own size changes only by way of its anchors.
TEST_F(UITest, ParentResizeKeepsAnchoredPositionsAndStretchesDown) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* fill = RectTransform::Create("Fill", parent);
    fill->set_anchorMin({0, 0});
    fill->set_anchorMax({1, 1});
    fill->set_sizeDelta({-20, -20});
    // Anchored to the top-right corner of fill, which is 380 x 180 at this point, so its local
    // position starts at (180, 80).
    RectTransform* corner = MakeRect("Corner", fill, {-10, -10}, {30, 30}, {1, 1});
    RectTransform* inner = RectTransform::Create("Inner", fill);
    inner->set_anchorMin({0, 0});
    inner->set_anchorMax({0.5f, 1});
    inner->set_sizeDelta({0, 0});

    // No frame is stepped after this, so the checks below need the new size to pass down the
    // hierarchy by the time it is read.
    parent->set_sizeDelta({600, 300});
    // 600 - 20 = 580 and 300 - 20 = 280, centred on the parent.
    ExpectRect(fill->rect(), {-290, -140, 580, 280}, "stretched child");
    ExpectNear(corner->anchoredPosition(), {-10, -10}, "corner keeps its anchored position");
    // The top-right corner of fill is now at (290, 140), and the fixed offset of (-10, -10) leads
    // to (280, 130).
    ExpectNear(corner->localPosition().xy(), {280, 130}, "corner follows its anchor");
    ExpectRect(inner->rect(), {-145, -140, 290, 280}, "grandchild stretched with its parent");
    // Half of 580 is 290, covering -290..0 in x, so the centre is at -145; y spans the full height
    // and stays at 0.
    ExpectNear(inner->localPosition().xy(), {-145, 0}, "grandchild placed in the new rect");
}

// The link has to work backwards too: a position written through the Transform interface is turned
// into the anchored position that would produce it.
TEST_F(UITest, SettingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent, {0, 0}, {50, 50}, {0, 0});
    // The bottom-left anchor is at (-200, -100) in the parent, so (-150, -50) is (50, 50) away
    // from it. Depth has no anchor and passes through unchanged.
    child->set_localPosition({-150, -50, 3});
    ExpectNear(child->anchoredPosition(), {50, 50}, "from the bottom-left anchor");
    EXPECT_EQ(child->anchoredPosition3D().z, 3.f);
    // World and local coordinates agree here because the parent sits at the origin, so 10 + 200 =
    // 210 and 10 + 100 = 110.
    child->set_position({10, 10, 3});  // world, parent at the origin
    ExpectNear(child->anchoredPosition(), {210, 110}, "world position too");
}

// The two children start out identical, so the differing results come from the flag given to
// SetParent alone.
TEST_F(UITest, ReparentingKeepsTheWorldPoseOrTheRectValues) {
    RectTransform* a = MakeRect("A", nullptr, {0, 0}, {400, 200});
    RectTransform* b = MakeRect("B", nullptr, {1000, 0}, {200, 200});
    RectTransform* keepWorld = MakeRect("KeepWorld", a, {0, 0}, {20, 20}, {0, 0});
    RectTransform* keepRect = MakeRect("KeepRect", a, {0, 0}, {20, 20}, {0, 0});
    // Copied before the move, as position() afterwards is the value under test. It is (-200, -100,
    // 0), the bottom-left corner of A.
    const Vector3 world = keepWorld->position();

    keepWorld->SetParent(b, true);
    EXPECT_NEAR((keepWorld->position() - world).magnitude(), 0, 1e-3f);
    // The bottom-left anchor in B lies at world (900, -100), so staying at (-200, -100) takes an
    // anchored position of (-1100, 0).
    ExpectNear(keepWorld->anchoredPosition(), {-1100, 0}, "anchored position from the new anchor");

    // With false the rect values win and the object jumps in the world, to the bottom-left corner
    // of B.
    keepRect->SetParent(b, false);
    ExpectNear(keepRect->anchoredPosition(), {0, 0}, "rect values kept");
    ExpectNear(keepRect->localPosition().xy(), {-100, -100}, "at the new parent's bottom-left anchor");
}

struct SizeCase {
    const char* name;
    Vector2 anchorMin, anchorMax;
    // The width asked for; sizeDeltaX is what has to be stored to reach it, which is size minus
    // the parent width covered by the anchors.
    float size;
    float sizeDeltaX;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name << ": width " << c.size << " from anchors " << c.anchorMin.x << ".." << c.anchorMax.x
        << " is size delta " << c.sizeDeltaX;
}
class SizeWithAnchors : public UITest, public ::testing::WithParamInterface<SizeCase> {};

// The height is left alone, as the call works on one axis.
TEST_P(SizeWithAnchors, SetsTheSizeNotTheAnchors) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = RectTransform::Create("Child", parent);
    child->set_anchorMin(GetParam().anchorMin);
    child->set_anchorMax(GetParam().anchorMax);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, GetParam().size);
    EXPECT_NEAR(child->rect().width, GetParam().size, 1e-3f);
    EXPECT_NEAR(child->sizeDelta().x, GetParam().sizeDeltaX, 1e-3f);
    ExpectNear(child->anchorMin(), GetParam().anchorMin, "anchors untouched");
}
// The parent is 400 wide. Stretched anchors already give 400, so 120 needs 120 - 400 = -280; half
// of the parent gives 200, so 300 needs 100; fixed anchors give nothing, so the delta is the size
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, SizeWithAnchors,
                         ::testing::Values(SizeCase{"fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, 120, 120},
                                           SizeCase{"stretched", {0, 0}, {1, 1}, 120, -280},
                                           SizeCase{"half", {0, 0}, {0.5f, 1}, 300, 100}),
                         vl::test::CaseName{});

// Each call sets up one axis, so the second must not undo the first. Top puts the upper edge at
// 100 - 10 = 90 and the lower at 50; Left puts the left edge at -200 + 5 = -195 and the right at
// -95.
TEST_F(UITest, InsetFromAnEdgeAnchorsToIt) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* child = RectTransform::Create("Child", parent);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 100);
    Vector3 c[4];
    child->GetWorldCorners(c);
    EXPECT_NEAR(c[1].x, -195, 1e-3f);  // top-left corner
    EXPECT_NEAR(c[1].y, 90, 1e-3f);
    EXPECT_NEAR(c[3].x, -95, 1e-3f);  // bottom-right corner
    EXPECT_NEAR(c[3].y, 50, 1e-3f);
}

// Goes through three kinds of bad size in turn: non-finite values are refused, a negative size
// delta is stored but drawn as zero, and a negative size passed to SetSizeWithCurrentAnchors is
// reported at once.
TEST_F(UITest, NonFiniteAndNegativeSizesAreLoggedAndLeaveTheRectUsable) {
    LogCapture log;
    RectTransform* parent = MakeRect("Panel", nullptr, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Badge", parent, {5, 5}, {60, 30});

    // One bad component rejects the whole vector: the valid 10 for y is not taken over either, and
    // the size stays (60, 30).
    child->set_sizeDelta({std::nanf(""), 10});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RectTransform 'Badge': sizeDelta"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not finite; kept"));
    ExpectNear(child->sizeDelta(), {60, 30}, "the last good size stays");
    child->set_anchoredPosition({INFINITY, 0});
    ExpectNear(child->anchoredPosition(), {5, 5}, "the last good position stays");
    // A non-finite value that got through would spread into the world position, so that is checked
    // as well.
    EXPECT_TRUE(std::isfinite(child->position().x));

    // Empties the log so that the searches below see messages from the negative size alone.
    log.Clear();
    child->set_sizeDelta({-50, 30});
    // The rect clamps to 0 on the negative axis and leaves the other one as it is.
    EXPECT_EQ(child->rect().width, 0.f);
    EXPECT_EQ(child->rect().height, 30.f);
    EXPECT_FALSE(log.Contains("negative size")) << "outside a canvas nothing uses it yet";

    Canvas* canvas = MakeCanvas("Canvas");
    // Brings the badge under a canvas along with its parent; the message is expected from the next
    // frame.
    parent->SetParent(canvas->transform(), false);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RectTransform 'Badge': negative size (-50"));
    // Changes the height but keeps the width negative, so a second message would mean that the
    // report is tied to each change and not to the state.
    child->set_sizeDelta({-50, 40});
    Frame();
    EXPECT_EQ(log.Count("negative size"), 1) << "logged once while it stays negative";

    log.Clear();
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, -5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Badge': SetSizeWithCurrentAnchors with negative size"));
    EXPECT_EQ(child->rect().height, 0.f);
    // Going back to a positive size is enough to recover; nothing from the earlier errors sticks.
    child->set_sizeDelta({60, 30});
    EXPECT_EQ(child->rect().width, 60.f) << "usable again";
}

// The safe-area fitter's rule: anchors = safe area / screen size, under a scaled canvas.
struct SafeAreaCase {
    const char* name;
    int width, height;
    Rect safeArea;
    float scale;
};
void PrintTo(const SafeAreaCase& c, std::ostream* os) {
    *os << c.name << ": " << c.width << " x " << c.height << " safe (" << c.safeArea.x << ", " << c.safeArea.y
        << ", " << c.safeArea.width << ", " << c.safeArea.height << ") at scale " << c.scale;
}
class SafeArea : public UITest, public ::testing::WithParamInterface<SafeAreaCase> {};

// Anchors are fractions of the screen, so the scale factor cancels out and the world corners must
// come back in pixels.
TEST_P(SafeArea, AnchorsFromTheSafeAreaCoverItInPixels) {
    const SafeAreaCase& c = GetParam();
    // The resolution has to come first, because setting it resets the safe area to the whole
    // screen.
    Screen::SetResolution(c.width, c.height);
    Screen::set_safeArea(c.safeArea);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->set_scaleFactor(c.scale);
    // Brings the canvas up to date with the resolution and scale before the panel is measured
    // against it.
    Canvas::ForceUpdateCanvases();
    RectTransform* panel = RectTransform::Create("Panel", canvas->transform());
    const Rect safe = Screen::safeArea();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // For the notch case this is (110 / 2400, 0), about 0.046 in x, and the upper anchor is (1,
    // 1).
    panel->set_anchorMin(safe.position() / screen);
    panel->set_anchorMax((safe.position() + safe.size()) / screen);
    // With both values at zero the edges lie exactly on the anchors.
    panel->set_sizeDelta({0, 0});
    panel->set_anchoredPosition({0, 0});
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.safeArea.xMin(), 1e-2f) << c.name;
    EXPECT_NEAR(corners[0].y, c.safeArea.yMin(), 1e-2f) << c.name;
    EXPECT_NEAR(corners[2].x, c.safeArea.xMax(), 1e-2f) << c.name;
    EXPECT_NEAR(corners[2].y, c.safeArea.yMax(), 1e-2f) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeArea,
    ::testing::Values(SafeAreaCase{"whole screen", 1000, 500, {0, 0, 1000, 500}, 1},
                      SafeAreaCase{"notch on the left", 2400, 1080, {110, 0, 2290, 1080}, 2.25f},
                      SafeAreaCase{"portrait with top inset", 1080, 2400, {0, 60, 1080, 2240}, 1.5f}),
    vl::test::CaseName{});

// Starts from the fixture's 1000 x 500 screen.
TEST_F(UITest, SafeAreaOutsideTheScreenIsClippedAndResetByANewResolution) {
    LogCapture log;
    // Spans -10..1010 in x, so clipping both sides leaves 0..1000.
    Screen::set_safeArea({-10, 0, 1020, 500});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "safe area reaches outside the screen"));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1000, 500));
    Screen::set_safeArea({100, 0, 800, 500});
    // The area set just before would not fit in 800 x 400; it is dropped for the whole new screen
    // and not clipped.
    Screen::SetResolution(800, 400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 400));
    // A refused resolution changes nothing, so the width stays 800.
    Screen::SetResolution(0, 400);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resolution 0 x 400 is not a screen"));
    EXPECT_EQ(Screen::width(), 800);
}

}  // namespace
