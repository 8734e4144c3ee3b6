#pragma once
// Automatic layout: elements report the sizes they want (min, preferred, flexible), controllers
// (layout groups, size fitters) set rectangles from them. The engine rebuilds every enabled controller
// each frame before pointer events and after LateUpdate; LayoutRebuilder forces it in between.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace vl {

template <class T>
class FieldList;

// Sizes in canvas units; a negative value means "no opinion" (flexible sizes are weights).
class ILayoutElement {
public:
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    // Among an object's elements the highest priority with a value wins; equal priorities take the largest.
    virtual int layoutPriority() const { return 0; }

protected:
    ~ILayoutElement() = default;
};

// Sets rectangles: first every horizontal size (parents before children), then every vertical one.
class ILayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ~ILayoutController() = default;
};
// A controller that sizes its own rectangle (runs before the object's other controllers).
class ILayoutSelfController : public ILayoutController {
protected:
    ~ILayoutSelfController() = default;
};

// Overrides the sizes the object's other elements report, or takes it out of its group's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;  // its layout group leaves this object alone

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    void set_minWidth(float v) { minWidth_ = v; }
    void set_preferredWidth(float v) { preferredWidth_ = v; }
    void set_flexibleWidth(float v) { flexibleWidth_ = v; }
    void set_minHeight(float v) { minHeight_ = v; }
    void set_preferredHeight(float v) { preferredHeight_ = v; }
    void set_flexibleHeight(float v) { flexibleHeight_ = v; }
    void set_layoutPriority(int v) { layoutPriority_ = v; }

private:
    friend void VlDescribeFields(LayoutElement*, ::vl::FieldList<LayoutElement>&);
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

namespace LayoutUtility {
// Over the active, enabled layout elements on rect's object; 0 (flexible: 0) when none has a value.
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);  // at least the min size
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
inline float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
inline float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Rebuilds the controllers on `rect` and below it now.
void ForceRebuildLayoutImmediate(RectTransform* rect);
// Nothing to queue headless: layouts are rebuilt every frame. Kept so code reads as usual.
void MarkLayoutForRebuild(RectTransform* rect);
}  // namespace LayoutRebuilder

}  // namespace vl
