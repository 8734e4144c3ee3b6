/*
 * Coordinates the game flow: state changes, cash and rewards, scene loading, win and lose screens,
 * and ads. Initial publishes the instance, loads the saved cash and subscribes the win/lose rule
 * to the number that IncreaseNumber and DecreaseNumber move. Other services are looked up through
 * their shared instances at each call, and a missing one is logged while the call does what it
 * still can. The scene indexes and the map list are static, so they outlast a single manager,
 * while saved values go through the preference store.
 */
#include "game/foundation/flow/GameManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/async/Routine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "game/foundation/flow/ITransitionManager.h"
#include "game/foundation/flow/MapOrder.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/INotificationManager.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/ports/SDKConfigSetting.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/ToolUtils.h"

namespace MainGame::Controllers {

using BrimloLibs::ToastUI::IToastUIScript;
using Interfaces::IUIManager;
using Services::Interfaces::IAdService;
using Services::Interfaces::IGameTrackingService;
using Services::Interfaces::INotificationManager;

VL_COMPONENT(GameManager, fields.Add("color", &GameManager::color).Add("indexMode", &GameManager::indexMode));

namespace {

// The statics keep their values for the whole run; an engine reset (a test's fresh world) is a new run.
const bool kStaticsResetWithEngine = [] {
    // The hook is registered by this constant's initializer during static initialization; the bool
    // exists only to make that happen. An index of -1 means no scene has been loaded through
    // LoadSceneIndex yet, which LoadPreviousScene treats as nothing to go back to.
    vl::Engine::AddResetHook([] {
        GameManager::currentSceneIndex = -1;
        GameManager::previousSceneIndex = -1;
        GameManager::listNextMap.clear();
    });
    return true;
}();

std::string ActiveSceneName() {
    // Without an active scene the name is empty, and callers pass that on as it is.
    vl::Scene* scene = vl::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

vl::ConfigValue Remote(std::string_view key) { return vl::Sdk::RemoteConfig().GetValue(key); }

// The rewarded gateway's messages: placed at the caller's anchor, without resizing the toast.
void ShowAnchoredToast(const std::string& text, BrimloLibs::ToastUI::ToastAnchor anchor, vl::Vector2 offset) {
    IToastUIScript* toast = IToastUIScript::Instance.get();
    if (!toast) {
        vl::LogWarningFormat("GameManager: no toast service; the message \"{}\" is not shown.", text);
        return;
    }
    // The anchor is set before the toast is shown, so the message appears in the caller's place
    // from the start.
    toast->GetOrAddAnchor().SetAnchorNoResizeByType(anchor, offset);
    toast->ShowToast(text);
}

vl::Routine RunChannelCheck(std::shared_ptr<INotificationManager> manager) {
    // The manager lives in this frame for as long as its routine runs.
    co_await manager->CheckRegisterNotificationChannel();
}

// Narrows a sum made in 64 bits, holding it at the 32-bit limits: 2147483647 + 1 stays 2147483647
// instead of overflowing.
std::int32_t ClampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Names must match exactly, including case and spaces. The ids are the ones GetSceneIndexFromOrder
// looks for in the remote map order, so they must agree with it; they do not follow the names, as
// "Level 3 Lava" is 4 and "Level 2 Night" is 5. An unknown name gives -1.
std::int32_t GameManager::MapIdOf(std::string_view sceneName) {
    static constexpr std::pair<std::string_view, std::int32_t> kMapIds[] = {
        {"Level 1", 1}, {"Level 2", 2}, {"Level 3", 3}, {"Level 3 Lava", 4}, {"Level 2 Night", 5},
    };
    for (const auto& [name, id] : kMapIds) {
        if (name == sceneName) return id;
    }
    return -1;
}

GameManager::GameManager()
    : preferenceService(Scripts::GameService::Preference::GamePreference::Instance()) {}

void GameManager::Initial(GameManager* instanceObject) {
    Instance = vl::Ref<IGameManager>(instanceObject);
    isToolCheat = false;
    preferenceService->SetFirstOpenLevel(preferenceService->GetFirstOpenLevel() + 1);
    cashData = preferenceService->GetCash();
    // Set before the subscription below, so this first value does not go through the win/lose
    // rule.
    numberValue = 5;
    numberRule = numberValue.Subscribe(this, [this](const std::int32_t& value) { OnNumberChanged(value); });
    if (!preferenceService->IsPlayedGame()) preferenceService->SetPlayedGame(true);
    // Nobody waits for this task, so it gets a Ref that can be tested after the delay instead of
    // relying on this manager still being there.
    RequestNotificationLater(vl::Ref<GameManager>(this)).Forget();
}

vl::Task<void> GameManager::RequestNotificationLater(vl::Ref<GameManager> self) {
    co_await vl::Delay(2000);
    // The manager may have been destroyed during the wait, so it is reached only through the Ref
    // and checked before use.
    GameManager* manager = self.get();
    if (!manager || manager->IsDestroying()) co_return;  // the scene was left: no check for this manager
    // Create is itself a replaceable hook: it may be unset, and when set it may still return null,
    // so both cases are tested.
    if (!INotificationManager::Create) {
        vl::LogWarning("GameManager: no notification manager; the notification channels are not registered.");
        co_return;
    }
    std::shared_ptr<INotificationManager> notifications = INotificationManager::Create();
    if (!notifications) {
        vl::LogWarning(
            "GameManager: the notification manager could not be made; the channels are not registered.");
        co_return;
    }
    vl::StartCoroutine(manager, RunChannelCheck(std::move(notifications)));
}

// Values 1 to 9 do nothing, 10 or more opens the win screen, and 0 or less the lose screen. From
// the starting 5, five increases win and five decreases lose.
void GameManager::OnNumberChanged(std::int32_t value) {
    if (value > 0 && value < 10) return;
    IUIManager* ui = IUIManager::Instance.get();
    if (!ui) {
        vl::LogWarningFormat("GameManager: no UI manager; the number {} opens no screen.", value);
    } else if (value >= 10) {
        ui->OpenGameWin();
    } else {
        ui->OpenGameLose();
    }
    // Starts the next round even when there was no UI to open a screen. This assignment can run
    // the rule again from inside itself; 5 lies within 1 to 9, so the nested call returns at once.
    // A reset value outside that range would keep triggering the rule.
    numberValue = 5;
}

void GameManager::SetState(GameState newState) {
    // Setting the same state again is ignored, so listeners hear only real changes. The field is
    // updated before they are called, so a listener that reads the state sees the new one.
    if (newState == currentState) return;
    currentState = newState;
    vl::LogFormat("Game state changed to: {}", GameStateName(newState));
    onStateChanged.Invoke(newState);
}

void GameManager::CallRevive() {
    vl::Log("Call Revive");
    // State listeners run before the stage reset ones. If the game is already Playing, only the
    // reset is announced.
    SetState(GameState::Playing);
    onResetStageAction.Invoke();
}

void GameManager::LoadAds() {
    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        vl::LogWarning("GameManager.LoadAds: no ad service; no ad is loaded.");
        return;
    }
    ads->LoadReward();
    ads->LoadInters();
    // The banner is the only ad loaded on a remote switch; with the switch off, neither the banner
    // nor its setting is touched.
    if (Remote("show_banner_MAX").BooleanValue()) {
        ads->LoadBanner(PositionADS::TopLeft, color);
        // The banner is already loading at this point, so a missing or incomplete setting only
        // skips the extra parameter.
        const auto setting = Services::AdsService::SDKConfigSetting::Load();
        if (!setting) {
            vl::LogError(
                "GameManager.LoadAds: the record \"SDKConfigSetting\" is missing; the banner is not "
                "forced.");
        } else if (setting->BannerAdUnitId.empty()) {
            vl::LogError(
                "GameManager.LoadAds: \"SDKConfigSetting\" has no BannerAdUnitId; the banner is not "
                "forced.");
        } else {
            vl::Sdk::Ads().SetBannerExtraParameter(setting->BannerAdUnitId, "force_banner", "true");
        }
    }
    ads->LoadMrec();
    // Hidden right after loading, so it stays off the screen until ShowMrec asks for it.
    ads->HideMRec();
}

// Updates the value in memory and the stored one together; the cash methods below all write
// through here to keep the two equal.
void GameManager::SaveCash(std::int32_t cash) {
    cashData = cash;
    preferenceService->SetCash(cash);
}

// The amount is the new total, not the gain: with 100 in hand, a reward of 20 is passed as 120. It
// is saved before the event, so listeners already find the new total.
void GameManager::SaveCashReward(std::int32_t cash, vl::Transform* from) {
    SaveCash(cash);
    onAddCashReward.Invoke(from);
}

// Here the number is a gain added to the player's spins, unlike the total SaveCashReward takes.
// The event fires even when there is no player data to add to.
void GameManager::SaveTicketReward(std::int32_t tickets, vl::Transform* from) {
    if (UserData* data = UserData::Ins()) {
        data->AddSpin(tickets);
    } else {
        vl::LogErrorFormat("GameManager.SaveTicketReward: no player data; {} spin ticket(s) not added.",
                           tickets);
    }
    onAddTicketReward.Invoke(from);
}

// Widened to 64 bits before adding, because a 32-bit sum could overflow before the clamp sees it.
void GameManager::AddCash(std::int32_t value) { SaveCash(ClampToInt32(std::int64_t{GetCash()} + value)); }

void GameManager::MinusCash(std::int32_t value) {
    // Subtracting a negative amount would add cash, so it is refused and the balance is left
    // alone.
    if (value < 0) {
        vl::LogWarningFormat(
            "GameManager.MinusCash: a negative amount ({}) is not taken off; the cash stays {}.", value,
            GetCash());
        return;
    }
    // Stops at zero: 30 minus 50 leaves 0. The amount is not negative here, so the result never
    // exceeds the larger of zero and the old cash, and the narrowing cast cannot lose anything.
    SaveCash(static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{GetCash()} - value)));
}

