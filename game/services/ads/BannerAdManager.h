#pragma once
// BannerAdManager: the mediation SDK's adaptive banner, the one the game shows. The view is created anew
// at every LoadAndShowBanner; its "show" event is sent when an ad loads, not when it becomes visible.
// A tap marks AdService::isBannerClick, so the next resume ad stands down.
#include <string>

#include "engine/math/Color.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/ViewReload.h"

namespace vl {
struct AdInfo;
struct AdErrorInfo;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class BannerAdManager final : public MediationViewAdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static BannerAdManager& Instance();

    BannerAdManager();

    std::string GetKeyRemoteEnable() const override;

    // Creates the banner at `bannerPosition` with `color` behind it, loads it and shows it.
    void LoadAndShowBanner(PositionADS bannerPosition, vl::Color color);
    void DisplayBanner();
    // Hides whatever the remote switch says.
    void HideBanner();
    void DestroyAllBanner();
    // Remote "show_mrec_max".
    bool IsEnableMRecBanner() const;

    bool IsBannerClicked = false;  // set on a tap; the pending click that counts is AdService's
    PositionADS bannerPos = PositionADS::TopLeft;

private:
    void OnLoaded(const vl::AdInfo& info) override;
    void OnLoadFailed(const vl::AdErrorInfo& error) override;
    void OnClicked(const vl::AdInfo& info) override;
};

}  // namespace MainGame::Services::AdsService::Manager
