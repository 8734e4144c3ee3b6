/*
 * Runs the lose screen's three choices, retry, skip and menu, under one ChoiceLock so that a
 * single one can be in progress. Awake binds them to messages, Start pauses the run timer and
 * hides the skip where it has no target, and Update polls the lock for a rewarded ad that was
 * given up. Retry, after an interstitial if one can show, and skip, after a completed rewarded ad,
 * meet in ReviveGame, which hides the effect before ReviveStep resumes play. The menu choice loads
 * the lobby directly.
 */
#include "game/ui/screens/GameLoseScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/effects/UIEffect.h"

namespace MainGame::UI {

VL_COMPONENT(GameLoseScreen, fields.Base<ScreenMgr::BaseScreen>()
                                 .Add("skipBtn", &GameLoseScreen::skipBtn)
                                 .Add("effect", &GameLoseScreen::effect)
                                 .Add("retryButton", &GameLoseScreen::retryButton)
                                 .Add("menuButton", &GameLoseScreen::menuButton));

using Controllers::Interfaces::IGameManager;
using Controllers::Interfaces::IUIManager;
using Services::AdsService::Manager::PositionADS;
using Services::Interfaces::IGameTrackingService;

namespace {

// Null when the skip object is missing or has no Button; ChoiceLock accepts such a gap in its
// list.
vl::Button* SkipButton(const vl::Ref<vl::GameObject>& skip) {
    vl::GameObject* go = skip.get();
    return go ? go->GetComponent<vl::Button>() : nullptr;
}

std::string ActiveSceneName() {
    vl::Scene* scene = vl::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

}  // namespace

GameLoseScreen::GameLoseScreen()
    : preferenceService(Scripts::GameService::Preference::GamePreference::Instance()) {}

void GameLoseScreen::Awake() {
    lock_.Set({retryButton, vl::Ref<vl::Button>(SkipButton(skipBtn)), menuButton});
    RegisterReceiver("RetryGame", [this](const vl::MessageArg&) { RetryGame(); });
    RegisterReceiver("SkipGame", [this](const vl::MessageArg&) { SkipGame(SkipButton(skipBtn)); });
    RegisterReceiver("ReturnMenu", [this](const vl::MessageArg&) { ReturnMenu(); });
}

void GameLoseScreen::Start() {
    PauseRunTimer("GameLoseScreen");
    // Nothing lies past the last checkpoint, and a map without checkpoints has nothing to skip to.
    ICheckPointManager* checkpoints = ICheckPointManager::Instance.get();
    // The index counts from 0: with 5 checkpoints, last index 3 gives 4 >= 5, so the skip stays;
    // last index 4 gives 5 >= 5 and hides it.
    const bool atLast =
        !checkpoints || checkpoints->GetCheckPointLastIndex() + 1 >= checkpoints->GetTotalCheckPoints();
    if (atLast) {
        if (vl::GameObject* skip = skipBtn.get()) skip->SetActive(false);
    }
    if (UIEffect* e = effect.get()) e->Show();
}

void GameLoseScreen::Update() { lock_.Poll(); }

// Adds a canvas group if the object has none, fades it out and then calls the base step by its
// qualified name, since a virtual call would start this fade again. The screen's object is
// destroyed by that base step, not here.
void GameLoseScreen::OnAnimationOut() {
    if (!canvasGroup) {
        vl::CanvasGroup* group = GetComponent<vl::CanvasGroup>();
        canvasGroup = group ? group : gameObject()->AddComponent<vl::CanvasGroup>();
    }
    vl::Ref<GameLoseScreen> self(this);
    vl::DOFade(canvasGroup.get(), 0.f, kOutTime).OnComplete([self] {
        if (GameLoseScreen* screen = self.get()) screen->BaseScreen::OnAnimationOut();
    });
}

void GameLoseScreen::RetryGame() {
    // A second press, or a press on another choice while one is running, ends here before any
    // sound or ad.
    if (!lock_.TryTake()) return;
    PlayClick();
    IGameManager* game = IGameManager::Instance.get();
    // Without a game manager, or when no interstitial can show, the revive starts straight away;
    // ReviveStep logs the missing manager.
    if (game && game->CanShowInter()) {
        vl::Ref<GameLoseScreen> self(this);
        game->ShowInter(kInterSource, [self] {
            if (GameLoseScreen* screen = self.get()) screen->ReviveGame();
        });
    } else {
        ReviveGame();
    }

    auto& tracking = IGameTrackingService::Instance;
    if (!tracking) {
        vl::LogWarningFormat("GameLoseScreen.RetryGame: no game tracking service; the retry is not sent");
        return;
    }
    // Fallbacks keep the report going without its sources: world id -1 without a game manager,
    // checkpoint 0 without a checkpoint manager.
    const int worldId = game ? game->GetSceneIndex(ActiveSceneName()) : -1;
    ICheckPointManager* checkpoints = ICheckPointManager::Instance.get();
    tracking->RetryLevel(worldId, checkpoints ? checkpoints->GetCheckPointLastIndex() : 0);
}

void GameLoseScreen::SkipGame(vl::Button* button) {
    if (!lock_.TryTake()) return;
    PlayClick();
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogErrorFormat("GameLoseScreen.SkipGame: no game manager in this scene; no rewarded ad");
        // No request was made, so nothing would ever re-enable the button and the three choices
        // would stay blocked.
        lock_.Release();
        return;
    }
    vl::Ref<GameLoseScreen> self(this);
    game->ShowReward(
        kRewardSource,
        [self] {
            GameLoseScreen* screen = self.get();
            if (!screen) return;
            // Ends the watch on the button first; otherwise a later Poll could find it
            // interactable and reopen the choices while the revive is running.
            screen->lock_.RewardCompleted();
            // The checkpoint moves on before the revive starts, so the revive follows the skip and
            // not the place of the loss.
            if (ICheckPointManager* checkpoints = ICheckPointManager::Instance.get())
                checkpoints->SkipCheckPoint(1);
            screen->ReviveGame();
        },
        button, BrimloLibs::ToastUI::ToastAnchor::Center, vl::Vector2::zero);
    // Comes after ShowReward because it polls at once: if the request already failed inside that
    // call, the choices are back before this method returns.
    lock_.AwaitReward(button);
}

void GameLoseScreen::ReturnMenu() {
    // Shares the lock with the other choices, so the lobby cannot be loaded while an ad or a
    // revive is under way.
    if (!lock_.TryTake()) return;
    PlayClick();
    if (IGameManager* game = IGameManager::Instance.get())
        game->LoadSceneIndex(kLobbyBuildIndex);
    else
        vl::LogErrorFormat(
            "GameLoseScreen.ReturnMenu: no game manager in this scene; the lobby is not loaded");
}

void GameLoseScreen::ReviveGame() {
    // ReviveStep waits for the effect's hide callback; without an effect it runs directly. The
    // callback captures no screen, so it works even if this one is gone by then.
    if (UIEffect* e = effect.get())
        e->Hide([] { ReviveStep(); });
    else
        ReviveStep();
}

void GameLoseScreen::ReviveStep() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogErrorFormat("GameLoseScreen: no game manager in this scene; nothing is revived");
        return;
    }
    // With no checkpoint manager there is no checkpoint to return to, so the whole scene is
    // reloaded and the timer is not resumed.
    if (!ICheckPointManager::Instance) {
        game->ReloadScene();
        return;
    }
    // Undoes the pause made in Start; the in-game screen is requested last, once the revive has
    // been called.
    ResumeRunTimer("GameLoseScreen");
    game->CallRevive();
    if (IUIManager* ui = IUIManager::Instance.get())
        ui->OpenInGameScreen();
    else
        vl::LogErrorFormat("GameLoseScreen: no UI manager in this scene; no in-game screen");
}

void GameLoseScreen::SkipAndNextLevel() {
    // The new level is stored before the delayed reload begins, so a stored level of 3 is already
    // 4 when the scene loads again.
    preferenceService->SetLevel(preferenceService->GetLevel() + 1);
    ReloadAfterSkip().Forget();
}

vl::Task<void> GameLoseScreen::ReloadAfterSkip() {
    co_await vl::Delay(kSkipLevelDelayMs);
    // Looked up after the delay, not before it, because the manager may have gone away during the
    // wait.
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogErrorFormat("GameLoseScreen.SkipAndNextLevel: no game manager; the map is not reloaded");
        co_return;
    }
    // The ad displays are switched before the reload is requested, while this manager is known to
    // be there.
    game->ShowMrec(false, PositionADS::BottomCenter);
    game->ShowBanner(true);
    game->ReloadScene();
}

}  // namespace MainGame::UI
