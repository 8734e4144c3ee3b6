#pragma once
// GameTrackingService: names the game's progress and navigation events. Each operation sends one
// analytics event without parameters, its data carried in the name; checkpoint progress also goes to
// attribution. No state.
#include <string>

#include "game/foundation/ports/IGameTrackingService.h"

namespace MainGame::Services::Tracking {

class GameTrackingService final : public Interfaces::IGameTrackingService {
public:
    // Fills `Instance` with the single instance when it is empty (the library does so when it loads).
    static void Install();

    // The level number of a checkpoint: world 3 counts from 118, world 2 from 63, any other from 1.
    static int LevelNumber(int worldId, int checkPointIndex);

    void LoadingStart() override;
    void LoadingEnd(float loadingTime) override;
    void LobbyStart() override;
    void SelectMapEnter() override;
    void NewMapEnter(int mapIndex) override;
    void GateMapEnter(int mapIndex) override;
    void LoadMapEnter(int mapIndex) override;
    void SelectMapClose() override;
    void NoInternet() override;
    void HaveInternet() override;
    void SelectLevelMapIndex(int mapIndex) override;
    void ShopEnter() override;
    void ShopClose() override;
    // The item id is the event's name; an empty id sends nothing (the analytics service refuses it).
    void BuyItem(const std::string& itemId) override;
    void SpinEnter() override;
    void CloseSpin() override;
    void DailyRewardEnter() override;
    void DailyRewardClose() override;
    void EnterRank() override;
    void CloseRank() override;
    void WorldCheckPoint(int worldId, int checkPointIndex) override;
    void WorldCompleted(int worldId) override;
    void DeadPoint(int x, int z, int worldId, int checkPointIndex) override;
    void InGameEnter(int worldId) override;
    void InCheckpointEnter(int worldId, int checkPointIndex) override;
    void StartLevel(int index) override;
    void WinLevel(int index) override;
    void RetryLevel(int worldId, int checkPointIndex) override;
    void SkipLevel(int worldId, int checkPointIndex) override;
    void LoseLevel(int index) override;
    void ActionRewardpack(const std::string& location, const std::string& action) override;
    // A back-item reward (type "Balo") is reported as "Wing".
    void CheckPointReward(const std::string& action, const std::string& type) override;
};

}  // namespace MainGame::Services::Tracking