// The assignment is what triggers OnNumberChanged through the subscription made in Initial, so
// reaching 10 opens the win screen from here.
void GameManager::IncreaseNumber() { numberValue = ClampToInt32(std::int64_t{numberValue.value()} + 1); }

void GameManager::DecreaseNumber() { numberValue = ClampToInt32(std::int64_t{numberValue.value()} - 1); }

void GameManager::ReloadScene() {
    const std::string scene = ActiveSceneName();
    ITransitionManager* transitions = ITransitionManager::instance.get();
    if (!transitions) {
        vl::LogWarningFormat("GameManager.ReloadScene: no transition manager; \"{}\" is not reloaded.",
                             scene);
        return;
    }
    transitions->TransitionToScene(scene);
}

void GameManager::LoadSceneIndex(std::int32_t index) {
    const int count = vl::SceneManager::sceneCountInBuildSettings();
    if (index < 0 || index >= count) {
        // Refused before anything changes, so a bad index never becomes the current or previous scene.
        vl::LogErrorFormat(
            "GameManager.LoadSceneIndex: build index {} is not in the build list ({} scenes); nothing is "
            "loaded.",
            index, count);
        return;
    }
    // Loading the current scene again must not overwrite the previous one, or going back would
    // lead to the same scene. From current 3, loading 5 gives previous 3 and current 5; loading 5
    // once more changes neither.
    if (index != currentSceneIndex) {
        previousSceneIndex = currentSceneIndex;
        currentSceneIndex = index;
    }
    // Initial raises this same counter, so it grows with each manager start as well as with each
    // accepted load.
    preferenceService->SetFirstOpenLevel(preferenceService->GetFirstOpenLevel() + 1);
    ITransitionManager* transitions = ITransitionManager::instance.get();
    if (!transitions) {
        vl::LogWarningFormat("GameManager.LoadSceneIndex: no transition manager; scene {} is not loaded.",
                             index);
        return;
    }
    transitions->TransitionToScene(index);
}

