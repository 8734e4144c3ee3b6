#pragma once
// CheckPointManager: a map's course progress. Holds the checkpoints in course order and the racers that
// respawn at them; the last reached index is stored per scene and read from the store on every call.
// A stored index outside the list (another build's data) reads as the nearest entry; the store keeps
// it until the next reach.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IUIEffect.h"
#include "game/foundation/prefs/IGamePreference.h"

class CheckPointUser;
class CheckPointProcessUI;

class CheckPointManager final : public MainGame::Controllers::BaseManager<CheckPointManager>,
                                public ICheckPointManager {
public:
    CheckPointManager();

    void Initial(CheckPointManager* instanceObject) override;
    void Start() override;  // RespawnAll on every stage reset

    vl::Event<>& OnNewCheckPoint() override { return onNewCheckPoint; }
    bool IsLastCheckpoint(CheckPoint* checkpoint) override;
    bool CompareLastCheckpoint(CheckPoint* checkpoint) override;
    void SetCheckPointLastIndex(CheckPoint* checkpoint) override;
    void SkipCheckPoint(std::int32_t number) override;
    void SkipAndRespawnCheckpoint(std::int32_t number) override;
    std::int32_t GetCheckPointLastIndex() override;  // clamped to the list; 0 for an empty one
    CheckPoint* GetCheckPointLast() override;        // null for an empty list
    const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() override { return checkPointList; }
    std::int32_t GetCheckPointIndex(CheckPoint* checkpoint) override;
    void RespawnAll() override;
    bool GetCellIndex(vl::Vector3 playerPos, std::int32_t& xIndex, std::int32_t& zIndex) override;
    std::int32_t GetTotalCheckPoints() override { return static_cast<std::int32_t>(checkPointList.size()); }
    std::int32_t GetProcessCheckPoints() override;
    void ShowEffectText() override;
    void UnlockNextMap() override;

    // Gives every racer the stored checkpoint, reports it and updates the progress bar.
    void LoadCheckPointLast();
    void ResetCheckPoint(std::int32_t index);
    // The grid between the reached checkpoint's container and the next one's.
    void SetSizeCheckPoint();
    bool CheckWin(std::int32_t index) const { return index >= GetTotalCheckPointsConst(); }
    void Nothing() {}

    // Editor-set.
    std::vector<vl::Ref<CheckPointUser>> checkpointUsers;      // the player first: a skip moves entry 0 only
    std::vector<vl::Ref<CheckPointContainer>> checkPointList;  // in course order; entry 0 is the start
    vl::Ref<CheckPointProcessUI> checkPointProcessUI;          // may be absent
    vl::Ref<MainGame::UI::IUIEffect> textEffect;               // announces a newly unlocked map
    std::int32_t rows = 4;     // death grid: cells along the course, from the reached checkpoint to the next
    std::int32_t columns = 2;  // death grid: cells across the course
    vl::Vector3 areaSize{8.f, 0.f, 4.f};  // metres; x the grid's width, z recomputed before each lookup
    vl::Vector3 originPoint;              // the grid's corner, recomputed before each lookup

private:
    std::int32_t GetTotalCheckPointsConst() const { return static_cast<std::int32_t>(checkPointList.size()); }
    CheckPoint* CheckPointAt(std::int32_t index) const;
    void StoreIndex(std::int32_t index);
    void SetPlayerCheckpoint(std::int32_t index);
    std::int32_t WorldId() const;

    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
    vl::Event<> onNewCheckPoint;
    vl::Connection resetConnection;
};
