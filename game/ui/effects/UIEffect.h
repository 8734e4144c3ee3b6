#pragma once
// UIEffect: a panel's show and hide, by scale (from `scaleStart` to the scale it had when created) or by
// fade (canvas-group alpha between `fadeStart` and `fadeEnd`). A show or hide first kills the other's
// running tween without its completion, so the last call wins.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/foundation/ports/IUIEffect.h"

namespace vl {
class CanvasGroup;
class GameObject;
}  // namespace vl

namespace MainGame::UI {

class UIEffect final : public vl::Component, public IUIEffect {
public:
    enum class EffectType : std::int32_t { Scale = 0, Fade = 1 };

    vl::Ref<vl::GameObject> backGround;  // optional, shown and hidden with the panel
    EffectType effectType = EffectType::Scale;
    float duration = 0.3f;  // seconds
    vl::Vector3 scaleStart = vl::Vector3::zero;
    vl::Ease scaleEaseIn = vl::Ease::OutBack;
    vl::Ease scaleEaseOut = vl::Ease::InBack;
    float fadeStart = 0.f;
    float fadeEnd = 1.f;
    vl::Vector3 originalScale = vl::Vector3::one;  // taken when created
    vl::Ref<vl::CanvasGroup> canvasGroup;

    void Awake() override;
    void Show(std::function<void()> completion = {}) override;
    void Hide(std::function<void()> completion = {}) override;

private:
    void SetBackground(bool active);
    vl::Tween tween_;
};

}  // namespace MainGame::UI
