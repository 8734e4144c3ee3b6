#pragma once
// TimerManager: the per-map run timer (one per scene; see ITimerManager). While it runs it also moves
// the map's sky between night (0) and day (1): a rise over `dayDuration`, a hold of `delayTime`, a fall
// over `dayDuration`, a hold, and again. Paused, the sky stands still too.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/ITimerManager.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class Sky;
}

class TimerManager final : public MainGame::Controllers::BaseManager<TimerManager>, public ITimerManager {
public:
    TimerManager();
    void Initial(TimerManager* instanceObject) override;  // publishes Instance
    void Start() override;                                // StartTimer() when autoStart
    void Update() override;

    void StartTimer() override;
    void PauseTimer() override;
    void ResumeTimer() override;
    void ResetTimer() override;
    float GetTimeInSeconds() override;
    std::string GetTimeFormatted() override;
    void SaveTime(std::int32_t percent) override;

    bool isRunning() const { return isRunning_; }
    bool isDay() const { return isDay_; }
    bool isInDelay() const { return isInDelay_; }

    bool autoStart = true;     // start the timer when the map starts
    vl::Ref<vl::Sky> skies;    // may be empty: the timer then runs without a sky cycle
    float dayDuration = 10.f;  // seconds from 0 to 1 or back; 0 or less stops the cycle
    float delayTime = 10.f;    // seconds held at each end

private:
    void AdvanceSky(float dt);

    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
    bool isDay_ = true;        // the sky is rising towards 1
    float currentTime_ = 0.f;  // seconds of run time
    bool isRunning_ = false;
    bool isInDelay_ = false;
    float delayTimer_ = 0.f;  // seconds into the hold at an end of the cycle
};
