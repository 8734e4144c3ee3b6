#pragma once
// AdService: the game's one entry for advertising (IAdService), a persistent service. It starts the
// mediation SDK with the player's consent and routes each request to the manager of its format.
//
// Until the SDK reports that it has initialised, each load asked for waits in a routine of its own on this
// object (so in call order, and on through scene loads), displays and hides do nothing, and the two shows
// answer at once: ShowInter runs its completion, ShowReward answers NotAvailable.
//
// The MREC slots (load, display, hide, showing, position) go to the second network's MREC when the record's
// UseSecondNetworkMRec is set, else to the mediation MREC. Resume requests go to the app-open manager
// when remote "show_open_ads_resume" is on, else to the interstitial manager as source "Resume".
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Event.h"
#include "engine/async/Routine.h"
#include "game/foundation/framework/Singleton.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/SDKConfigSetting.h"

namespace vl {
struct SdkConfiguration;
}

namespace MainGame::Services::AdsService {

class AdService final : public Utils::Singleton<AdService>, public Interfaces::IAdService {
public:
    // A tap on the banner, the collapsible banner or either MREC is pending.
    inline static bool isBannerClick = false;

    // Publishes `instance`, then loads and checks the record "SDKConfigSetting".
    void Initial() override;

    void InitAdService() override;
    void LoadInters() override;
    void LoadReward() override;
    void LoadBanner(PositionADS bannerAdPos, vl::Color color) override;
    void LoadMrec() override;
    void LoadCollapsible() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DisplayCollapsible() override;
    void HideCollapsible() override;
    bool IsMrecShowing() override;
    PositionADS GetCurrentMRecPosition() override;
    void DisplayMRec(PositionADS position) override;
    void HideMRec() override;
    bool IsBannerClicked() override { return isBannerClick; }
    void ResetBannerClicked() override { isBannerClick = false; }
    void ShowInter(const std::string& intersSource, std::function<void()> completeAction) override;
    bool IsAvailableInter() override;
    bool IsAvailableInterResume() override;
    void DontShowResumeAds() override;
    void ShowResumeAds(std::function<void()> callBack) override;
    bool IsAvailableRewarded() override;
    void ShowReward(const std::string& rewardedType,
                    std::function<void(RewardedState)> rewardedAction) override;

    bool IsFinishInitialized() const { return _isFinishInitialized; }

    std::shared_ptr<const SDKConfigSetting> sdkConfigSetting;

private:
    void OnSdkInitialized(const vl::SdkConfiguration& configuration);
    // Runs `load` in the first frame in which the SDK has initialised (at once when it has).
    void WhenInitialized(const char* slot, std::function<void()> load);
    vl::Routine WaitForSdk(std::function<void()> load);
    bool UseSecondNetworkMRec() const;

    bool _isFinishInitialized = false;
    vl::Connection initialized_;
};

}  // namespace MainGame::Services::AdsService
