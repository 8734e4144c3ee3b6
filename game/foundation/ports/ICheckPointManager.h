#pragma once
// ICheckPointManager: a map's course progress. The last reached checkpoint index is stored per scene
// ("user_checkPoint_" + scene name) and read from the store on every call; racers respawn there.
//
// `Instance` is the map's manager, empty in scenes without one (callers test it). It lives on the
// interface so callers need this header alone; CheckPointManager inherits the slot, so
// `CheckPointManager::Instance` is this same slot.
#include <cstdint>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class CheckPoint;
class CheckPointContainer;

class ICheckPointManager {
public:
    inline static vl::Ref<ICheckPointManager> Instance;

    virtual ~ICheckPointManager() = default;

    // Raised each time the player reaches a checkpoint. Subscribing adds a handler; dropping the
    // connection removes it.
    virtual vl::Event<>& OnNewCheckPoint() = 0;

    // The checkpoint's index equals the saved index.
    virtual bool IsLastCheckpoint(CheckPoint* checkpoint) = 0;
    // The saved index is below the checkpoint's index (it lies ahead).
    virtual bool CompareLastCheckpoint(CheckPoint* checkpoint) = 0;
    // The player reached the checkpoint: event, stored index, progress bar, milestone times.
    virtual void SetCheckPointLastIndex(CheckPoint* checkpoint) = 0;
    virtual void SkipCheckPoint(std::int32_t number) = 0;
    virtual void SkipAndRespawnCheckpoint(std::int32_t number) = 0;
    // The saved index of the active scene, 0 when none is stored.
    virtual std::int32_t GetCheckPointLastIndex() = 0;
    virtual CheckPoint* GetCheckPointLast() = 0;
    virtual const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() = 0;
    // The index of the last list entry holding the checkpoint; 0 when none does.
    virtual std::int32_t GetCheckPointIndex(CheckPoint* checkpoint) = 0;
    // Revives every registered racer and puts it at its checkpoint's spawn point.
    virtual void RespawnAll() = 0;
    // The cell of the grid between the reached checkpoint and the next; false with (-1, -1) outside it.
    virtual bool GetCellIndex(vl::Vector3 playerPos, std::int32_t& xIndex, std::int32_t& zIndex) = 0;
    virtual std::int32_t GetTotalCheckPoints() = 0;
    // The progress bar's percent; -1 without a progress bar.
    virtual std::int32_t GetProcessCheckPoints() = 0;
    virtual void ShowEffectText() = 0;
    // Raises the stored unlocked level to this map's place in the map order.
    virtual void UnlockNextMap() = 0;
};
