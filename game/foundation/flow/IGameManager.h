#pragma once
// IGameManager: the game flow of the current scene. The game state and its event, the cash as a reactive
// value with the reward events, the stage-reset event, the scene indices and the map order, and the
// gateway through which play and screens ask for interstitials, rewarded ads, banners and MRECs.
//
// `Instance` and `GameState` live on the interface so callers need this header alone; GameManager
// inherits both, so `GameManager::Instance` and `GameManager::GameState` are these. `Instance` is empty
// between a scene's unload and the next scene's game manager.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/async/Event.h"
#include "engine/async/ReactiveProperty.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/IToastUIScript.h"

namespace vl {
class Button;
class Transform;
}  // namespace vl

namespace MainGame::Controllers::Interfaces {

class IGameManager {
public:
    // Every scene starts in Playing; nothing sets Win or Lose.
    enum class GameState : std::int32_t { Playing = 0, Paused = 1, Win = 2, Lose = 3 };

    static constexpr std::string_view GameStateName(GameState state) {
        switch (state) {
            case GameState::Playing:
                return "Playing";
            case GameState::Paused:
                return "Paused";
            case GameState::Win:
                return "Win";
            case GameState::Lose:
                return "Lose";
        }
        return "Unknown";
    }

    inline static vl::Ref<IGameManager> Instance;

    virtual ~IGameManager() = default;

    // Events: Subscribe adds a handler (tie it to its owner), dropping the connection removes it.
    virtual vl::Event<>& OnResetStageAction() = 0;             // raised by CallRevive
    virtual vl::Event<vl::Transform*>& OnAddCashReward() = 0;  // the transform the reward came from
    virtual vl::Event<vl::Transform*>& OnAddTicketReward() = 0;
    virtual vl::Event<GameState>& OnStateChanged() = 0;  // the new state

    // Raises OnStateChanged only on a change.
    virtual void SetState(GameState newState) = 0;
    virtual GameState GetState() const = 0;
    // Playing, then the stage reset (the checkpoint manager respawns everyone, the lava resets).
    virtual void CallRevive() = 0;
    // Rewarded, interstitial, the banner when remote configuration asks for it, and the MREC (kept hidden).
    virtual void LoadAds() = 0;

    // The cash: `cash` is the new total, stored as "user_cash".
    virtual void SaveCash(std::int32_t cash) = 0;
    virtual void SaveCashReward(std::int32_t cash, vl::Transform* from) = 0;
    // Adds spin tickets, then raises OnAddTicketReward.
    virtual void SaveTicketReward(std::int32_t tickets, vl::Transform* from) = 0;
    virtual std::int32_t GetCash() const = 0;
    virtual void AddCash(std::int32_t value) = 0;
    // Takes `value` off the cash, never below 0.
    virtual void MinusCash(std::int32_t value) = 0;
    virtual void IncreaseNumber() = 0;
    virtual void DecreaseNumber() = 0;
    virtual vl::ReactiveProperty<std::int32_t>& CurrentNumber() = 0;
    virtual vl::ReactiveProperty<std::int32_t>& CurrentCash() = 0;

    // Scenes: every change goes through the transition manager.
    virtual void ReloadScene() = 0;
    virtual void LoadSceneIndex(std::int32_t index) = 0;
    virtual void LoadPreviousScene() = 0;
    virtual bool CanLoadPreviousScene() const = 0;
    // World id: build index minus 1 (the lobby is 0); -1 for a scene not in the build list.
    virtual std::int32_t GetSceneIndex(const std::string& sceneName) const = 0;
    // 1-based place of the scene's map id in the remote map order without the special maps; -1 when it
    // has none.
    virtual std::int32_t GetSceneIndexFromOrder(const std::string& sceneName) const = 0;
    // Clears the scene's stored checkpoint and times.
    virtual void NewGame(const std::string& sceneName) = 0;
    virtual void WinGame() = 0;
    virtual void LoseGame() = 0;

    // Ads.
    // The remote "level_show_Ads" is at most the active scene's stored checkpoint.
    virtual bool CanShowInter() = 0;
    // `completion` runs once the interstitial step is over, at once when none is available.
    virtual void ShowInter(const std::string& source, std::function<void()> completion) = 0;
    // `completion` runs only for a completed ad. `button` (may be null) is held non-interactable during
    // the request, hidden after a completed ad and usable again otherwise; a skipped or missing ad shows
    // a toast at `anchor` + `offset`.
    virtual void ShowReward(const std::string& source, std::function<void()> completion, vl::Button* button,
                            BrimloLibs::ToastUI::ToastAnchor anchor,
                            vl::Vector2 offset = vl::Vector2::zero) = 0;
    virtual void ShowBanner(bool on) = 0;
    virtual void ShowMrec(bool on, Services::AdsService::Manager::PositionADS position) = 0;

    virtual bool IsToolCheat() const = 0;
    virtual bool IsInitADS() const = 0;
    virtual void SetInitADS(bool on) = 0;
    // Which in-game screen the scene uses: 0 the normal one, 1 the lava one.
    virtual std::int32_t GetIndexMode() const = 0;

    // The next-map list (build indices in remote order), filled by the level select.
    virtual void AddListMap(std::int32_t buildIndex) = 0;
    // The map after `buildIndex` in the list; -1 for the last one or one not in the list.
    virtual std::int32_t GetIndexNextMap(std::int32_t buildIndex) const = 0;
};

}  // namespace MainGame::Controllers::Interfaces
