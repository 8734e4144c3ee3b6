#pragma once
// ITimerManager: the map's run timer. It counts run time while running, resumes from the stored current
// time when started, keeps the times at which 100, 70, 50 and 20 % of the checkpoints were first
// reached, and formats the time for the HUD.
//
// `Instance` lives on the interface so callers need this header alone; TimerManager sets it in Initial
// and inherits the slot. Empty between a scene's unload and the next map's timer manager.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

class ITimerManager {
public:
    inline static vl::Ref<ITimerManager> Instance;

    virtual ~ITimerManager() = default;

    virtual void StartTimer() = 0;  // running, from the active scene's stored current time
    virtual void PauseTimer() = 0;
    virtual void ResumeTimer() = 0;
    virtual void ResetTimer() = 0;  // the run time back to 0; running or not is kept
    virtual float GetTimeInSeconds() = 0;
    virtual std::string GetTimeFormatted() = 0;  // "MM:SS:hh", minutes not wrapped at 60
    // -1 stores the current run time, always; 100, 70, 50 and 20 store it only while their stored time is 0.
    virtual void SaveTime(std::int32_t percent) = 0;
};
