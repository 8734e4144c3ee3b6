/*
 * Decides whether a map's start panel has anything to offer, and loads the map. Start settles the
 * scene name and looks up its checkpoint, then either goes straight to LoadSceneNew or shows the
 * continue button. Both load paths resolve the scene through WorldId first, and a negative id ends
 * them before an event is sent, a preference stored or a scene loaded.
 */
#include "game/ui/lobby/ButtonLoadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/lobby/LobbyServices.h"
#include "game/ui/screens/ChoiceLock.h"

namespace MainGame::UI {

VL_COMPONENT(ButtonLoadScene, fields.Add("sceneName", &ButtonLoadScene::sceneName)
                                  .Add("textMap", &ButtonLoadScene::textMap)
                                  .Add("continueButton", &ButtonLoadScene::continueButton));

using Controllers::Interfaces::IGameManager;

namespace {
constexpr const char* kWho = "ButtonLoadScene";
}

void ButtonLoadScene::Awake() {
    // Start uses this pointer without a check, so it has to be set by then.
    preferenceService = Scripts::GameService::Preference::GamePreference::Instance();
    RegisterReceiver("LoadSceneNew", &ButtonLoadScene::LoadSceneNew);
    RegisterReceiver("LoadSceneContinue", &ButtonLoadScene::LoadSceneContinue);
    RegisterReceiver("ClosePanel", &ButtonLoadScene::ClosePanel);
}

void ButtonLoadScene::Start() {
    if (sceneName.empty()) {
        sceneName = vl::PlayerPrefs::GetString(kLastSceneKey);
        if (sceneName.empty()) sceneName = vl::SceneManager::GetActiveScene()->name();
    }
    const int saved = preferenceService->GetCheckPointLast(sceneName);
    // A checkpoint of 0 or less counts as no saved run.
    if (saved <= 0) {
        LoadSceneNew();
        gameObject()->SetActive(false);
        return;
    }
    if (vl::GameObject* c = continueButton.get()) c->SetActive(true);
}

// A missing game manager and an unknown scene both give a negative result, so callers need one
// test. Once it passes, the manager is known to exist, which is why they then use
// IGameManager::Instance unchecked.
int ButtonLoadScene::WorldId(const char* who) const {
    IGameManager* game = Game(who);
    if (!game) return -1;
    const int w = game->GetSceneIndex(sceneName);
    if (w < 0)
        vl::LogErrorFormat("{}: the scene \"{}\" is not in the build list; nothing is loaded", who,
                           sceneName);
    return w;
}

void ButtonLoadScene::LoadSceneNew() {
    const int w = WorldId("ButtonLoadScene.LoadSceneNew");
    if (w < 0) return;
    if (auto* tracking = Tracking(kWho)) tracking->NewMapEnter(w);
    IGameManager* game = IGameManager::Instance.get();
    game->NewGame(sceneName);
    // Stored before the load is requested, so a later panel with an empty sceneName picks up this
    // map.
    vl::PlayerPrefs::SetString(kLastSceneKey, sceneName);
    vl::PlayerPrefs::Save();
    // World ids leave out the boot scene at build index 0, hence the + 1: world id 2 loads build
    // index 3.
    game->LoadSceneIndex(w + 1);
}

void ButtonLoadScene::LoadSceneContinue() {
    const int w = WorldId("ButtonLoadScene.LoadSceneContinue");
    if (w < 0) return;
    if (auto* tracking = Tracking(kWho)) tracking->LoadMapEnter(w);
    IGameManager::Instance->LoadSceneIndex(w + 1);
}

void ButtonLoadScene::ClosePanel() {
    if (auto* tracking = Tracking(kWho)) tracking->SelectMapEnter();
    PlayClick();
    gameObject()->SetActive(false);
}

}  // namespace MainGame::UI