void GameManager::LoadPreviousScene() {
    vl::LogFormat("{} {}", previousSceneIndex, currentSceneIndex);
    // Indexes 0 and 1 and the initial -1 all count as having no previous scene. Going back swaps
    // the two: with previous 3 and current 5, the load leaves previous 5 and current 3, so a
    // second call returns to 5.
    if (previousSceneIndex > 1) {
        LoadSceneIndex(previousSceneIndex);
    } else {
        vl::Log("Chưa có scene trước đó để load!");
    }
}

std::int32_t GameManager::GetSceneIndex(const std::string& sceneName) const {
    const std::vector<std::string>& scenes = vl::SceneManager::BuildList();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // The result is one less than the position in the build list: the entry at position 3
        // gives 2. It is therefore not the value to hand to LoadSceneIndex.
        if (scenes[i] == sceneName) return static_cast<std::int32_t>(i) - 1;
    }
    vl::LogWarningFormat("Scene '{}' not found in build settings.", sceneName);
    return -1;
}

// Gives the map's place, counted from 1, in the remote order once special maps are taken out. With
// order 1, 4, 2, 3 and map 4 special, "Level 2" (id 2) is second in 1, 2, 3 and gives 2. An
// unknown name, a special map, or one absent from the order gives -1 with a warning.
std::int32_t GameManager::GetSceneIndexFromOrder(const std::string& sceneName) const {
    const std::int32_t id = MapIdOf(sceneName);
    if (id < 0) {
        vl::LogWarningFormat("Scene '{}' chưa được map sang id!", sceneName);
        return -1;
    }
    std::vector<std::int32_t> order = MapOrder::Parse(MapOrder::ReadRemote());
    // Removed before the search, so special maps neither take up a number nor can be found
    // themselves. Only this local copy of the order is changed.
    std::erase_if(order, [this](std::int32_t mapId) { return specialMaps.count(mapId) > 0; });
    const auto found = std::find(order.begin(), order.end(), id);
    if (found == order.end()) {
        vl::LogWarning(
            vl::Format("Scene '{0}' (id={1}) không tồn tại trong order sau khi loại bỏ specialMaps [{2}]",
                       sceneName, id, MapOrder::Join(order)));
        return -1;
    }
    return static_cast<std::int32_t>(found - order.begin()) + 1;
}

