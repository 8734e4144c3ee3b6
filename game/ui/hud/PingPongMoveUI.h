#pragma once
// The look zone's hint: an image sliding from `pointA` to `pointB` and back without end while shown.
// Hidden from the start; the look zone shows it after a while untouched.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "game/foundation/ports/IPingPongMoveUI.h"

namespace vl {
class RectTransform;
}

namespace MainGame::UI {

class PingPongMoveUI final : public vl::Component, public IPingPongMoveUI {
public:
    vl::Ref<vl::RectTransform> targetImage;
    vl::Vector2 pointA{};  // anchored positions
    vl::Vector2 pointB{};
    float moveDuration = 1.f;  // seconds one way
    vl::Tween moveTween;

    void Awake() override;  // publishes IPingPongMoveUI::Instance and hides the hint
    void OnDisable() override;

    void Show() override;
    void Hide() override;
    bool shown() const override;
};

}  // namespace MainGame::UI
