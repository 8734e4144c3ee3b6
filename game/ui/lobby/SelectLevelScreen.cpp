/*
 * Prepares the entry spawner when the screen starts and handles the way back to the lobby. Start
 * reads the remote order, gives it to the spawner with the container for the entries, and then
 * asks for the spawn. The "OpenLobbyScreen" message registered in Awake leads through the click
 * sound, the tracking call and ShowInter to a callback that opens the lobby.
 */
#include "game/ui/lobby/SelectLevelScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/foundation/flow/MapOrder.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/ui/lobby/LevelUISpawnerByOrder.h"
#include "game/ui/lobby/LobbyServices.h"
#include "game/ui/lobby/ScreenTweens.h"
#include "game/ui/screens/ChoiceLock.h"

namespace MainGame::UI {

VL_COMPONENT(SelectLevelScreen, fields.Base<ScreenMgr::BaseScreen>()
                                    .Add("spawnerByOrder", &SelectLevelScreen::spawnerByOrder)
                                    .Add("parent", &SelectLevelScreen::parent)
                                    .Add("panels", &SelectLevelScreen::panels));

namespace {
constexpr const char* kWho = "SelectLevelScreen";
}

void SelectLevelScreen::Awake() { RegisterReceiver("OpenLobbyScreen", &SelectLevelScreen::OpenLobbyScreen); }

void SelectLevelScreen::Start() {
    LevelUISpawnerByOrder* spawner = spawnerByOrder.get();
    // Without a spawner the screen stays empty, but its back message is already registered in
    // Awake and still works.
    if (!spawner) {
        vl::LogErrorFormat("SelectLevelScreen: no spawner; no map entry is built");
        return;
    }
    // Order and container are written before SpawnByOrder, replacing whatever the spawner held for
    // both.
    spawner->orderString = Controllers::MapOrder::ReadRemote();
    spawner->parent = parent;
    spawner->SpawnByOrder();
}

void SelectLevelScreen::OnAnimationIn() { FadeScaleIn(*this); }
void SelectLevelScreen::OnAnimationOut() { FadeOut(*this); }

void SelectLevelScreen::OpenLobbyScreen() {
    PlayClick();
    // Sent before the interstitial is requested, so the close is reported whether or not the
    // callback comes; RankScreen reports its own close inside the callback.
    if (auto* tracking = Tracking(kWho)) tracking->SelectMapClose();
    ShowInter(kWho, kInterSource, [] {
        if (auto* ui = Screens(kWho)) ui->OpenScreenLobby();
    });
}

}  // namespace MainGame::UI
