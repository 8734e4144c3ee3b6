/*
 * Turns each open or hide call into requests to the scene's ScreenManager, which is looked up
 * afresh on every call. Full screens go through Replace and dialogs or loading through Overlay,
 * while OpenInGameScreen picks its screen by the game mode first. When the scene has no
 * ScreenManager, the call logs an error and shows nothing. Initial has to run before GetCanvas can
 * return a canvas.
 */
#include "game/ui/controllers/UIManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ScreenManager.h"

namespace MainGame::Controllers {

VL_COMPONENT(UIManager, );

using ScreenMgr::BaseScreen;
using ScreenMgr::ScreenManager;

namespace {
// `what` only labels the error, with a screen's name or the calling method's. Callers must test
// the result for null.
ScreenManager* Screens(std::string_view what) {
    ScreenManager* manager = ScreenManager::Instance.get();
    if (!manager) vl::LogError("UIManager." + std::string(what) + ": no screen manager in this scene");
    return manager;
}
}  // namespace

void UIManager::Initial(UIManager* instanceObject) {
    Instance = instanceObject;
    canvas = GetComponent<vl::Canvas>();
}

void UIManager::OnDestroy() {
    // Clears Instance only while it still points here, so a manager that has already published
    // itself in its place is not wiped by this one's late destruction.
    if (Instance.get() == this) Instance.reset();
}

vl::Canvas* UIManager::GetCanvas() { return canvas.get(); }

void UIManager::Replace(ScreenName name) {
    const std::string key(ScreenNameText(name));
    ScreenManager* screens = Screens(key);
    if (!screens) return;
    // The new screen becomes current only when its queued show has run, so Current is still the old one.
    screens->Show(key, {});
    // Going from the lobby to the shop thus queues the show of ShopScreen, then the hide of
    // LobbyScreen.
    screens->Hide(screens->Current());
}

void UIManager::Overlay(ScreenName name) {
    const std::string key(ScreenNameText(name));
    if (ScreenManager* screens = Screens(key)) screens->Show(key, {});
}

void UIManager::OpenGameWin() { Replace(ScreenName::GameWinScreen); }
void UIManager::OpenGameLose() { Replace(ScreenName::GameLoseScreen); }
void UIManager::OpenRateDialog() { Overlay(ScreenName::RateMeDialog); }
void UIManager::OpenLoadingIngameScreen() { Overlay(ScreenName::LoadingIngameScreen); }

void UIManager::HideLoadingIngameScreen() {
    const std::string key(ScreenNameText(ScreenName::LoadingIngameScreen));
    // Hides by name rather than through Current, so the loading overlay goes whichever screen is
    // current.
    if (ScreenManager* screens = Screens(key)) screens->Hide(key);
}

void UIManager::OpenShopScreen() {
    // Tracking is optional: without the service the shop still opens and only the event is lost.
    if (auto& tracking = Services::Interfaces::IGameTrackingService::Instance)
        tracking->ShopEnter();
    else
        vl::LogWarning("UIManager.OpenShopScreen: no game tracking service; \"shop_enter\" not sent");
    Replace(ScreenName::ShopScreen);
}

void UIManager::OpenScreenLobby() { Replace(ScreenName::LobbyScreen); }

void UIManager::OpenInGameScreen() {
    ScreenManager* screens = Screens("OpenInGameScreen");
    if (!screens) return;
    // -1 matches neither mode below, so without a game manager no screen is shown.
    int mode = -1;
    if (auto* game = Interfaces::IGameManager::Instance.get())
        mode = game->GetIndexMode();
    else
        vl::LogError("UIManager.OpenInGameScreen: no game manager in this scene; no in-game screen shown");
    if (mode == 0)
        screens->Show(std::string(ScreenNameText(ScreenName::InGameScreen)), {});
    else if (mode == 1)
        screens->Show(std::string(ScreenNameText(ScreenName::LavaGameScreen)), {});
    screens->Hide(screens->Current());
}

void UIManager::OpenSelectLevelScreen() { Replace(ScreenName::SelectLevelScreen); }
void UIManager::OpenRankScreen() { Replace(ScreenName::RankScreen); }

}  // namespace MainGame::Controllers
