/*
 * Counts a map's run time frame by frame and moves the sky under the same running flag. StartTimer
 * picks the count up from the preference service and SaveTime writes it back, both under the name
 * of the scene active at that moment. Between those calls the time lives only in this object, so
 * what was counted since the last SaveTime(-1) is not in the store.
 */
#include "game/foundation/flow/TimerManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sky.h"
#include "engine/text/Format.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/tools/Elapsed.h"

using MainGame::Scripts::GameService::Preference::GamePreference;

VL_COMPONENT(TimerManager, fields.Add("autoStart", &TimerManager::autoStart)
                               .Add("skies", &TimerManager::skies)
                               .Add("dayDuration", &TimerManager::dayDuration)
                               .Add("delayTime", &TimerManager::delayTime));

namespace {
std::string ActiveSceneName() {
    const vl::Scene* scene = vl::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}
// Passed in place of a percent, so the resumable run time goes through the same preference calls
// as the checkpoint marks.
constexpr std::int32_t kCurrentRun = -1;
}  // namespace

TimerManager::TimerManager() : preferenceService(GamePreference::Instance()) {}

void TimerManager::Initial(TimerManager* instanceObject) {
    Instance = vl::Ref<ITimerManager>(instanceObject);
}

void TimerManager::Start() {
    if (autoStart) StartTimer();
}

void TimerManager::Update() {
    if (!isRunning_) return;
    const float dt = vl::Time::deltaTime();
    AdvanceSky(dt);
    currentTime_ += dt;
}

void TimerManager::StartTimer() {
    // Set before the stored time is checked, so the timer also runs, from 0, when that value is
    // rejected.
    isRunning_ = true;
    const std::string scene = ActiveSceneName();
    const float stored = preferenceService->GetTime(scene, kCurrentRun);
    // A damaged stored time would show as garbage on the HUD and be written back at the next checkpoint.
    if (!std::isfinite(stored) || stored < 0.f) {
        vl::LogError(
            vl::Format("TimerManager: the stored run time of scene \"{0}\" is {1}, not a time; the run "
                       "starts at 0",
                       scene, stored),
            this);
        currentTime_ = 0.f;
        return;
    }
    currentTime_ = stored;
}

void TimerManager::PauseTimer() { isRunning_ = false; }
void TimerManager::ResumeTimer() { isRunning_ = true; }
void TimerManager::ResetTimer() { currentTime_ = 0.f; }
float TimerManager::GetTimeInSeconds() { return currentTime_; }

std::string TimerManager::GetTimeFormatted() {
    // Each part is floored, so none is rounded up to 60 or 100: 75.5 seconds gives 1, 15 and 50,
    // shown as "01:15:50".
    const int minutes = vl::Mathf::FloorToInt(currentTime_ / 60.f);
    const int seconds = vl::Mathf::FloorToInt(std::fmod(currentTime_, 60.f));
    const int hundredths = vl::Mathf::FloorToInt(std::fmod(currentTime_ * 100.f, 100.f));
    return vl::Format("{0:00}:{1:00}:{2:00}", minutes, seconds, hundredths);
}

void TimerManager::SaveTime(std::int32_t percent) {
    const std::string scene = ActiveSceneName();
    // The check below then finds the value just written and returns; at a run time of 0 it writes
    // the same 0 again.
    if (percent == kCurrentRun) preferenceService->SetTime(currentTime_, scene, kCurrentRun);
    // A milestone keeps the time it was first reached at; the times are cleared by a new game.
    if (preferenceService->GetTime(scene, percent) != 0.f) return;
    preferenceService->SetTime(currentTime_, scene, percent);
}

void TimerManager::AdvanceSky(float dt) {
    vl::Sky* sky = skies.get();
    if (!sky || dayDuration <= 0.f) return;
    if (isInDelay_) {
        delayTimer_ += dt;
        if (MainGame::HasElapsed(delayTimer_, delayTime)) {
            isInDelay_ = false;
            delayTimer_ = 0.f;
        }
        // The frame that ends the hold does not move the sky; the next one does.
        return;
    }
    // Worked on the unclamped value: the sky clamps what it is given to 0..1.
    // A rise or fall is over once its seconds (the sky's travel times dayDuration) have elapsed.
    if (isDay_) {
        // With dayDuration 10, a frame of 0.5 seconds moves the sky by 0.05.
        float t = sky->timeOfDay() + dt / dayDuration;
        if (MainGame::HasElapsed(t * dayDuration, dayDuration)) {
            t = 1.f;
            // The direction turns before the hold, so during the hold isDay_ already tells the
            // coming move.
            isDay_ = false;
            isInDelay_ = true;
        }
        sky->set_timeOfDay(t);
    } else {
        float t = sky->timeOfDay() - dt / dayDuration;
        // Falling, the time spent is counted from 1 down: at t 0.25 and dayDuration 10, 7.5
        // seconds are over.
        if (MainGame::HasElapsed((1.f - t) * dayDuration, dayDuration)) {
            t = 0.f;
            isDay_ = true;
            isInDelay_ = true;
        }
        sky->set_timeOfDay(t);
    }
}
