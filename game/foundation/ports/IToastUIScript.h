#pragma once
// The toast: a short message over every screen for 2.5 s of real time; one toast object lives for the
// whole run. IToastUIScript is what other libraries call; the toast component (ToastUIScript) implements
// it and its anchoring companion (ToastUIWithAnchor) implements IToastUIWithAnchor.
//
// `Instance` lives on the interface so callers need this header alone; ToastUIScript inherits the slot,
// so `ToastUIScript::Instance` is this same slot. Empty while no toast object lives; callers log and go on.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace BrimloLibs::ToastUI {

// Screen anchors, each a point in normalised screen coordinates (Center (0.5, 0.5), TopLeft (0, 1), ...).
enum class ToastAnchor : std::int32_t {
    Center = 0,
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// Re-anchors the toast's rectangles without changing their size.
class IToastUIWithAnchor {
public:
    virtual ~IToastUIWithAnchor() = default;
    // The anchor's point, offset by `offset` (zero: exactly at the point). A value outside the enum
    // changes nothing.
    virtual void SetAnchorNoResizeByType(ToastAnchor anchor, vl::Vector2 offset = vl::Vector2::zero) = 0;
    virtual void SetAnchorNoResize(vl::Vector2 anchorPoint, vl::Vector2 offset) = 0;
};

class IToastUIScript {
public:
    inline static vl::Ref<IToastUIScript> Instance;

    virtual ~IToastUIScript() = default;

    // Shows the text at once; a message already up is replaced and the 2.5 s start again.
    virtual void ShowToast(const std::string& text) = 0;
    // Shows the text after `delay` seconds.
    virtual void ShowToast(const std::string& text, float delay) = 0;
    // Shows the text in a colour.
    virtual void ShowToast(const std::string& text, vl::Color color) = 0;
    // The ToastUIWithAnchor on the toast's object, added to it when it has none.
    virtual IToastUIWithAnchor& GetOrAddAnchor() = 0;
};

}  // namespace BrimloLibs::ToastUI
