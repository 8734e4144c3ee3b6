#pragma once
// ResumeManager: decides, at each return from the background, whether a resume ad is due and which:
// the app-open ad (remote "show_open_ads_resume" on) or a resume interstitial behind the in-game loading
// overlay. A component placed in the game's scenes (template "Services/ResumeManager"); each scene brings
// a new one, the ad managers persist.
//
// One check per trip to the background, and none while "resume_ads" is off or before the third scene
// start. The interstitial road waits real time, so it runs while the game's time scale is 0, and sets the
// time scale to 1 for the ad (the interstitial's own wait is scaled); the ad's end restores it.
#include <memory>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class IRemoteConfig;
}

namespace MainGame::Services::AdsService {

class ResumeManager final : public vl::Component {
public:
    ResumeManager();

    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;

    void CheckShowResume();
    void ResumeByAOA();
    void ResumeByInter();
    void HideBannerAndMrec();
    void CheckMrecShowing();
    // Asks the game manager for the banner `timeDelay` seconds of scaled time later (0: the next frame),
    // in place of a re-show still waiting.
    void ShowAdsBannerAndMrec(float timeDelay);
    // Shows the MREC again where the ad service last put it; nothing calls it.
    void CheckMrecShowAgain();

    bool hasShownAOAThisResume = false;
    bool _isMrecShowing = false;
    float _oldTimeScale = 1.f;

    static constexpr float kDelayBeforeOverlay = 0.5f;  // real seconds
    static constexpr float kDelayBeforeAd = 0.6f;       // real seconds
    static constexpr const char* kResumeSource = "Resume";

private:
    // Takes the services the first time they are needed (the first update, or a pause before it).
    void TakeServices();
    bool IsResumeAdsOn() const;
    vl::Routine CheckDelayShowResumeInter();
    vl::Routine DelayShowBannerAndMrec(float timeDelay);

    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;
    vl::IRemoteConfig* _remoteConfig = nullptr;
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> _gamePreference;
    vl::Ref<Interfaces::IAdService> _adService;
    vl::Ref<vl::Coroutine> _threadCheckDelayShowResumeInter;
    vl::Ref<vl::Coroutine> _threadDelayShowBannerAndMrec;
};

}  // namespace MainGame::Services::AdsService
