/*
 * Turns a named anchor into a point and moves a list of rectangles there. SetAnchorNoResizeByType
 * gets the point from AnchorPoint and passes it to SetAnchorNoResize, which has Gather supply the
 * list. The list is kept between calls and searched for again only when no live entry is left.
 */
#include "game/ui/toast/ToastUIWithAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace BrimloLibs::ToastUI {

VL_COMPONENT(ToastUIWithAnchor, fields.Add("toastRects", &ToastUIWithAnchor::toastRects));

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top, so TopRight
// is (1, 1). On false, point is left untouched.
bool ToastUIWithAnchor::AnchorPoint(ToastAnchor anchor, vl::Vector2& point) {
    switch (anchor) {
        case ToastAnchor::Center:
            point = {0.5f, 0.5f};
            return true;
        case ToastAnchor::Top:
            point = {0.5f, 1.f};
            return true;
        case ToastAnchor::Bottom:
            point = {0.5f, 0.f};
            return true;
        case ToastAnchor::Left:
            point = {0.f, 0.5f};
            return true;
        case ToastAnchor::Right:
            point = {1.f, 0.5f};
            return true;
        case ToastAnchor::TopLeft:
            point = {0.f, 1.f};
            return true;
        case ToastAnchor::TopRight:
            point = {1.f, 1.f};
            return true;
        case ToastAnchor::BottomLeft:
            point = {0.f, 0.f};
            return true;
        case ToastAnchor::BottomRight:
            point = {1.f, 0.f};
            return true;
    }
    return false;
}

void ToastUIWithAnchor::SetAnchorNoResizeByType(ToastAnchor anchor, vl::Vector2 offset) {
    vl::Vector2 point;
    // An unknown anchor leaves the toast where it is.
    if (AnchorPoint(anchor, point)) SetAnchorNoResize(point, offset);
}

void ToastUIWithAnchor::Gather() {
    // Dead references go first, so a list holding nothing else counts as empty and is gathered
    // again.
    std::erase_if(toastRects, [](const vl::Ref<vl::RectTransform>& r) { return !r; });
    if (!toastRects.empty()) return;
    vl::Transform* first = transform()->GetChild(0);
    vl::Transform* inner = first ? first->GetChild(0) : nullptr;
    if (!inner) return;
    // The true takes in inactive objects, so the rectangles are found while the toast is hidden.
    for (vl::RectTransform* rect : inner->gameObject()->GetComponentsInChildren<vl::RectTransform>(true))
        toastRects.emplace_back(rect);
}

void ToastUIWithAnchor::SetAnchorNoResize(vl::Vector2 anchorPoint, vl::Vector2 offset) {
    Gather();
    for (const vl::Ref<vl::RectTransform>& ref : toastRects) {
        vl::RectTransform* rect = ref.get();
        if (!rect) continue;
        // Read before the anchors move, because a stretched rectangle takes its size from them:
        // one filling a 1000 wide parent would shrink to 0 when both anchors meet, and the calls
        // below set it back to 1000.
        const vl::Rect before = rect->rect();
        rect->set_anchorMin(anchorPoint);
        rect->set_anchorMax(anchorPoint);
        // The offset places the rectangle's centre: at Top, one 100 high needs a y offset of -50
        // to bring its upper edge level with the parent's.
        rect->set_pivot({0.5f, 0.5f});
        rect->set_anchoredPosition(offset);
        rect->SetSizeWithCurrentAnchors(vl::RectTransform::Axis::Horizontal, before.width);
        rect->SetSizeWithCurrentAnchors(vl::RectTransform::Axis::Vertical, before.height);
    }
}

}  // namespace BrimloLibs::ToastUI
