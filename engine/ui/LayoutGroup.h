#pragma once
// Layout groups place their active children (those without an ignoring LayoutElement) in a row or a
// column, in sibling order, and report the size the arrangement needs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UITypes.h"

namespace vl {

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float minWidth() const override { return total_[0].min; }
    float preferredWidth() const override { return total_[0].preferred; }
    float flexibleWidth() const override { return total_[0].flexible; }
    float minHeight() const override { return total_[1].min; }
    float preferredHeight() const override { return total_[1].preferred; }
    float flexibleHeight() const override { return total_[1].flexible; }

    RectTransform* rectTransform() const;
    // The children this group places, as of the last layout pass.
    const std::vector<RectTransform*>& rectChildren() const { return children_; }

protected:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float TotalMin(int axis) const { return total_[axis].min; }
    float TotalPreferred(int axis) const { return total_[axis].preferred; }
    float TotalFlexible(int axis) const { return total_[axis].flexible; }
    // Anchors the child to the top-left corner on `axis` and places it `pos` in from it, sized when
    // size >= 0 (otherwise its own size along the axis stays).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

    std::vector<RectTransform*> children_;
    Totals total_[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;                  // canvas units between children
    bool childForceExpandWidth = true;  // children share spare width (flexible at least 1)
    bool childForceExpandHeight = true;
    bool childControlWidth = true;  // the group sets children's widths (else it only places them)
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Sizes its own rectangle to what its layout elements want (a list's content to its rows).
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace vl
