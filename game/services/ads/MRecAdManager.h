#pragma once
// MRecAdManager: the mediation SDK's medium rectangle. The view is created anew, hidden, at every LoadMRec;
// DisplayMRec moves it and shows it. `IsShowingAds` is the game's wish, not the SDK's report: set by a
// display, cleared by a hide and by a failed load.
#include <string>

#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/ViewReload.h"

namespace vl {
struct AdInfo;
struct AdErrorInfo;
}  // namespace vl

namespace MainGame::Services::AdsService::Manager {

class MRecAdManager final : public MediationViewAdManager {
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

    PositionADS _oldPositionADS = PositionADS::TopLeft;
    bool IsShowingAds = false;

private:
    void OnLoaded(const vl::AdInfo& info) override;
    void OnLoadFailed(const vl::AdErrorInfo& error) override;
    void OnClicked(const vl::AdInfo& info) override;
};

}  // namespace MainGame::Services::AdsService::Manager
