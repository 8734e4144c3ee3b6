/*
 * Shows one message at a time and hides it by coroutine. The ShowToast overloads all end in Show:
 * at once, after a delay, or with the text wrapped in a colour tag. Show replaces whatever message
 * is up and restarts the hide timer. The overloads do nothing while Instance is unset; Awake
 * claims it and OnDestroy gives it up.
 */
#include "game/ui/toast/ToastUIScript.h"

#include "engine/async/MainThread.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/toast/ToastUIWithAnchor.h"

namespace BrimloLibs::ToastUI {

VL_COMPONENT(ToastUIScript, fields.Add("goContainer", &ToastUIScript::goContainer)
                                .Add("rectGlow", &ToastUIScript::rectGlow)
                                .Add("txtContent", &ToastUIScript::txtContent));

void ToastUIScript::Awake() {
    if (!Instance) {
        Instance = this;
        if (vl::GameObject* container = goContainer.get()) container->SetActive(false);
    } else {
        vl::Objects::Destroy(gameObject());
    }
    vl::Objects::DontDestroyOnLoad(gameObject());
}

void ToastUIScript::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the live toast.
    if (Instance.get() == this) Instance.reset();
}

void ToastUIScript::ShowToast(const std::string& text) {
    if (!Instance) return;
    Show(text);
}

void ToastUIScript::ShowToast(const std::string& text, float delay) {
    if (!Instance) return;
    // A toast gone by then (the run ended) shows nothing.
    vl::Ref<ToastUIScript> self(this);
    vl::MainThread::PostDelayedRealtime(delay, [self, text] {
        if (ToastUIScript* toast = self.get()) toast->Show(text);
    });
}

void ToastUIScript::ShowToast(const std::string& text, vl::Color color) {
    if (!Instance) return;
    // The tag becomes part of the text, so the label must read rich text, and the log line in Show
    // contains the tag as well.
    Show("<color=#" + vl::ColorUtility::ToHtmlStringRGBA(color) + ">" + text + "</color>");
}

void ToastUIScript::Show(const std::string& text) {
    vl::GameObject* container = goContainer.get();
    // Switched off here and on again below, so a message that replaces another still activates the
    // container anew.
    if (container) container->SetActive(false);
    if (vl::Text* label = txtContent.get()) label->set_text(text);
    if (container) container->SetActive(true);
    // Measured after the new text is set: a text of 100 by 20 gives a glow of 240 by 48.
    if (vl::RectTransform* glow = rectGlow.get(); glow && txtContent) {
        glow->set_sizeDelta(
            {txtContent->preferredWidth() * kGlowScale, txtContent->preferredHeight() * kGlowScale});
    }
    // Without this stop, a message shown 2 s after another would vanish after 0.5 s, when the
    // first one's timer ran out.
    if (vl::Coroutine* running = autoHide_.get()) vl::StopCoroutine(running);
    autoHide_ = vl::StartCoroutine(this, HideAfter(kShowSeconds));
    vl::Log("ToastUI: " + text);
}

vl::Routine ToastUIScript::HideAfter(float seconds) {
    co_await vl::WaitForSecondsRealtime{seconds};
    if (vl::GameObject* container = goContainer.get()) container->SetActive(false);
}

IToastUIWithAnchor& ToastUIScript::GetOrAddAnchor() {
    // Added on the first call and found again on later ones, so callers share one anchor
    // component.
    ToastUIWithAnchor* anchor = GetComponent<ToastUIWithAnchor>();
    if (!anchor) anchor = gameObject()->AddComponent<ToastUIWithAnchor>();
    return *anchor;
}

}  // namespace BrimloLibs::ToastUI
