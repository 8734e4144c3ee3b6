#pragma once
// The game manager the character, the screens and the HUD talk to, standing in for the real one: it records
// what it is asked, in order, finishes interstitials at once and keeps rewarded ads until the test ends them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Event.h"
#include "engine/async/ReactiveProperty.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/IToastUIScript.h"

namespace game_test {

using MainGame::Controllers::Interfaces::IGameManager;

// Every call the doubles hear, in order: "SetState Paused", "ShowInter return_lobby", ...
using CallLog = std::vector<std::string>;

class FakeGameManager : public IGameManager {
    CallLog ownCalls_;  // the log of a test that keeps none of its own

public:
    FakeGameManager() : calls(ownCalls_) {}
    explicit FakeGameManager(CallLog& log) : calls(log) {}
    CallLog& calls;
    GameState state = GameState::Playing;
    std::int32_t sceneIndex = 1;      // GetSceneIndex's answer for every name
    std::vector<std::string> inters;  // the interstitials' sources, in order
    // Rewarded ads wait here, with their completions, until the test ends them.
    std::vector<std::pair<std::string, std::function<void()>>> rewards;
    vl::Event<> resetStage;
    vl::Event<vl::Transform*> cashReward, ticketReward;
    vl::Event<GameState> stateChanged;
    vl::ReactiveProperty<std::int32_t> number, cash;

    vl::Event<>& OnResetStageAction() override { return resetStage; }
    vl::Event<vl::Transform*>& OnAddCashReward() override { return cashReward; }
    vl::Event<vl::Transform*>& OnAddTicketReward() override { return ticketReward; }
    vl::Event<GameState>& OnStateChanged() override { return stateChanged; }
    void SetState(GameState newState) override {
        state = newState;
        calls.push_back("SetState " + std::string(GameStateName(newState)));
    }
    GameState GetState() const override { return state; }
    void CallRevive() override {}
    void LoadAds() override {}
    void SaveCash(std::int32_t) override {}
    void SaveCashReward(std::int32_t, vl::Transform*) override {}
    void SaveTicketReward(std::int32_t, vl::Transform*) override {}
    std::int32_t GetCash() const override { return 0; }
    void AddCash(std::int32_t) override {}
    void MinusCash(std::int32_t) override {}
    void IncreaseNumber() override {}
    void DecreaseNumber() override {}
    vl::ReactiveProperty<std::int32_t>& CurrentNumber() override { return number; }
    vl::ReactiveProperty<std::int32_t>& CurrentCash() override { return cash; }
    void ReloadScene() override {}
    void LoadSceneIndex(std::int32_t index) override {
        calls.push_back("LoadSceneIndex " + std::to_string(index));
    }
    void LoadPreviousScene() override {}
    bool CanLoadPreviousScene() const override { return false; }
    std::int32_t GetSceneIndex(const std::string&) const override { return sceneIndex; }
    std::int32_t GetSceneIndexFromOrder(const std::string&) const override { return -1; }
    void NewGame(const std::string&) override {}
    void WinGame() override {}
    void LoseGame() override {}
    bool CanShowInter() override { return false; }
    void ShowInter(const std::string& source, std::function<void()> completion) override {
        calls.push_back("ShowInter " + source);
        inters.push_back(source);
        if (completion) completion();
    }
    void ShowReward(const std::string& source, std::function<void()> completion, vl::Button*,
                    BrimloLibs::ToastUI::ToastAnchor, vl::Vector2) override {
        rewards.emplace_back(source, std::move(completion));
    }
    void ShowBanner(bool on) override { calls.push_back(on ? "ShowBanner on" : "ShowBanner off"); }
    void ShowMrec(bool, MainGame::Services::AdsService::Manager::PositionADS) override {}
    bool IsToolCheat() const override { return false; }
    bool IsInitADS() const override { return false; }
    void SetInitADS(bool) override {}
    std::int32_t GetIndexMode() const override { return 0; }
    void AddListMap(std::int32_t) override {}
    std::int32_t GetIndexNextMap(std::int32_t) const override { return -1; }
};

}  // namespace game_test