// Resets the last checkpoint and the recorded time of the named scene only; loading the scene is
// left to the caller.
void GameManager::NewGame(const std::string& sceneName) {
    preferenceService->SetCheckPointLast(sceneName, 0);
    preferenceService->ClearTime(sceneName);
}

void GameManager::WinGame() {
    IUIManager* ui = IUIManager::Instance.get();
    if (!ui) {
        vl::LogWarning("GameManager.WinGame: no UI manager; the win screen is not opened.");
        return;
    }
    // Opens the screen without going through SetState, so state listeners are not told; LoseGame
    // does the same.
    ui->OpenGameWin();
}

void GameManager::LoseGame() {
    // A missing UI does not end the method, because the death point is reported independently of
    // the screen.
    if (IUIManager* ui = IUIManager::Instance.get()) {
        ui->OpenGameLose();
    } else {
        vl::LogWarning("GameManager.LoseGame: no UI manager; the lose screen is not opened.");
    }
    IGameTrackingService* tracking = IGameTrackingService::Instance.get();
    ICheckPointManager* checkpoints = ICheckPointManager::Instance.get();
    if (!tracking || !checkpoints) {
        // When both services are missing, the message names only game tracking.
        vl::LogWarningFormat("GameManager.LoseGame: no {}; the death point is not reported.",
                             tracking ? "checkpoint manager" : "game tracking");
        return;
    }
    tracking->DeadPoint(0, 0, GetSceneIndex(ActiveSceneName()), checkpoints->GetCheckPointLastIndex());
}

bool GameManager::CanShowInter() {
    const double levelShowAds = Remote("level_show_Ads").DoubleValue();
    // The remote value is the lowest checkpoint at which ads may appear: with 3, a last checkpoint
    // of 2 gives false and 3 gives true. ShowInter does not ask this itself, so callers must.
    return levelShowAds <= preferenceService->GetCheckPointLast(ActiveSceneName());
}

void GameManager::ShowInter(const std::string& source, std::function<void()> completion) {
    // A caller without a completion gets a no-op one: the ad flow itself never needs it.
    if (!completion) completion = [] {};
    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        vl::LogWarningFormat("GameManager.ShowInter(\"{}\"): no ad service; going on without an ad.", source);
        completion();
        return;
    }
    if (!ads->IsAvailableInter()) {
        // With no ad ready the completion runs at once, before ShowInter returns. Callers can put
        // their next step in it either way, but must not count on it running later.
        completion();
        return;
    }
    ads->ShowInter(source, [completion = std::move(completion)] { completion(); });
}

