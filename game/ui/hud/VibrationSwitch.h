#pragma once
// The settings panel's vibration switch: a toggle button over a slider that slides to 1 (on) or 0 (off).
// The state is the stored "setting_vibrate".
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace vl {
class Slider;
}

namespace MainGame::Scripts::GameService::Preference {
class IGamePreference;
}

namespace MainGame::UI {

class VibrationSwitch final : public vl::Component {
public:
    bool IsVibrationEnabled = false;
    vl::Ref<vl::Slider> slider;  // the own object's slider when not set
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;

    VibrationSwitch();
    void Awake() override;
    void Start() override;  // takes the stored setting
    void OnDestroy() override;

    // The toggle button's click: the opposite state, with one vibration when it is now on.
    void SwitchVibration();
    // Stores `enabled` and slides the switch there over 0.5 s.
    void SetVibrationEnabled(bool enabled);
    // One device vibration, only while enabled.
    void Vibrate();
    // Slides the switch to 1 or 0 for the current state.
    void GetValue();

private:
    vl::Tween tween_;
};

}  // namespace MainGame::UI
