#pragma once
// MRecSecondNetworkAdManager: the second network's medium-rectangle view, used in place of the mediation
// MREC when SDKConfigSetting::UseSecondNetworkMRec is set. The view is made once, at the bottom of the
// screen; a load keeps it hidden (a second-network view would otherwise show itself once it has an ad),
// so only DisplayMRecBanner makes it visible.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "game/services/ads/AdManager.h"

namespace vl {
class BannerView;
struct AdError;
struct AdValue;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class MRecSecondNetworkAdManager final : public AdManager {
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

    int _retryLoadBanner = 0;
    bool IsBannerClicked = false;  // set on a tap; the pending click that counts is AdService's
    std::string AdUnitId;
    std::shared_ptr<vl::BannerView> bannerView;  // null when the record names no unit
    bool IsShowingAds = false;

private:
    void OnLoaded();
    void OnLoadFailed(const vl::AdError& error);
    void OnClicked();
    void OnPaid(const vl::AdValue& value);

    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // ends the reload waits with us
    std::vector<vl::Connection> connections_;
};

}  // namespace MainGame::Services::AdsService::Manager
