#pragma once
// LoadingScreen: the boot screen, a persistent service the boot loader creates last. Its start asks for
// advertising consent; once the consent step ends (an error, no form, any answer on the form) it starts the
// ad SDK and runs the boot routine: a short wait for remote configuration, "loading_start", the start-up
// app-open ad, the lobby loaded with its activation held at 0.9, released once the load is ready and the
// app-open ad has left Loading or more than 10 whole seconds have passed, then "loading_end", the start-up
// ad switched off, the lobby activated and, 200 ms later, the screen hidden and the lobby's game manager
// asked to load the other ad formats.
//
// Every service it calls may be missing: each missing one is logged and its step skipped (no app-open
// manager holds nothing back). The consent request and the routine each run once per process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/framework/Singleton.h"

namespace vl {
class Slider;
class Text;
class AsyncOperation;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {
class OpenAdsManager;
}

namespace MainGame::UI {

class LoadingScreen final : public Services::Utils::Singleton<LoadingScreen> {
public:
    using OpenAdsManager = Services::AdsService::Manager::OpenAdsManager;

    static constexpr int kWaitMs = 200;                  // scaled milliseconds per wait and check
    static constexpr int kMaxRemoteWaits = 10;           // waits for remote configuration, about 2 s
    static constexpr std::int64_t kMaxHoldSeconds = 10;  // whole seconds; the lobby goes once more passed
    static constexpr float kBarSpeed = 5.f;              // per second; the bar's smoothing rate

    // Editor-set.
    vl::Ref<vl::Slider> loadingSlider;
    vl::Ref<vl::Text> loadingText;    // may be left empty: only the bar moves
    std::string menuScene = "Lobby";  // the lobby's scene name

    float _value = 0.f;  // the bar's target: the lobby load's progress

    // Where the routine finds the app-open manager; null for none. Tests point it elsewhere.
    std::function<OpenAdsManager*()> openAdsSource;

    void Initial() override;  // the consent request
    void Update() override;   // the bar, while the screen is shown

    // The same consent request as the start's; nothing in the game calls it.
    void CheckInitUmp();
    // The boot routine; runs on its own (never awaited), once per process.
    void LoadSync();

    bool IsRoutineRunning() const { return routineStarted_ && !routineEnded_; }

private:
    VL_FIELDS_ACCESS(LoadingScreen);
    void OnConsentDone();
    static vl::Task<void> LoadRoutine(vl::Ref<LoadingScreen> self);
    OpenAdsManager* FindOpenAds() const;

    bool consentDone_ = false;
    bool routineStarted_ = false;
    bool routineEnded_ = false;
    float bar_ = 0.f;
};

}  // namespace MainGame::UI
