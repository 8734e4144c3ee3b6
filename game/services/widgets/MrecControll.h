#pragma once
// MrecControll: shows an MREC at the centre left beside the spin wheel's panel and slides the panel
// aside (to `offsetWhenMrec`) while an MREC of either network is on screen, back to (0, 0) when it is
// not. Polled every 0.5 s on one repeating timer, however often the panel is opened.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace MainGame::Services::AdsService::Widgets {

class MrecControll final : public vl::Component {
public:
    static constexpr const char* kUpdateSpinUIPosition = "UpdateSpinUIPosition";
    static constexpr float kPollSeconds = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateSpinUIPosition();

    vl::Ref<vl::RectTransform> spinPanel;  // editor-set
    float offsetWhenMrec = 250.f;          // the panel's x while the MREC shows
    float tweenDuration = 0.4f;            // seconds
    vl::Vector2 lastTargetPos{};           // where the panel was last sent

private:
    vl::Tween slide_;
};

}  // namespace MainGame::Services::AdsService::Widgets
