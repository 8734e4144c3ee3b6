/*
 * Asks the game manager to swap the banner for an MREC on enable and to swap back on disable. The
 * tab itself follows what the ad service reports, not what was requested, so Update polls it each
 * frame and the tab appears only once an MREC is really up.
 */
#include "game/services/widgets/MrecTab.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"

namespace MainGame::Services::AdsService::Widgets {

VL_COMPONENT(MrecTab, fields.Add("mrecTab", &MrecTab::mrecTab));

using Controllers::Interfaces::IGameManager;
using Manager::PositionADS;

bool IsAnyMrecShowing() {
    Interfaces::IAdService* ads = Interfaces::IAdService::instance.get();
    return ads && ads->IsMrecShowing();
}

void MrecTab::ShowTab(bool showing) {
    if (vl::GameObject* tab = mrecTab.get()) tab->SetActive(showing);
}

void MrecTab::OnEnable() {
    if (IGameManager* game = IGameManager::Instance.get()) {
        game->ShowBanner(false);
        game->ShowMrec(true, PositionADS::BottomLeft);
    } else {
        vl::LogWarning("MrecTab: no game manager; the banner is not swapped for the MREC.");
    }
    // An MREC may already be up at this point, so the tab is set now and does not wait for the
    // first Update.
    ShowTab(IsAnyMrecShowing());
}

void MrecTab::Update() {
    const bool showing = IsAnyMrecShowing();
    ShowTab(showing);
    // The banner's own reload may bring it back while the MREC is up.
    if (showing) {
        if (IGameManager* game = IGameManager::Instance.get()) game->ShowBanner(false);
    }
}

void MrecTab::OnDisable() {
    if (IGameManager* game = IGameManager::Instance.get()) {
        game->ShowMrec(false, PositionADS::BottomCenter);
        game->ShowBanner(true);
    }
}

}  // namespace MainGame::Services::AdsService::Widgets
