#pragma once
// A warning icon that wobbles to draw the eye: at once and every 3 s it rocks to 15 degrees and back
// four times, then stands straight.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace MainGame::UI {

class WarningIconTween final : public vl::Component {
public:
    static constexpr float kInterval = 3.f;    // seconds between shakes
    static constexpr float kHalfCycle = 0.1f;  // seconds per swing
    static constexpr float kAngle = 15.f;      // degrees about z
    static constexpr int kHalfCycles = 4;

    WarningIconTween();
    void Start() override;
    void OnDestroy() override;
    void Shake();

private:
    vl::Tween tween_;
};

}  // namespace MainGame::UI
