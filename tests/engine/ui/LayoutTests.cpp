/*
 * Checks the layout pass and the scroll view that builds on it. Column cases give a vertical group
 * different settings and compare the rects of two rows with hand-computed ones after an immediate
 * rebuild. A further test nests groups under a size fitter, where preferred heights travel up from
 * the texts to the list before the sizes are set. The scroll tests then move a tall content rect
 * through a masked view, by normalized position and by dragged touches, and check its offset, its
 * spring back and which rows can be hit.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "UITestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

struct ColumnCase {
    const char* name;
    RectOffset padding;
    float spacing;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    TextAnchor alignment;
    // Rows of 100 x 30 (size delta) with preferred heights 40 and 60; the column is 200 x 200.
    Rect first, second;  // expected, in the column's space (pivot at its centre)
};
// Prints both expected rects in a failure, so that they can be compared with the measured numbers.
void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name << ": rows at (" << c.first.x << ", " << c.first.y << ", " << c.first.width << ", "
        << c.first.height << ") and (" << c.second.x << ", " << c.second.y << ", " << c.second.width << ", "
        << c.second.height << ")";
}
class Column : public UITest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(Column, PlacesRowsTopDown) {
    const ColumnCase& c = GetParam();
    // It has no parent and sits at the origin with its pivot in the centre, so world corners and
    // column space are the same: both axes run from -100 to 100.
    RectTransform* column = MakeRect("Column", nullptr, {0, 0}, {200, 200});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = c.padding;
    group->spacing = c.spacing;
    group->childControlWidth = c.controlWidth;
    group->childControlHeight = c.controlHeight;
    group->childForceExpandWidth = c.expandWidth;
    group->childForceExpandHeight = c.expandHeight;
    group->childAlignment = c.alignment;
    RectTransform* rows[2];
    const float heights[2] = {40, 60};
    for (int i = 0; i < 2; ++i) {
        rows[i] = MakeRect("Row" + std::to_string(i), column, {0, 0}, {100, 30});
        // Preferred sizes differ from the 100 x 30 size delta on both axes, so a result shows
        // which of the two the group used.
        auto* le = rows[i]->gameObject()->AddComponent<LayoutElement>();
        le->set_preferredHeight(heights[i]);
        le->set_preferredWidth(120);
    }
    RectTransform* ignored = MakeRect("Ignored", column, {7, 7}, {10, 10});
    // This row and the inactive one after it must take no space and no spacing. If either were
    // counted, the expected positions and the count of two at the end would be off.
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    MakeRect("Hidden", column, {0, 0}, {10, 10})->gameObject()->SetActive(false);

    // Lays out at once, without a frame, so the corners can be read right after it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    auto placed = [&](RectTransform* r) {
        Vector3 corners[4];
        r->GetWorldCorners(corners);
        return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    };
    const Rect a = placed(rows[0]), b = placed(rows[1]);
    EXPECT_NEAR(a.x, c.first.x, 1e-3f) << c.name;
    EXPECT_NEAR(a.y, c.first.y, 1e-3f) << c.name;
    EXPECT_NEAR(a.width, c.first.width, 1e-3f) << c.name;
    EXPECT_NEAR(a.height, c.first.height, 1e-3f) << c.name;
    EXPECT_NEAR(b.x, c.second.x, 1e-3f) << c.name;
    EXPECT_NEAR(b.y, c.second.y, 1e-3f) << c.name;
    EXPECT_NEAR(b.width, c.second.width, 1e-3f) << c.name;
    EXPECT_NEAR(b.height, c.second.height, 1e-3f) << c.name;
    EXPECT_EQ(ignored->anchoredPosition(), Vector2(7, 7)) << "an ignoring element is left alone";
    EXPECT_EQ(group->rectChildren().size(), 2u);
}

// Y points up, so the first row starts from the top at 100. When expanding, the preferred 40 + 60
// leave 100 spare, 50 for each row: 90 and 110. With padding, the left 10 moves x to -90 and the
// top 5 puts the first row at 100 - 5 - 40 = 55; the gap of 8 then gives 55 - 8 - 60 = -13. The
// centred block is 100 high, from -50 to 50. Placed only, the block is 30 + 4 + 30 = 64 high and
// rests on the bottom at -100, so the first row is at -66.
INSTANTIATE_TEST_SUITE_P(
    Cases, Column,
    ::testing::Values(
        // Controlled and expanded: full width, spare height shared evenly (100 over 2 rows).
        ColumnCase{"control and expand",
                   {},
                   0,
                   true,
                   true,
                   true,
                   true,
                   TextAnchor::UpperLeft,
                   {-100, 10, 200, 90},
                   {-100, -100, 200, 110}},
        // Controlled, not expanded: preferred sizes from the top-left.
        ColumnCase{"preferred sizes",
                   {},
                   0,
                   true,
                   true,
                   false,
                   false,
                   TextAnchor::UpperLeft,
                   {-100, 60, 120, 40},
                   {-100, 0, 120, 60}},
        ColumnCase{"padding and spacing",
                   {10, 20, 5, 0},
                   8,
                   true,
                   true,
                   false,
                   false,
                   TextAnchor::UpperLeft,
                   {-90, 55, 120, 40},
                   {-90, -13, 120, 60}},
        ColumnCase{"centred block",
                   {},
                   0,
                   true,
                   true,
                   false,
                   false,
                   TextAnchor::MiddleCenter,
                   {-60, 10, 120, 40},
                   {-60, -50, 120, 60}},
        // Not controlled: the rows keep their own 100 x 30 and are only placed.
        ColumnCase{"placed only",
                   {},
                   4,
                   false,
                   false,
                   false,
                   false,
                   TextAnchor::LowerRight,
                   {0, -66, 100, 30},
                   {0, -100, 100, 30}}),
    vl::test::CaseName{});

TEST_F(UITest, FitterGrowsAListToItsRowsAndNestedGroupsReportUp) {
    RectTransform* content = RectTransform::Create("Content");
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    // The pivot on the top edge makes the content grow downwards when the fitter changes its
    // height.
    content->set_pivot({0.5f, 1});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // Rows should keep their preferred heights, so that the sum below depends on their texts
    // alone.
    group->childForceExpandHeight = false;
    // Sets the content's height from what the vertical group reports as preferred, so the group
    // has to gather its rows' heights first.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = RectTransform::Create("Row" + std::to_string(i), content);
        auto* inner = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        inner->padding.top = inner->padding.bottom = 5;
        RectTransform* label = RectTransform::Create("Label", row);
        auto* text = label->gameObject()->AddComponent<Text>();
        text->set_fontSize(20);
        // The middle row has two lines and so a different height, which shows that each row is
        // measured by itself.
        text->set_text(i == 1 ? "two\nlines" : "one");
    }
    Frame();
    // Rows: 23 + 10 padding, 46 + 10, 23 + 10; two gaps of 10.
    EXPECT_NEAR(content->rect().height, 33 + 56 + 33 + 20, 1e-3f);
    // The row has no height setting of its own. Its horizontal group passes on the label's 46 plus
    // 5 of padding at the top and at the bottom.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(dynamic_cast<RectTransform*>(content->GetChild(1))), 56,
                1e-3f);
}

// A 200 x 300 viewport over a list 1000 high.
class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Needed for the drag tests, which send real touches.
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        view = MakeRect("Scroll View", canvas->transform(), {0, 0}, {200, 300});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        content = RectTransform::Create("Content", view);
        // Anchored to the view's top edge and stretched over its width, with the pivot on top. Its
        // anchored y is then the distance scrolled: 0 shows the top and 1000 - 300 = 700 the
        // bottom.
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 1000});
        content->set_anchoredPosition({0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        // Keeps the vertical part of each reported position, so a test can check the last one.
        scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "content top at the view's top";
    // Normalized positions count from the bottom, opposite to the offset: 0 gives y 700, 1 gives y
    // 0, and 0.5 gives 350.
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3f);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 350, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
    Frame();
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.5f, 1e-5f);

    // 100 high content in a view of 300 leaves no range to divide by, so the position has to be a
    // fixed value instead of a quotient.
    content->set_sizeDelta({0, 100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f) << "content shorter than the view";
}

TEST_F(ScrollTest, DragScrollsAndTheContentSpringsBackInside) {
    Press(0, {500, 250});
    // This move of 30 pixels only starts the drag. The content counts from y 280, so the next move
    // to 330 shifts it by 50 and not by the full 80; otherwise it would jump when the drag begins.
    MoveTo(0, {500, 280});
    MoveTo(0, {500, 330});
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f)
        << "it follows the finger from where the drag began";
    Release(0, {500, 330});
    // Half a second of frames with no finger down, so any further movement comes from the speed at
    // release.
    Engine::RunFrames(30, 1.f / 60.f);
    EXPECT_GT(content->anchoredPosition().y, 50.f) << "inertia carries it on";

    // The content may still be gliding from the first drag. Stopping it keeps that speed from
    // moving it again after it is put back at the top.
    scroll->StopMovement();
    scroll->set_verticalNormalizedPosition(1);
    Press(0, {500, 250});
    MoveTo(0, {500, 240});
    MoveTo(0, {500, 150});
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.f);
    // The finger goes 90 pixels down from where this drag began. The content must follow by less
    // than that, because it is already at its top limit.
    EXPECT_GT(pulled, -90.f) << "pulled past the top it moves less than the finger";
    Release(0, {500, 150});
    // Two seconds is enough for the spring to settle within half a unit of the edge.
    Engine::RunFrames(120, 1.f / 60.f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f) << "and springs back";
}

TEST_F(ScrollTest, RowsScrolledOutOfTheViewTakeNoTouches) {
    // The view covers y 100..400 on screen; the row starts at y 25..75, below it.
    RectTransform* row = MakeRect("Far Row", content, {0, -350}, {200, 50}, {0.5f, 1});
    row->gameObject()->AddComponent<Image>();
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({500, 50}, hits);
    EXPECT_TRUE(hits.empty()) << "masked by the viewport";
    // Scrolls up by 100, which moves the row to y 125 to 175, inside the view.
    content->set_anchoredPosition({0, 100});
    Canvas::ForceUpdateCanvases();
    EventSystem::RaycastAll({500, 150}, hits);
    ASSERT_FALSE(hits.empty());
    // The view's own image covers this point too, so the row must come first in the list and not
    // just be among the hits.
    EXPECT_EQ(hits.front().gameObject->name(), "Far Row") << "scrolled into view it is hit";
}

}  // namespace
