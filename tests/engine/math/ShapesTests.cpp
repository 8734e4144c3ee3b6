/*
 * Checks the rectangle and the axis-aligned box against values worked out by hand. Most cases
 * build one shape, query it, then change it in place, so the later expectations in a test depend
 * on the edits above them. The rectangle leaves out its maximum edges, while the box counts its
 * faces as inside and touching as intersecting.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace vl {
namespace {

TEST(Rect, EdgesContainmentAndOverlap) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));   // minimum edge inside
    EXPECT_FALSE(r.Contains(Vector2(40, 30)));  // maximum edge outside
    // This one spans 39..44 by 59..64, so it shares a single unit with r on both axes.
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // only touching
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    Rect neg(10, 10, -4, -4);  // a negative size still has ordered edges
    EXPECT_EQ(neg.xMin(), 6.0f);
    EXPECT_TRUE(neg.Contains(Vector2(7, 7)));
    // Moving the left edge keeps the right one at 40, so the width grows from 30 to 40.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 20, 40, 40));
}

TEST(Bounds, ContainsEncapsulateAndDistances) {
    Bounds b(Vector3(0, 1, 0), Vector3(2, 2, 2));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(1, 2, 1));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 1)));  // faces inside
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 1, 0)), Vector3(1, 1, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 1, 0)), Vector3(0.5f, 1, 0));
    // The nearest corner region gives offsets 3, 4 and 0 from the maximum (1, 2, 1).
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 6, 1)), 9 + 16);
    EXPECT_EQ(b.SqrDistance(Vector3(0, 1, 0)), 0.0f);
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 1, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(3, 1, 0), Vector3(1, 1, 1))));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(3, 2, 1));
    // The amount is added to the full size, not to both sides: (4, 2, 2) becomes (6, 4, 4).
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(6, 4, 4));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    float d = -1;
    EXPECT_TRUE(b.IntersectRay(Vector3(0, 0, -5), Vector3::forward, d));
    EXPECT_NEAR(d, 4, 1e-5f);
    // A ray that starts inside enters at distance 0.
    EXPECT_TRUE(b.IntersectRay(Vector3::zero, Vector3::right, d));
    EXPECT_EQ(d, 0.0f);
    EXPECT_FALSE(b.IntersectRay(Vector3(0, 0, -5), Vector3::back, d));
    EXPECT_FALSE(b.IntersectRay(Vector3(0, 3, -5), Vector3::forward, d));
}

}  // namespace
}  // namespace vl
