/*
 * Sets each map item's lock overlay and button from one rule, IsMapUnlocked, which compares the
 * item's index with the stored level and a fixed limit. That happens once, in Start, while the
 * banner is turned on again at each enable. Leaving starts with the "OpenLobbyScreen" message
 * registered in Awake and ends in the callback handed to ShowInter, which reports the close and
 * opens the lobby. The in and out animations are the shared tweens.
 */
#include "game/ui/lobby/RankScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/lobby/LobbyServices.h"
#include "game/ui/lobby/ScreenTweens.h"
#include "game/ui/screens/ChoiceLock.h"

namespace MainGame::UI {

VL_STRUCT(LevelItem, fields.Add("lockGroup", &LevelItem::lockGroup)
                         .Add("selectButton", &LevelItem::selectButton)
                         .Add("sceneName", &LevelItem::sceneName));

VL_COMPONENT(RankScreen, fields.Base<ScreenMgr::BaseScreen>()
                             .Add("levelItems", &RankScreen::levelItems)
                             .Add("maxUnlockableMapIndex", &RankScreen::maxUnlockableMapIndex));

namespace {
constexpr const char* kWho = "RankScreen";
}

void RankScreen::Awake() { RegisterReceiver("OpenLobbyScreen", &RankScreen::OpenLobbyScreen); }

void RankScreen::OnEnable() {
    if (auto* game = Game(kWho)) game->ShowBanner(true);
}

void RankScreen::Start() {
    preferenceService = Scripts::GameService::Preference::GamePreference::Instance();
    for (std::size_t i = 0; i < levelItems.size(); ++i) {
        const LevelItem& item = levelItems[i];
        const bool unlocked = IsMapUnlocked(static_cast<std::int32_t>(i));
        if (vl::GameObject* lock = item.lockGroup.get()) lock->SetActive(!unlocked);
        vl::Button* button = item.selectButton.get();
        // An item without a button has had its lock overlay set by now, so just the click set-up
        // is skipped.
        if (!button) continue;
        button->set_interactable(unlocked);
        if (!unlocked) continue;
        button->onClick.RemoveAllListeners();
        // Copied so that the listener holds its own string and does not depend on `levelItems`,
        // into which `item` is a reference.
        const std::string scene = item.sceneName;
        button->onClick.AddListener(this, [scene] { vl::Log("Chọn map " + scene); });
    }
}

bool RankScreen::IsMapUnlocked(std::int32_t index) {
    if (index == 0) return true;
    // Fetched on demand too, so the method can be called before Start has run.
    if (!preferenceService) preferenceService = Scripts::GameService::Preference::GamePreference::Instance();
    // Both conditions must hold: with the limit at 2 and a stored level of 5, index 2 opens but
    // index 3 stays locked; with a stored level of 1, index 2 is locked as well.
    return index <= maxUnlockableMapIndex && preferenceService->GetLevel() >= index;
}

void RankScreen::OnAnimationIn() { FadeScaleIn(*this); }
void RankScreen::OnAnimationOut() { FadeOut(*this); }

void RankScreen::OpenLobbyScreen() {
    PlayClick();
    // The callback captures nothing and looks its services up when it runs, so it does not need
    // this screen to be alive by then.
    ShowInter(kWho, kInterSource, [] {
        if (auto* tracking = Tracking(kWho)) tracking->CloseRank();
        if (auto* ui = Screens(kWho)) ui->OpenScreenLobby();
    });
}

}  // namespace MainGame::UI
