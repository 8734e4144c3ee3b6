/*
 * Ties the settings buttons and the pause window to the game state. Close changes three things
 * together, the state, the run timer and the panel; one that is absent is skipped with a warning
 * and the others still change. PauseWindowGame sets the state alone, by being enabled and
 * disabled, and does not touch the run timer. ReturnMenu asks for the lobby scene and then for an
 * interstitial.
 */
#include "game/ui/hud/SettingsInGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/flow/ITimerManager.h"
#include "game/ui/effects/UIEffect.h"

namespace MainGame::UI {

VL_COMPONENT(PauseWindowGame, );
VL_COMPONENT(SettingsInGame, fields.Add("effect", &SettingsInGame::effect));

namespace {

using Controllers::Interfaces::IGameManager;
using GameState = IGameManager::GameState;

void SetGameState(const vl::Object* context, GameState state) {
    if (auto* game = IGameManager::Instance.get())
        game->SetState(state);
    else
        vl::LogWarningFormat(context, "no game manager in this scene; state {} not set",
                             IGameManager::GameStateName(state));
}

void PlayClick() {
    if (auto* audio = Services::Interfaces::IAudioService::instance.get())
        audio->PlaySfx(SoundFXData::ClickUI);
}

}  // namespace

void PauseWindowGame::OnEnable() { SetGameState(this, GameState::Paused); }
// Sets Playing whatever the state was before the window opened; the earlier state is not
// remembered.
void PauseWindowGame::OnDisable() { SetGameState(this, GameState::Playing); }

SettingsInGame::SettingsInGame() {
    RegisterReceiver("Close", &SettingsInGame::Close);
    RegisterReceiver("ReturnMenu", &SettingsInGame::ReturnMenu);
}

void SettingsInGame::Close(bool isClose) {
    // Played before the lookups, so the click does not depend on a timer or panel being there.
    PlayClick();
    ITimerManager* timer = ITimerManager::Instance.get();
    if (!timer) vl::LogWarningFormat(this, "no run timer in this scene; it is neither paused nor resumed");
    UIEffect* panel = effect.get();
    if (!panel)
        vl::LogWarningFormat(this, "{}: no panel effect set; the panel stays as it is", gameObject()->name());
    if (isClose) {
        SetGameState(this, GameState::Playing);
        if (timer) timer->ResumeTimer();
        if (panel) panel->Hide();
    } else {
        SetGameState(this, GameState::Paused);
        if (timer) timer->PauseTimer();
        if (panel) panel->Show();
    }
}

void SettingsInGame::ReturnMenu() {
    PlayClick();
    auto* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(this, "no game manager in this scene; no way back to the lobby");
        return;
    }
    game->LoadSceneIndex(1);
    // Nothing here waits for the ad: the load is already requested and the callback is empty.
    game->ShowInter("return_lobby", [] {});
}

}  // namespace MainGame::UI
