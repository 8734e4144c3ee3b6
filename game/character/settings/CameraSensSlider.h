#pragma once
// The settings panel's two camera sliders. Each stores its value in the game preferences as soon as it
// moves and shows it as a whole percentage; the sensitivity slider also tells the player controller.
// Slider ranges are expected to be 0..1.
#include <memory>
#include <string>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class Slider;
class Text;
}  // namespace vl

namespace Tarvick::UI {

// The percentage a stored value shows: 1 below 0.01 (never "0"), else min(value, 1) x 100.
float ShownPercentage(float value);
// The same, as the label writes it ("F0").
std::string PercentageText(float value);

class CameraSensSlider : public vl::Component {
public:
    CameraSensSlider();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The slider's value-changed listener: store, show, raise OnSensChanged with the percentage.
    void UpdateValue(float value);

    vl::Event<float> OnSensChanged;  // the shown percentage, 1..100

    // Editor-set.
    vl::Ref<vl::Slider> slider;  // the slider on this object when unset
    vl::Ref<vl::Text> textValue;

protected:
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;

private:
    void ShowStored();
    void ShowText(float value);

    bool loadPending = false;  // the stored value is put on the slider the frame after the first
    int startFrame = 0;
};

class CameraZoomSlider : public vl::Component {
public:
    CameraZoomSlider();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The slider's value-changed listener: store, show, raise OnSensChanged with the percentage.
    void UpdateValue(float value);
    // The stored zoom onto the slider, without storing it again, and its percentage on the label.
    void GetValue();

    vl::Event<float> OnSensChanged;  // the shown percentage; nothing listens

    // Editor-set.
    vl::Ref<vl::Slider> slider;  // the slider on this object when unset
    vl::Ref<vl::Text> textValue;

protected:
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
};

}  // namespace Tarvick::UI
