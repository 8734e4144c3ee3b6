/*
 * Implements the shared lock over a screen's choice buttons, plus small helpers for the click
 * sound and the run timer. A choice starts with TryTake; a rewarded one then calls AwaitReward,
 * after which Poll watches the pressed button until it is interactable again or RewardCompleted
 * ends the watch.
 */
#include "game/ui/screens/ChoiceLock.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/ITimerManager.h"

namespace MainGame::UI {

void ChoiceLock::Set(std::vector<vl::Ref<vl::Button>> buttons) { buttons_ = std::move(buttons); }

bool ChoiceLock::TryTake() {
    if (taken_) return false;
    taken_ = true;
    for (const vl::Ref<vl::Button>& b : buttons_) {
        // Empty or destroyed buttons are skipped, so a screen may pass a list with gaps.
        if (vl::Button* button = b.get()) button->set_interactable(false);
    }
    return true;
}

void ChoiceLock::Release() {
    taken_ = false;
    awaited_.reset();
    for (const vl::Ref<vl::Button>& b : buttons_) {
        // Turns on every listed button, including one that was not interactable before the lock
        // was taken.
        if (vl::Button* button = b.get()) button->set_interactable(true);
    }
}

void ChoiceLock::AwaitReward(vl::Button* pressed) {
    if (!pressed) {
        Release();
        return;
    }
    awaited_ = pressed;
    Poll();  // an ad that was missing answered inside the request
}

void ChoiceLock::Poll() {
    if (!taken_ || !awaited_) return;
    vl::Button* pressed = awaited_.get();
    // TryTake turned the pressed button off, so finding it on again means the request was given
    // up. One press of three buttons thus blocks all three, and this check brings back the other
    // two as well. A button on an inactive object does not release the lock.
    if (pressed && pressed->interactable() && pressed->gameObject()->activeInHierarchy()) Release();
}

void PlayClick() {
    if (Services::Interfaces::IAudioService* audio = Services::Interfaces::IAudioService::instance.get())
        audio->PlaySfx(SoundFXData::ClickUI);
}

void PauseRunTimer(const char* who) {
    if (ITimerManager* timer = ITimerManager::Instance.get())
        timer->PauseTimer();
    else
        vl::LogWarningFormat("{}: no timer manager in this scene; the run timer is not paused", who);
}

void ResumeRunTimer(const char* who) {
    if (ITimerManager* timer = ITimerManager::Instance.get())
        timer->ResumeTimer();
    else
        vl::LogWarningFormat("{}: no timer manager in this scene; the run timer is not resumed", who);
}

}  // namespace MainGame::UI
