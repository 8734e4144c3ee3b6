#pragma once
// The lava map's height bar: how far the lava has risen from the start point to the goal, with icons for
// the player and the goal on a track beside it. Near the lava the player's icon shakes, and the heat
// overlay is told the distance every frame.
//
// The lava, goal, start point and player are scene objects found by name and tag until each is found: the
// start point is "StartLava" when the bar starts and "StartPoint" afterwards. Without the lava nothing
// is updated.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace vl {
class Image;
class RectTransform;
class Slider;
class Sprite;
class Transform;
}  // namespace vl

namespace MainGame::UI {

class IHeatScreenEffect;

class HeightProgressUI final : public vl::Component {
public:
    vl::Ref<vl::Slider> progress;
    vl::Ref<vl::Image> charIcon;
    vl::Ref<vl::Image> goalIcon;
    std::vector<std::shared_ptr<const vl::Sprite>> iconSpr;
    vl::Ref<IHeatScreenEffect> heatScreenEffect;  // may be empty: no overlay is driven
    vl::Ref<vl::RectTransform> trackRect;         // the slider's fill area's parent when not set
    vl::Ref<vl::Transform> player;
    vl::Ref<vl::Transform> lava;
    vl::Ref<vl::Transform> goal;
    vl::Ref<vl::Transform> startPoint;
    float minY = 0.f;  // world heights of the start point and the goal; the bar's 0 and 1
    float maxY = 0.f;
    vl::Tween shakeTween;  // the running shake of the character icon

    static constexpr float kDangerDistance = 15.f;   // metres; at or beyond it the icon is calm
    static constexpr float kShakeThreshold = 0.05f;  // danger at or below it stops the shake
    static constexpr float kIconFollowRate = 12.f;   // per second; the share of the gap an icon closes

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Where `worldY` lies between minY and maxY, clamped to [0, 1]; 0 for an empty range.
    float Fraction(float worldY) const;

private:
    void FindReferences(const char* startName);
    void RefreshRange();
    void MoveIcon(vl::Image* icon, vl::Transform* target);
    void UpdateEffects();
};

}  // namespace MainGame::UI
