/*
 * Drives the win screen from its fade-in to one of three exits, each of which must first take the
 * shared lock_. The next and doubled-reward paths both wait 300 ms and end in the static
 * ReloadScene, while Close leads to the in-game screen without a reload. Animations, ad callbacks
 * and waits can outlive the screen, so those that need it hold a vl::Ref and test it, and the rest
 * use only static code. The base class's animation handlers are called when the tweens complete,
 * not when they start.
 */
#include "game/ui/screens/GameWinScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/ui/effects/UIEffect.h"

namespace MainGame::UI {

VL_COMPONENT(GameWinScreen, fields.Base<ScreenMgr::BaseScreen>()
                                .Add("effect", &GameWinScreen::effect)
                                .Add("nextButton", &GameWinScreen::nextButton)
                                .Add("doubleButton", &GameWinScreen::doubleButton)
                                .Add("closeButton", &GameWinScreen::closeButton));

using Controllers::Interfaces::IGameManager;
using Controllers::Interfaces::IUIManager;
using Services::AdsService::Manager::PositionADS;
using Services::Interfaces::IAdService;

namespace {
// Finds the group once and keeps it in screen.canvasGroup, adding one if the object has none, so
// both fades work on the same group and callers need no null check.
vl::CanvasGroup* GroupOf(ScreenMgr::BaseScreen& screen) {
    if (!screen.canvasGroup) {
        vl::CanvasGroup* group = screen.GetComponent<vl::CanvasGroup>();
        screen.canvasGroup = group ? group : screen.gameObject()->AddComponent<vl::CanvasGroup>();
    }
    return screen.canvasGroup.get();
}
}  // namespace

void GameWinScreen::Awake() {
    lock_.Set({nextButton, doubleButton, closeButton});
    // The receivers pass the button fields themselves, so a press bound by name takes the same
    // path, lock included, as a direct call.
    RegisterReceiver("NextGame", [this](const vl::MessageArg&) { NextGame(nextButton.get()); });
    RegisterReceiver("DoubleRewarded", [this](const vl::MessageArg&) { DoubleRewarded(doubleButton.get()); });
    RegisterReceiver("Close", [this](const vl::MessageArg&) { Close(); });
}

void GameWinScreen::Start() {
    currentReward = kReward;
    PauseRunTimer("GameWinScreen");
    if (UIEffect* e = effect.get()) e->Show();
}

void GameWinScreen::Update() { lock_.Poll(); }

void GameWinScreen::OnAnimationIn() {
    vl::CanvasGroup* group = GroupOf(*this);
    // The start pose is set before the tweens are built: alpha 0 and scale 0.8, both reaching 1
    // together over 0.3 s because the scale tween is joined to the fade.
    group->set_alpha(0.f);
    transform()->set_localScale(vl::Vector3::one * kInScale);
    vl::Ref<GameWinScreen> self(this);
    vl::Tweens::Sequence()
        .Append(vl::DOFade(group, 1.f, kInTime))
        .Join(vl::DOScale(transform(), 1.f, kInTime))
        .SetTarget(this)
        .OnComplete([self] {
            if (GameWinScreen* screen = self.get()) screen->BaseScreen::OnAnimationIn();
        });
}

void GameWinScreen::OnAnimationOut() {
    vl::Ref<GameWinScreen> self(this);
    vl::DOFade(GroupOf(*this), 0.f, kOutTime).OnComplete([self] {
        if (GameWinScreen* screen = self.get()) screen->BaseScreen::OnAnimationOut();
    });
}

// Hides the pressed button and starts the wait. The lock is not released on this path, since it
// ends in a reload.
void GameWinScreen::NextGame(vl::Button* button) {
    if (!lock_.TryTake()) return;
    if (button) button->gameObject()->SetActive(false);
    NextAfterWait(vl::Ref<GameWinScreen>(this)).Forget();
}

// Static with a Ref parameter, because the coroutine may resume after the screen is destroyed; a
// captured this would then dangle.
vl::Task<void> GameWinScreen::NextAfterWait(vl::Ref<GameWinScreen> self) {
    co_await vl::Delay(kReloadDelayMs);
    if (!self) co_return;  // the scene went meanwhile: nothing left to reload from here
    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        vl::LogWarningFormat("GameWinScreen.NextGame: no ad service; reloading without an interstitial");
        ReloadScene();
        co_return;
    }
    // The reload hangs on the ad service's callback, which captures nothing and so does not depend
    // on this screen.
    ads->ShowInter(kInterSource, [] { ReloadScene(); });
}

void GameWinScreen::DoubleRewarded(vl::Button* button) {
    if (!lock_.TryTake()) return;
    PlayClick();
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogErrorFormat("GameWinScreen.DoubleRewarded: no game manager in this scene; no rewarded ad");
        // No ad was started, so the choice is given back and the player can still pick another way
        // on.
        lock_.Release();
        return;
    }
    vl::Ref<GameWinScreen> self(this);
    game->ShowReward(
        kRewardSource,
        [self] {
            if (GameWinScreen* screen = self.get()) {
                // The lock is told of the reward before the payout starts, so the poll in Update
                // no longer treats the ad as pending.
                screen->lock_.RewardCompleted();
                screen->X2AndNextGame();
            }
        },
        button, BrimloLibs::ToastUI::ToastAnchor::Center, vl::Vector2::zero);
    lock_.AwaitReward(button);
}

// Pays currentReward, which Start set to 2000, before the wait begins. A missing game manager is
// logged and costs the coins, but the reload step is still started.
void GameWinScreen::X2AndNextGame() {
    if (UIEffect* e = effect.get()) e->Hide();
    if (IGameManager* game = IGameManager::Instance.get())
        game->AddCash(currentReward);
    else
        vl::LogErrorFormat("GameWinScreen.X2AndNextGame: no game manager; {} coins not added", currentReward);
    ReloadAfterWait().Forget();
}

// Takes no Ref, unlike NextAfterWait: the reward is already handled, so the reload goes ahead even
// if the screen is gone.
vl::Task<void> GameWinScreen::ReloadAfterWait() {
    co_await vl::Delay(kReloadDelayMs);
    ReloadScene();
}

void GameWinScreen::Close() {
    if (!lock_.TryTake()) return;
    // Captures nothing, so it can be handed to the effect as its hide callback or be called
    // directly when no effect is set.
    auto toInGame = [] {
        PlayClick();
        if (IUIManager* ui = IUIManager::Instance.get())
            ui->OpenInGameScreen();
        else
            vl::LogErrorFormat("GameWinScreen.Close: no UI manager in this scene; no in-game screen");
    };
    if (UIEffect* e = effect.get())
        e->Hide(toInGame);
    else
        toInGame();
}

// Reads the game manager afresh on each call, as the scene may have changed during the wait or the
// ad. The ad layout is switched before the reload is requested.
void GameWinScreen::ReloadScene() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogErrorFormat(
            "GameWinScreen.ReloadScene: no game manager in this scene; the map is not reloaded");
        return;
    }
    game->ShowMrec(false, PositionADS::BottomCenter);
    game->ShowBanner(true);
    game->ReloadScene();
}

}  // namespace MainGame::UI
