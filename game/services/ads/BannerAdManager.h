#pragma once
// BannerAdManager: the mediation SDK's adaptive banner, the one the game shows. The view is created anew
// at every LoadAndShowBanner; its "show" event is sent when an ad loads, not when it becomes visible.
// A tap marks AdService::isBannerClick, so the next resume ad stands down.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "engine/math/Color.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/AdManager.h"

namespace vl {
struct AdInfo;
struct AdErrorInfo;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class BannerAdManager final : public AdManager {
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

    int _retryLoadBanner = 0;
    bool IsBannerClicked = false;  // set on a tap; the pending click that counts is AdService's
    std::string AdUnitId;
    PositionADS bannerPos = PositionADS::TopLeft;

private:
    void OnLoaded(const std::string& adUnitId, const vl::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error);
    void OnClicked(const std::string& adUnitId, const vl::AdInfo& info);
    void OnRevenuePaid(const std::string& adUnitId, const vl::AdInfo& info);

    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // ends the reload waits with us
    std::vector<vl::Connection> connections_;
};

}  // namespace MainGame::Services::AdsService::Manager
