#pragma once
// MRecSecondNetworkAdManager: the second network's medium-rectangle view, used in place of the mediation
// MREC when SDKConfigSetting::UseSecondNetworkMRec is set. The view is made once, at the bottom of the
// screen; a load keeps it hidden (a second-network view would otherwise show itself once it has an ad),
// so only DisplayMRecBanner makes it visible.
#include <string>

#include "game/services/ads/ViewReload.h"

namespace vl {
struct AdError;
struct AdValue;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class MRecSecondNetworkAdManager final : public SecondNetworkViewAdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static MRecSecondNetworkAdManager& Instance();

    MRecSecondNetworkAdManager();

    std::string GetKeyRemoteEnable() const override;

    void LoadMRec();
    void DisplayMRecBanner();
    // Hides whatever the remote switch says.
    void HideMRecBanner();
    void DestroyAllMRecBanner();

    bool IsShowingAds = false;

private:
    void OnLoaded() override;
    void OnLoadFailed(const vl::AdError& error) override;
    void OnClicked() override;
    void OnPaid(const vl::AdValue& value) override;
};

}  // namespace MainGame::Services::AdsService::Manager
