/*
 * Keeps a slider, its percent text and one of the two audio levels in step. Awake attaches the
 * listener, Start copies the stored level into the slider with the listener detached, and from
 * then on a change of the slider runs UpdateVolume, which stores the level and rewrites the text.
 * The listener id doubles as the "attached" flag, so Listen and Unlisten can be called repeatedly.
 */
#include "game/ui/hud/AudioSlider.h"

#include <algorithm>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/audio/IAudioService.h"

namespace MainGame::UI {

VL_COMPONENT(AudioSlider, fields.Add("slider", &AudioSlider::slider)
                              .Add("isMusic", &AudioSlider::isMusic)
                              .Add("textValue", &AudioSlider::textValue));

namespace {

using Services::Interfaces::IAudioService;

// Takes a handle, not a pointer, since the object may be destroyed during the frame it waits.
vl::Routine ShowNextFrame(vl::Ref<vl::GameObject> target) {
    co_await vl::NextFrame{};
    if (vl::GameObject* go = target.get()) go->SetActive(true);
}

}  // namespace

void AudioSlider::Awake() {
    if (!slider) slider = GetComponent<vl::Slider>();
    Listen();
}

void AudioSlider::Start() {
    vl::Slider* s = slider.get();
    if (!s) {
        vl::LogWarningFormat(this, "{}: no slider to show the volume on", gameObject()->name());
        return;
    }
    // Hiding our own object would stop the routine that shows it again, and leave the slider hidden.
    vl::GameObject* sliderObject = s->gameObject();
    const bool hide = !transform()->IsChildOf(sliderObject->transform());
    if (hide)
        sliderObject->SetActive(false);
    else
        vl::LogWarningFormat(
            this, "{}: the volume slider's component sits on the slider itself; not hidden at start",
            gameObject()->name());

    IAudioService* audio = IAudioService::instance.get();
    if (audio) {
        const float volume = isMusic ? audio->GetMusic() : audio->GetSound();
        // With the listener attached, set_value would run UpdateVolume and store the level that
        // was just read.
        Unlisten();
        s->set_value(volume);
        Listen();
        // UpdateVolume did not run for that change, so the text is written here; a level of 0.35
        // shows as 35.
        ShowText(std::clamp(volume, 0.f, 1.f) * 100.f);
    } else {
        vl::LogWarningFormat(this, "{}: no audio service; the slider keeps its value", gameObject()->name());
    }
    if (hide) vl::StartCoroutine(this, ShowNextFrame(vl::Ref<vl::GameObject>(sliderObject)));
}

void AudioSlider::OnDestroy() { Unlisten(); }

// Without an audio service the level is not stored, but the text still follows the slider.
void AudioSlider::UpdateVolume(float value) {
    if (IAudioService* audio = IAudioService::instance.get()) {
        if (isMusic)
            audio->ChangedMusic(value);
        else
            audio->ChangedSound(value);
    } else {
        vl::LogWarningFormat(this, "{}: no audio service; volume {} not stored", gameObject()->name(), value);
    }
    if (vl::Text* text = textValue.get()) {
        if (value == 0.f)
            text->set_text("0");
        else
            ShowText(std::clamp(value, 0.f, 1.f) * 100.f);
    }
}

void AudioSlider::Listen() {
    vl::Slider* s = slider.get();
    // Id 0 means not attached; the check keeps a second call from adding a second handler.
    if (s && listener_ == 0)
        listener_ = s->onValueChanged.AddListener(this, [this](float v) { UpdateVolume(v); });
}

void AudioSlider::Unlisten() {
    if (vl::Slider* s = slider.get(); s && listener_ != 0) s->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void AudioSlider::ShowText(float percent) {
    if (vl::Text* text = textValue.get()) text->set_text(vl::ToString(vl::FormatArg(percent), "F0"));
}

}  // namespace MainGame::UI
