#pragma once
// CollapsibleBannerAdManager: the second network's collapsible banner, an anchored adaptive view at full
// screen width at the bottom of the screen, made once. The ad service offers it; the game never asks
// for it. Once loaded the view shows itself until hidden.
#include <string>

#include "game/services/ads/ViewReload.h"

namespace vl {
struct AdError;
struct AdValue;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class CollapsibleBannerAdManager final : public SecondNetworkViewAdManager {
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

private:
    void OnLoaded() override;
    void OnLoadFailed(const vl::AdError& error) override;
    void OnClicked() override;
    void OnPaid(const vl::AdValue& value) override;
};

}  // namespace MainGame::Services::AdsService::Manager