void GameManager::ShowReward(const std::string& source, std::function<void()> completion, vl::Button* button,
                             ToastAnchor anchor, vl::Vector2 offset) {
    // Held as a Ref because the answer can arrive after the button is destroyed; each use below
    // looks it up again.
    vl::Ref<vl::Button> held(button);
    // Disabled before the request, so a second press cannot ask for another ad while this one is
    // pending.
    if (button) button->set_interactable(false);

    // The answer may come after this scene is gone: it touches only what it holds itself.
    auto onResult = [held, completion = std::move(completion), preferences = preferenceService, anchor,
                     offset](RewardedState state) {
        switch (state) {
            case RewardedState::Completed:
                // A watched rewarded ad restarts the interstitial interval.
                preferences->SetLastTimeShowInters(
                    Services::Utils::ToolUtils::GetCurrentUnixTimestampSeconds());
                // Run before the button is looked up, since the completion may itself remove the
                // button or leave the scene. This is the only outcome that grants the reward.
                if (completion) completion();
                // After a reward the whole button object is hidden, while the other two outcomes
                // make it pressable again so the player can retry.
                if (vl::Button* b = held.get()) b->gameObject()->SetActive(false);
                break;
            case RewardedState::Skip:
                if (vl::Button* b = held.get()) b->set_interactable(true);
                ShowAnchoredToast("Reward ads skipped", anchor, offset);
                break;
            case RewardedState::NotAvailable:
                if (vl::Button* b = held.get()) b->set_interactable(true);
                ShowAnchoredToast("No ads available", anchor, offset);
                break;
        }
    };

    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        // Answered as the ad service answers before it has started, so the button is not left dead.
        vl::LogWarningFormat("GameManager.ShowReward(\"{}\"): no ad service; no ad is available.", source);
        // Runs before ShowReward returns: the button is enabled again and the toast is shown, and
        // the completion is not called.
        onResult(RewardedState::NotAvailable);
        return;
    }
    ads->ShowReward(source, std::move(onResult));
}

// Only shows or hides; loading belongs to LoadAds, which loads a banner only when the remote
// switch is on.
void GameManager::ShowBanner(bool on) {
    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        vl::LogWarningFormat("GameManager.ShowBanner({}): no ad service.", on ? "true" : "false");
        return;
    }
    if (on) {
        ads->DisplayBanner();
    } else {
        ads->HideBanner();
    }
}

void GameManager::ShowMrec(bool on, PositionADS position) {
    IAdService* ads = IAdService::instance.get();
    if (!ads) {
        vl::LogWarningFormat("GameManager.ShowMrec({}): no ad service.", on ? "true" : "false");
        return;
    }
    if (on) {
        // The position matters only when showing; hiding ignores it.
        ads->DisplayMRec(position);
    } else {
        ads->HideMRec();
    }
}

void GameManager::AddListMap(std::int32_t buildIndex) {
    // Each map is kept once, at the place where it was first added: adding 3, 5, 3, 7 gives 3, 5,
    // 7. GetIndexNextMap relies on this, since it takes the first match and returns its neighbour.
    if (std::find(listNextMap.begin(), listNextMap.end(), buildIndex) == listNextMap.end()) {
        listNextMap.push_back(buildIndex);
    }
}

std::int32_t GameManager::GetIndexNextMap(std::int32_t buildIndex) const {
    const auto found = std::find(listNextMap.begin(), listNextMap.end(), buildIndex);
    if (found == listNextMap.end()) {
        vl::LogWarning(vl::Format("Map {0} không tồn tại trong listNextMap.", buildIndex));
        return -1;
    }
    // The successor is compared with the end before it is read. In the list 3, 5, 7, map 3 gives
    // 5, while 7 gives -1 as the last one. An unlisted map also gives -1, so only the log tells
    // the two apart.
    if (std::next(found) != listNextMap.end()) return *std::next(found);
    vl::Log("Đã tới map cuối cùng, không có map tiếp theo.");
    return -1;
}

}  // namespace MainGame::Controllers
