/*
 * Measures and arranges rectangles for automatic layout. Enabled groups and fitters put themselves
 * in a shared controller list; a rebuild sorts it by depth, then for each axis measures from the
 * deepest up and sets sizes from the top down. Groups keep the children and totals found while
 * measuring and use them again when placing, so the measuring calls must come first, horizontal
 * before vertical. Both group directions share one algorithm, steered by an axis number (0 is
 * width, 1 is height) and a flag for vertical stacking.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UITypesFields.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_ENUM(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize});

VL_COMPONENT(LayoutGroup, fields.Add("padding", &LayoutGroup::padding)
                              .Add("childAlignment", &LayoutGroup::childAlignment));
VL_COMPONENT(HorizontalOrVerticalLayoutGroup,
             fields.Base<LayoutGroup>()
                 .Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
                 .Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
                 .Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
                 .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
                 .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
                 .Add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement));
VL_COMPONENT(VerticalLayoutGroup, fields.Base<HorizontalOrVerticalLayoutGroup>());
VL_COMPONENT(HorizontalLayoutGroup, fields.Base<HorizontalOrVerticalLayoutGroup>());
VL_COMPONENT(ContentSizeFitter, fields.Add("horizontalFit", &ContentSizeFitter::horizontalFit)
                                    .Add("verticalFit", &ContentSizeFitter::verticalFit));
VL_COMPONENT(LayoutElement, fields.Add("ignoreLayout", &LayoutElement::ignoreLayout)
                                .Add("minWidth", &LayoutElement::minWidth_)
                                .Add("minHeight", &LayoutElement::minHeight_)
                                .Add("preferredWidth", &LayoutElement::preferredWidth_)
                                .Add("preferredHeight", &LayoutElement::preferredHeight_)
                                .Add("flexibleWidth", &LayoutElement::flexibleWidth_)
                                .Add("flexibleHeight", &LayoutElement::flexibleHeight_)
                                .Add("layoutPriority", &LayoutElement::layoutPriority_));

// ---- LayoutUtility ----
namespace {
// Picks one size from the object's active elements: a higher priority replaces the value, an equal
// one can only raise it. If an Image reports a preferred width of 200 at priority 0 and a
// LayoutElement says 50 at priority 1, the result is 50.
template <class F>
float LayoutProperty(const RectTransform* rect, F&& property, float defaultValue) {
    if (!rect) return 0;
    float value = defaultValue;
    int best = std::numeric_limits<int>::min();
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        if (priority < best) continue;
        const float v = property(*e);
        // Skipped before best is raised, so an element without an opinion does not hide lower
        // priorities: with -1 in place of the 50, the Image's 200 stands.
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}
// The min size is a floor even when it comes from another element: min 120 with preferred 80 gives
// 120.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return axis == 0 ? std::max(GetMinSize(rect, 0),
                                LayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0))
                     : std::max(GetMinSize(rect, 1),
                                LayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// ---- the rebuild ----
namespace {

// One controller in a rebuild, with its sort keys computed once rather than in every comparison.
struct Item {
    Component* component;
    int depth;
    int self;  // size fitters run before the groups of the same object
    std::size_t order;
};

// One buffer for all rebuilds, so its capacity is reused from frame to frame. Its contents hold
// until the next Rebuild clears it.
std::vector<Item>& Work() {
    static std::vector<Item> w;
    return w;
}

// Number of ancestors; a root has depth 0.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// Lays out the enabled controllers at or below the given transform, or all of them when it is
// null.
void Rebuild(const Transform* under) {
    auto& items = Work();
    items.clear();
    const auto& list = ui::detail::LayoutControllers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->isActiveAndEnabled()) continue;
        if (under && !c->transform()->IsChildOf(under)) continue;
        items.push_back({c, Depth(c->transform()), dynamic_cast<ILayoutSelfController*>(c) ? 0 : 1, i});
    }
    if (items.empty()) return;
    // Parents come before children, and on one object a fitter comes before a group, so the group
    // places its children in the size just fitted. The list index settles the remaining ties,
    // because std::sort does not keep the order of equal items.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.self != b.self) return a.self < b.self;
        return a.order < b.order;
    });
    // Sizes are worked out children first, then set parents first; widths before heights, since a
    // wrapped text's height depends on its width.
    for (int axis = 0; axis < 2; ++axis) {
        // Walks the sorted list backwards, so a nested group has its totals ready when the group
        // above asks for them. The test comes before the decrement takes effect, which lets the
        // unsigned index stop at 0.
        for (std::size_t i = items.size(); i-- > 0;) {
            if (auto* e = dynamic_cast<ILayoutElement*>(items[i].component)) {
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
        }
        // Forwards this time: a group divides its own rectangle, so that rectangle must already
        // have been set by the parent.
        for (const Item& it : items) {
            auto* c = dynamic_cast<ILayoutController*>(it.component);
            if (!c) continue;
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    }
}

}  // namespace

namespace ui::detail {
void RebuildAllLayouts() { Rebuild(nullptr); }
}  // namespace ui::detail

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    // The check matters beyond safety from null: Rebuild takes null to mean every controller, not
    // none.
    if (rect) Rebuild(rect);
}
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {}

// ---- LayoutGroup ----
void LayoutGroup::Awake() { ui::detail::EnsureRectTransform(this); }
// Being in this list is what makes a rebuild see the group. OnDisable must take it out again, as
// the list holds plain pointers.
void LayoutGroup::OnEnable() { ui::detail::LayoutControllers().push_back(this); }
void LayoutGroup::OnDisable() { ui::detail::Remove(ui::detail::LayoutControllers(), this); }

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Gathers direct children in sibling order, leaving out inactive objects and those without a
// RectTransform. ignoreLayout counts while its LayoutElement is itself enabled; one such element
// is enough to exclude the child.
void LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        bool ignored = false;
        for (const auto& c : rt->gameObject()->components()) {
            auto* le = dynamic_cast<LayoutElement*>(c.get());
            ignored = ignored || (le && le->isActiveAndEnabled() && le->ignoreLayout);
        }
        if (!ignored) children_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    total_[axis] = {min, preferred, flexible};
}

// Reads the alignment as a cell in a grid of three columns, numbered row by row, and returns 0,
// 0.5 or 1 along the axis. Value 5 is column 2, row 1: 1 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to where the content starts. With a width of 200, padding of
// 10 on each side and content of 100, the surplus is 80; centred, the start is 10 + 40 = 50. When
// content is too large the surplus is negative, so centred content spills over both sides equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Places a child by its distance from the parent's left or top edge. A negative size leaves the
// child's own size alone.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Both anchors go to the parent's top left corner, so the size delta is the child's size and
    // positions are measured from that corner.
    child->set_anchorMin(Vector2::up);
    child->set_anchorMax(Vector2::up);
    if (size >= 0) {
        Vector2 sd = child->sizeDelta();
        sd[axis] = size;
        child->set_sizeDelta(sd);
    } else {
        size = child->sizeDelta()[axis];
    }
    Vector2 ap = child->anchoredPosition();
    // The anchored position refers to the pivot, and y grows upwards while pos grows downwards.
    // For pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    ap[axis] = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1 - child->pivot()[axis]);
    child->set_anchoredPosition(ap);
}

// ---- HorizontalOrVerticalLayoutGroup ----
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // the group cannot plan to shrink it.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forcing expansion gives at least weight 1; a larger weight of the child's own is kept. For
    // an uncontrolled child this widens its cell, not the child.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

// Works out the group's own min, preferred and flexible size on one axis, padding included, which
// a group or fitter above can then use.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: widths in a vertical group, heights
    // in a horizontal one. Across, the largest child decides; along, the children add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after every child, so the last one is taken back. Three children of 50
    // with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group must skip this and
    // stay at its padding.
    if (!alongOtherAxis && !children_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Sets child positions and, where controlled, sizes on one axis. It relies on the children and
// totals stored by the measuring pass.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int count = static_cast<int>(children_.size());
    if (alongOtherAxis) {
        const float innerSize =
            size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children_) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Each child is fitted alone across the stack. With 180 inside the padding, min 50 and
            // preferred 100, it takes 100, or the full 180 if it is flexible. A min above 180 wins
            // and overflows.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The cell may be larger than the child: a child of 60 centred in a cell of 180 is
                // moved in by 60 and keeps its size.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            // Nothing wants the extra space, so the children move as one block by the alignment.
            // The total already includes padding and GetStartOffset adds it again, hence the
            // subtraction.
            pos = GetStartOffset(
                axis, TotalPreferred(axis) -
                          static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        } else if (TotalFlexible(axis) > 0) {
            // Extra space per unit of weight: a surplus of 60 over weights 1 and 2 gives 20 per
            // unit, so the children gain 20 and 40.
            itemFlexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    // How far all children grow from min to preferred. Totals of 100 and 200 in a size of 150 give
    // 0.5, so each child gets half of its own range. Below the total min it stays 0 and the
    // children overflow. Equal totals are skipped to avoid dividing by zero.
    float minMaxLerp = 0;
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (int k = 0; k < count; ++k) {
        // Reversal changes the order of placement, not the stored list, so the last child takes
        // the first position.
        RectTransform* child = children_[static_cast<std::size_t>(reverseArrangement ? count - 1 - k : k)];
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's actual size, so an uncontrolled child smaller
        // than its cell does not pull the next one closer.
        pos += childSize + spacing;
    }
}

// Children are collected here alone; the vertical measure and both set passes reuse the list, so
// this call must come first in a rebuild.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, true);
}
// Runs after the widths have been set, so heights that depend on width are measured against the
// final one.
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// The same sequence with the flag false: widths add up and heights take the largest child.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

// ---- ContentSizeFitter ----
void ContentSizeFitter::Awake() { ui::detail::EnsureRectTransform(this); }
// Shares the list with the groups; the rebuild's sort puts the fitter first on its object,
// whichever was enabled earlier.
void ContentSizeFitter::OnEnable() { ui::detail::LayoutControllers().push_back(this); }
void ContentSizeFitter::OnDisable() { ui::detail::Remove(ui::detail::LayoutControllers(), this); }

namespace {
// Sizes a rectangle to what the elements on its own object report, such as the totals of a group
// beside the fitter.
void Fit(RectTransform* rt, int axis, ContentSizeFitter::FitMode mode) {
    if (!rt || mode == ContentSizeFitter::FitMode::Unconstrained) return;
    const float size = mode == ContentSizeFitter::FitMode::MinSize
                           ? LayoutUtility::GetMinSize(rt, axis)
                           : LayoutUtility::GetPreferredSize(rt, axis);
    // A rectangle already at the exact size is left untouched, so a settled layout is not written
    // again each frame.
    if (rt->rect().size()[axis] == size) return;
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(dynamic_cast<RectTransform*>(transform()), 0, horizontalFit);
}
// Comes after every horizontal pass, so the height fits content that already has its new width.
void ContentSizeFitter::SetLayoutVertical() {
    Fit(dynamic_cast<RectTransform*>(transform()), 1, verticalFit);
}

}  // namespace vl
