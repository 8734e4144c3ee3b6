/*
 * Stores a rectangle as one corner plus a size and derives its edges on request. The size may be
 * negative: the edge getters sort the two sides, and the hit and overlap tests go through them,
 * while the setters work on the raw stored fields.
 */
#pragma once
// Axis-aligned 2D rectangle: position (x, y) of its minimum corner and its size.

#include "engine/math/Vector2.h"

namespace vl {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // The arguments are not sorted; xmax below xmin is stored as a negative width.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static const Rect zero;

    // With x = 10 and width = -4 the edges are 6 and 10.
    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Keeps the opposite edge where it is.
    constexpr void SetXMin(float v) {
        // The far edge must be read before x changes. From x = 10, width = 5, SetXMin(12) leaves
        // width 3.
        float oldMax = x + width;
        x = v;
        width = oldMax - x;
    }
    constexpr void SetYMin(float v) {
        float oldMax = y + height;
        y = v;
        height = oldMax - y;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }

    // Minimum edges inclusive, maximum edges exclusive.
    constexpr bool Contains(Vector2 p) const {
        // Rectangles side by side never both claim a point on their shared edge, and one of zero
        // size contains nothing.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Strict: rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        // A zero-size rectangle strictly inside another still counts as overlapping.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

// Exact comparison, unlike the tolerant one of the vectors.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

inline constexpr Rect Rect::zero{0, 0, 0, 0};

}  // namespace vl
