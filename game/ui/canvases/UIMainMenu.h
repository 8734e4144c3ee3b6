#pragma once
// UIMainMenu: a menu canvas with the player's coins and three panels (level select, spin wheel, scores)
// that its buttons open and close.
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/canvases/UICanvas.h"

namespace vl {
class GameObject;
class RectTransform;
class Text;
}  // namespace vl

class UIMainMenu final : public UICanvas {
public:
    static constexpr float kSelectLevelOpenTime = 0.4f;   // seconds
    static constexpr float kSelectLevelCloseTime = 0.2f;  // seconds

    vl::Ref<vl::Text> playerCoinTxt;
    vl::Ref<vl::RectTransform> coinPoint;
    vl::Ref<vl::GameObject> selectLevel;
    vl::Ref<vl::GameObject> spinWheel;
    vl::Ref<vl::GameObject> scoreView;

    vl::RectTransform* CoinPoint() const { return coinPoint.get(); }

    void Awake() override;  // the button receivers
    void Start() override;  // the three panels start closed
    void Open() override;   // and shows the player's coins

    void ShopButton();  // closes this canvas
    void PlayButton();  // pops the level select in
    void CloseSelectLevel();
    void OpenSpin();
    void CloseSpin();
    void OpenScoreView();
    void CloseScoreView();

private:
    VL_FIELDS_ACCESS(UIMainMenu);
    vl::Tween selectTween_;
};
