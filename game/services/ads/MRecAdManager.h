#pragma once
// MRecAdManager: the mediation SDK's medium rectangle. The view is created anew, hidden, at every LoadMRec;
// DisplayMRec moves it and shows it. `IsShowingAds` is the game's wish, not the SDK's report: set by a
// display, cleared by a hide and by a failed load.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/AdManager.h"

namespace vl {
struct AdInfo;
struct AdErrorInfo;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class MRecAdManager final : public AdManager {
public:
    // Made on first use; kept until Engine::Reset.
    static MRecAdManager& Instance();

    MRecAdManager();

    std::string GetKeyRemoteEnable() const override;

    void LoadMRec(PositionADS position);
    void DisplayMRec(PositionADS position);
    // Hides whatever the remote switch says.
    void HideMRec();
    // The last position given to DisplayMRec (TopLeft before any).
    PositionADS GetCurrentPos() const { return _oldPositionADS; }
    void DestroyMRec();

    int _retryLoadBanner = 0;
    std::string AdUnitId;
    PositionADS _oldPositionADS = PositionADS::TopLeft;
    bool IsShowingAds = false;

private:
    void OnLoaded(const std::string& adUnitId, const vl::AdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const vl::AdErrorInfo& error);
    void OnClicked(const std::string& adUnitId, const vl::AdInfo& info);
    void OnRevenuePaid(const std::string& adUnitId, const vl::AdInfo& info);

    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // ends the reload waits with us
    std::vector<vl::Connection> connections_;
};

}  // namespace MainGame::Services::AdsService::Manager
