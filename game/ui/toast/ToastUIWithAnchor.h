#pragma once
// Places the toast at a screen anchor by re-anchoring its rectangles; their sizes stay as they were.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/ports/IToastUIScript.h"

namespace vl {
class RectTransform;
}

namespace BrimloLibs::ToastUI {

class ToastUIWithAnchor final : public vl::Component, public IToastUIWithAnchor {
public:
    // Editor list; when empty, every rectangle under the first child of the object's first child (that
    // child included), gathered on first use.
    std::vector<vl::Ref<vl::RectTransform>> toastRects;

    void SetAnchorNoResizeByType(ToastAnchor anchor, vl::Vector2 offset = vl::Vector2::zero) override;
    void SetAnchorNoResize(vl::Vector2 anchorPoint, vl::Vector2 offset) override;

    // The point of an anchor in normalised screen coordinates; false for a value outside the enum.
    static bool AnchorPoint(ToastAnchor anchor, vl::Vector2& point);

private:
    void Gather();
};

}  // namespace BrimloLibs::ToastUI
