/*
 * Finds the scene's services at the moment of use and logs the caller's name when one is missing.
 * A missing tracker is a warning, a missing UI or game manager an error. The pointer is returned
 * even when null, so callers have to test it.
 */
#include "game/ui/lobby/LobbyServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"

namespace MainGame::UI {

using Controllers::Interfaces::IGameManager;
using Controllers::Interfaces::IUIManager;
using Services::Interfaces::IGameTrackingService;

IGameTrackingService* Tracking(const char* who) {
    IGameTrackingService* tracking = IGameTrackingService::Instance.get();
    if (!tracking) vl::LogWarningFormat("{}: no game tracking; the event is not sent", who);
    return tracking;
}

IUIManager* Screens(const char* who) {
    IUIManager* ui = IUIManager::Instance.get();
    if (!ui) vl::LogErrorFormat("{}: no UI manager in this scene; no screen opened", who);
    return ui;
}

IGameManager* Game(const char* who) {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) vl::LogErrorFormat("{}: no game manager in this scene", who);
    return game;
}

void ShowInter(const char* who, const std::string& source, std::function<void()> completion) {
    if (IGameManager* game = Game(who)) {
        // The completion is moved into this call; the return that follows keeps the moved-from
        // function from being used below.
        game->ShowInter(source, std::move(completion));
        return;
    }
    // Calling an empty std::function throws, so a caller that passes none is let through here.
    if (completion) completion();
}

}  // namespace MainGame::UI
