#pragma once
// CollapsibleBannerAdManager: the second network's collapsible banner, an anchored adaptive view at full
// screen width at the bottom of the screen, made once. The ad service offers it; the game never asks
// for it. Once loaded the view shows itself until hidden.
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

class CollapsibleBannerAdManager final : public AdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static CollapsibleBannerAdManager& Instance();

    CollapsibleBannerAdManager();

    std::string GetKeyRemoteEnable() const override;

    // Loads the view with the request extra "collapsible" = "bottom".
    void LoadAndShowBanner();
    void DisplayBanner();
    // Hides whatever the remote switch says.
    void HideBanner();
    void DestroyAllBanner();

    int _retryLoadBanner = 0;
    bool IsBannerClicked = false;  // set on a tap; the pending click that counts is AdService's
    std::string AdUnitId;
    std::shared_ptr<vl::BannerView> bannerView;  // null when the record names no unit

private:
    void OnLoaded();
    void OnLoadFailed(const vl::AdError& error);
    void OnClicked();
    void OnPaid(const vl::AdValue& value);

    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // ends the reload waits with us
    std::vector<vl::Connection> connections_;
};

}  // namespace MainGame::Services::AdsService::Manager
