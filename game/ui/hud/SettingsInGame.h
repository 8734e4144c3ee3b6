#pragma once
// The in-game settings panel and the pause it brings. The panel's Pause and Continue buttons call
// Close(false) and Close(true); its Menu button ReturnMenu. PauseWindowGame sits on a window that pauses
// the game for as long as it is shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace MainGame::UI {

class UIEffect;

class PauseWindowGame final : public vl::Component {
public:
    void OnEnable() override;   // game state Paused
    void OnDisable() override;  // game state Playing
};

class SettingsInGame final : public vl::Component {
public:
    vl::Ref<UIEffect> effect;  // the panel's show and hide

    SettingsInGame();
    // true: play on (Playing, the run timer resumes, the panel closes); false: pause and open the panel.
    void Close(bool isClose);
    // To the lobby; the interstitial request follows the scene-load request.
    void ReturnMenu();
};

}  // namespace MainGame::UI
