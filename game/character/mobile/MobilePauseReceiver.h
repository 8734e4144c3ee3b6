#pragma once
// MobilePauseReceiver: on the player, answers the pause button's "MobilePause" message. True toggles
// the pause: time stands still and the pause menu shows, with the cursor free; resuming restores time
// and the cursor as the game had it. False does nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace Tarvick::Mobile {

class MobilePauseReceiver : public vl::Component {
public:
    MobilePauseReceiver();

    void Start() override;

    void MobilePause(bool value);
    bool IsPaused() const { return paused; }

    vl::Ref<vl::GameObject> pauseMenu;  // editor-set; shown while paused

private:
    bool paused = false;
    bool savedCursorVisible = true;
    vl::CursorLockMode savedCursorLock = vl::CursorLockMode::None;
};

}  // namespace Tarvick::Mobile
