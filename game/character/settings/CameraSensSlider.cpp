/*
 * Carries a camera setting both ways between the game preferences and a slider with its percentage
 * label. On the way in, the stored value is put on the slider without notice and written on the
 * label. On the way out, a move of the slider reaches UpdateValue, which stores it, rewrites the
 * label and raises the event. Both classes work alike, except that the sensitivity slider waits
 * for a later frame to load while the zoom slider loads in Start.
 */
#include "game/character/settings/CameraSensSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/prefs/GamePreference.h"

namespace Tarvick::UI {

VL_COMPONENT(CameraSensSlider,
             fields.Add("slider", &CameraSensSlider::slider).Add("textValue", &CameraSensSlider::textValue));
VL_COMPONENT(CameraZoomSlider,
             fields.Add("slider", &CameraZoomSlider::slider).Add("textValue", &CameraZoomSlider::textValue));

// Only the ends are bent: 0.374 gives 37.4, 0.004 and negatives give 1, 1.7 gives 100. The result
// is not rounded, so a listener of OnSensChanged can get 37.4 while the label reads "37".
float ShownPercentage(float value) { return value < 0.01f ? 1.f : std::min(value, 1.f) * 100.f; }

std::string PercentageText(float value) { return vl::FormatNumber(ShownPercentage(value), "F0"); }

namespace {
void SetLabel(const vl::Ref<vl::Text>& label, float value) {
    if (vl::Text* text = label.get()) text->set_text(PercentageText(value));
}
}  // namespace

CameraSensSlider::CameraSensSlider()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

void CameraSensSlider::Awake() {
    if (!slider) slider = GetComponent<vl::Slider>();
    if (vl::Slider* s = slider.get()) s->onValueChanged.AddListener(this, &CameraSensSlider::UpdateValue);
}

void CameraSensSlider::OnDestroy() {
    if (vl::Slider* s = slider.get()) s->onValueChanged.RemoveListener(this, &CameraSensSlider::UpdateValue);
}

void CameraSensSlider::Start() {
    // Hidden until the stored value is on it, so the slider never shows a value it does not hold. A
    // slider on this very object stays shown: hiding it would stop this component too.
    if (vl::Slider* s = slider.get(); s && s->gameObject() != gameObject()) s->gameObject()->SetActive(false);
    loadPending = true;
    startFrame = vl::Time::frameCount();
}

void CameraSensSlider::Update() {
    // An Update in the same frame as Start is turned away: with Start in frame 10, frame 10
    // returns here and frame 11 loads. Clearing the flag keeps it to one load per Start.
    if (!loadPending || vl::Time::frameCount() <= startFrame) return;
    loadPending = false;
    ShowStored();
}

void CameraSensSlider::ShowStored() {
    const float stored = preferenceService ? preferenceService->GetCameraSens() : 0.f;
    vl::Slider* s = slider.get();
    if (s) s->SetValueWithoutNotify(stored);  // opening the panel neither stores nor raises
    ShowText(stored);
    if (s) s->gameObject()->SetActive(true);
}

void CameraSensSlider::ShowText(float value) { SetLabel(textValue, value); }

void CameraSensSlider::UpdateValue(float value) {
    // Stored first, so a listener of OnSensChanged that reads the preference finds the new value.
    if (preferenceService) preferenceService->SetCameraSens(value);
    ShowText(value);
    OnSensChanged(ShownPercentage(value));
}

CameraZoomSlider::CameraZoomSlider()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

void CameraZoomSlider::Awake() {
    if (!slider) slider = GetComponent<vl::Slider>();
    if (vl::Slider* s = slider.get()) s->onValueChanged.AddListener(this, &CameraZoomSlider::UpdateValue);
}

void CameraZoomSlider::OnDestroy() {
    if (vl::Slider* s = slider.get()) s->onValueChanged.RemoveListener(this, &CameraZoomSlider::UpdateValue);
}

void CameraZoomSlider::Start() { GetValue(); }

void CameraZoomSlider::GetValue() {
    const float stored = preferenceService ? preferenceService->GetCameraZoom() : 0.f;
    // Without notice: the slider clamps to its range, and storing that back would overwrite a stored
    // value outside it.
    if (vl::Slider* s = slider.get()) s->SetValueWithoutNotify(stored);
    // The label follows the stored value even where the slider has clamped it.
    SetLabel(textValue, stored);
}

void CameraZoomSlider::UpdateValue(float value) {
    if (preferenceService) preferenceService->SetCameraZoom(value);
    SetLabel(textValue, value);
    OnSensChanged(ShownPercentage(value));
}

}  // namespace Tarvick::UI
