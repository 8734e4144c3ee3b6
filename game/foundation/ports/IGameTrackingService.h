#pragma once
// IGameTrackingService: the game's progress and navigation events. Each operation sends one analytics
// event whose name carries the data; checkpoint progress also goes to attribution.
//
// `Instance` is the access point. It lives on the interface so callers need this header alone; the
// tracking service (GameTrackingService) fills it with its single instance and inherits the slot, so
// `GameTrackingService::Instance` is this same slot. Empty until the tracking service is installed;
// callers log and go on then.
#include <memory>
#include <string>

namespace MainGame::Services::Interfaces {

class IGameTrackingService {
public:
    inline static std::shared_ptr<IGameTrackingService> Instance;

    virtual ~IGameTrackingService() = default;

    virtual void LoadingStart() = 0;                      // "loading_start"
    virtual void LoadingEnd(float loadingTime) = 0;       // "loading_end" (the time is not sent)
    virtual void LobbyStart() = 0;                        // "lobby_enter"
    virtual void SelectMapEnter() = 0;                    // "select_level_enter"
    virtual void NewMapEnter(int mapIndex) = 0;           // "new_level_selected_{0}"
    virtual void GateMapEnter(int mapIndex) = 0;          // "enter_gate_{0}"
    virtual void LoadMapEnter(int mapIndex) = 0;          // "load_level_selected_{0}"
    virtual void SelectMapClose() = 0;                    // "select_level_close"
    virtual void NoInternet() = 0;                        // "no_internet"
    virtual void HaveInternet() = 0;                      // "reconnect_internet"
    virtual void SelectLevelMapIndex(int mapIndex) = 0;   // "select_level_{0}"
    virtual void ShopEnter() = 0;                         // "shop_enter"
    virtual void ShopClose() = 0;                         // "shop_close"
    virtual void BuyItem(const std::string& itemId) = 0;  // the item id itself
    virtual void SpinEnter() = 0;                         // "spin_enter"
    virtual void CloseSpin() = 0;                         // "spin_close"
    virtual void DailyRewardEnter() = 0;                  // "daily_reward_enter"
    virtual void DailyRewardClose() = 0;                  // "daily_reward_close"
    virtual void EnterRank() = 0;                         // "rank_enter"
    virtual void CloseRank() = 0;                         // "rank_close"
    virtual void WorldCheckPoint(int worldId, int checkPointIndex) = 0;  // "world_checkpoint_{0}_{1}"
    virtual void WorldCompleted(int worldId) = 0;                        // "win_level_{0:000}"
    // "dead_point_{world}_{checkpoint}_{x}_{z}"
    virtual void DeadPoint(int x, int z, int worldId, int checkPointIndex) = 0;
    virtual void InGameEnter(int worldId) = 0;  // "start_level_{0:000}" above 0
    virtual void InCheckpointEnter(int worldId, int checkPointIndex) = 0;
    virtual void StartLevel(int index) = 0;                         // "start_level_{0}"
    virtual void WinLevel(int index) = 0;                           // "win_level_{0}"
    virtual void RetryLevel(int worldId, int checkPointIndex) = 0;  // "retry_point_{0}_{1}"
    virtual void SkipLevel(int worldId, int checkPointIndex) = 0;   // "skip_world{0}_checkpoint{1}"
    virtual void LoseLevel(int index) = 0;                          // "lose_lv_{0}"
    virtual void ActionRewardpack(const std::string& location, const std::string& action) = 0;
    virtual void CheckPointReward(const std::string& action, const std::string& type) = 0;
};

}  // namespace MainGame::Services::Interfaces
