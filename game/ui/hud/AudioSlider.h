#pragma once
// A volume slider of the settings panel: music or sound effects, stored through the audio service, with
// the level as a whole percent beside it. It belongs on another object than its slider: it hides the
// slider's object while it starts and shows it again one frame later from a routine of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace vl {
class Slider;
class Text;
}  // namespace vl

namespace MainGame::UI {

class AudioSlider final : public vl::Component {
public:
    vl::Ref<vl::Slider> slider;  // the own object's slider when not set
    bool isMusic = false;        // true: the music level; false: the effects level
    vl::Ref<vl::Text> textValue;

    void Awake() override;  // takes the slider and listens to it
    void Start() override;  // shows the stored level without writing it back
    void OnDestroy() override;

    // The slider's value-changed handler: stores the level.
    void UpdateVolume(float value);

private:
    void Listen();
    void Unlisten();
    void ShowText(float percent);  // "F0", no decimals
    vl::ListenerId listener_ = 0;
};

}  // namespace MainGame::UI
