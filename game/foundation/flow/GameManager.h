#pragma once
// GameManager: the per-scene manager of the game flow (see IGameManager). Each scene brings its own;
// what must outlive a scene (the scene indices and the next-map list) is static.
//
// Scene start (Initial): one more on the scene-start counter, the cash read back from the store, the
// number rule armed, the played flag set, and two seconds of game time later the notification
// manager's channel check run as a routine of this manager (skipped if the scene was left by then).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Event.h"
#include "engine/async/ReactiveProperty.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace MainGame::Controllers {

class GameManager final : public BaseManager<GameManager>, public Interfaces::IGameManager {
public:
    using PositionADS = Services::AdsService::Manager::PositionADS;
    using RewardedState = Services::AdsService::Manager::RewardedState;
    using ToastAnchor = BrimloLibs::ToastUI::ToastAnchor;

    // Build index of the scene most recently loaded through LoadSceneIndex, and the one before; -1 until
    // the first such load (the boot loads the lobby without it).
    inline static std::int32_t currentSceneIndex = -1;
    inline static std::int32_t previousSceneIndex = -1;
    // Build indices of the maps in remote order, each once; filled by the level select.
    inline static std::vector<std::int32_t> listNextMap;

    // The fixed scene-name to map-id table ("Level 1" 1 ... "Level 2 Night" 5); -1 for any other name.
    static std::int32_t MapIdOf(std::string_view sceneName);

    GameManager();

    void Initial(GameManager* instanceObject) override;

    vl::Event<>& OnResetStageAction() override { return onResetStageAction; }
    vl::Event<vl::Transform*>& OnAddCashReward() override { return onAddCashReward; }
    vl::Event<vl::Transform*>& OnAddTicketReward() override { return onAddTicketReward; }
    vl::Event<GameState>& OnStateChanged() override { return onStateChanged; }

    void SetState(GameState newState) override;
    GameState GetState() const override { return currentState; }
    void CallRevive() override;
    void LoadAds() override;

    void SaveCash(std::int32_t cash) override;
    void SaveCashReward(std::int32_t cash, vl::Transform* from) override;
    void SaveTicketReward(std::int32_t tickets, vl::Transform* from) override;
    std::int32_t GetCash() const override { return cashData.value(); }
    void AddCash(std::int32_t value) override;
    void MinusCash(std::int32_t value) override;
    void IncreaseNumber() override;
    void DecreaseNumber() override;
    vl::ReactiveProperty<std::int32_t>& CurrentNumber() override { return numberValue; }
    vl::ReactiveProperty<std::int32_t>& CurrentCash() override { return cashData; }

    void ReloadScene() override;
    void LoadSceneIndex(std::int32_t index) override;
    void LoadPreviousScene() override;
    bool CanLoadPreviousScene() const override { return previousSceneIndex > 1; }
    std::int32_t GetSceneIndex(const std::string& sceneName) const override;
    std::int32_t GetSceneIndexFromOrder(const std::string& sceneName) const override;
    void NewGame(const std::string& sceneName) override;
    void WinGame() override;
    void LoseGame() override;

    bool CanShowInter() override;
    void ShowInter(const std::string& source, std::function<void()> completion) override;
    void ShowReward(const std::string& source, std::function<void()> completion, vl::Button* button,
                    ToastAnchor anchor, vl::Vector2 offset = vl::Vector2::zero) override;
    void ShowBanner(bool on) override;
    void ShowMrec(bool on, PositionADS position) override;

    bool IsToolCheat() const override { return isToolCheat; }
    bool IsInitADS() const override { return isInitAds; }
    void SetInitADS(bool /*on*/) override {}  // the flag stays false: every connectivity retry starts the SDK
    std::int32_t GetIndexMode() const override { return indexMode; }

    void AddListMap(std::int32_t buildIndex) override;
    std::int32_t GetIndexNextMap(std::int32_t buildIndex) const override;

    // Editor-set.
    vl::Color color = vl::Color::black;  // background behind the banner
    std::int32_t indexMode = 0;          // in-game screen: 0 the normal one, 1 the lava one

private:
    // Numbers of at least 10 open the win screen, at most 0 the lose screen; either puts the number back
    // to 5.
    void OnNumberChanged(std::int32_t value);
    static vl::Task<void> RequestNotificationLater(vl::Ref<GameManager> self);

    GameState currentState = GameState::Playing;
    vl::ReactiveProperty<std::int32_t> cashData;
    vl::ReactiveProperty<std::int32_t> numberValue{5};
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;
    std::set<std::int32_t> specialMaps{5};  // map ids left out of the remote map order
    bool isToolCheat = false;               // cleared at every scene start; nothing sets it
    bool isInitAds = false;                 // nothing sets it

    vl::Event<> onResetStageAction;
    vl::Event<vl::Transform*> onAddCashReward;
    vl::Event<vl::Transform*> onAddTicketReward;
    vl::Event<GameState> onStateChanged;
    vl::Connection numberRule;
};

}  // namespace MainGame::Controllers
