#pragma once
// UIManager: the per-scene facade through which game code opens the named screens. A full screen
// replaces the current one (its show is queued, then the hide of the screen that was current before);
// an overlay is shown on top without the hide.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/framework/BaseManager.h"
#include "game/foundation/ports/IUIManager.h"

namespace MainGame::Controllers {

class UIManager final : public BaseManager<UIManager>, public Interfaces::IUIManager {
public:
    void Initial(UIManager* instanceObject) override;  // publishes Instance, takes the canvas
    void OnDestroy() override;

    vl::Canvas* GetCanvas() override;
    void OpenGameWin() override;
    void OpenGameLose() override;
    void OpenRateDialog() override;
    void OpenLoadingIngameScreen() override;
    void HideLoadingIngameScreen() override;
    void OpenShopScreen() override;
    void OpenScreenLobby() override;
    // Mode 0 the normal in-game screen, mode 1 the lava one, any other none; the current screen is
    // hidden in every case.
    void OpenInGameScreen() override;
    void OpenSelectLevelScreen() override;
    void OpenRankScreen() override;

    vl::Ref<vl::Canvas> canvas;

private:
    void Replace(ScreenName name);
    void Overlay(ScreenName name);
};

}  // namespace MainGame::Controllers
