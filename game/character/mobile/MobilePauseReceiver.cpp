/*
 * Flips one pause flag on each true message and sets time, menu and cursor from it; what resuming
 * puts back is the cursor state read once in Start.
 */
#include "game/character/mobile/MobilePauseReceiver.h"

#include "engine/core/Time.h"

namespace Tarvick::Mobile {

VL_COMPONENT(MobilePauseReceiver, fields.Add("pauseMenu", &MobilePauseReceiver::pauseMenu));

MobilePauseReceiver::MobilePauseReceiver() {
    RegisterReceiver("MobilePause", &MobilePauseReceiver::MobilePause);
}

void MobilePauseReceiver::Start() {
    savedCursorVisible = vl::Cursor::visible();
    savedCursorLock = vl::Cursor::lockState();
}

void MobilePauseReceiver::MobilePause(bool value) {
    if (!value) return;
    paused = !paused;
    vl::Time::set_timeScale(paused ? 0.f : 1.f);
    // The menu is optional: with none set, the pause still stops time and frees the cursor.
    if (vl::GameObject* menu = pauseMenu.get()) menu->SetActive(paused);
    if (paused) {
        vl::Cursor::set_visible(true);
        vl::Cursor::set_lockState(vl::CursorLockMode::None);
    } else {
        vl::Cursor::set_visible(savedCursorVisible);
        vl::Cursor::set_lockState(savedCursorLock);
    }
}

}  // namespace Tarvick::Mobile
