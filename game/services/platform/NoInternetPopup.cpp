/*
 * Links a retry button to the callback of whoever shows the popup, and restarts the ads when it is
 * hidden. Pressing retry only runs the callback; the popup stays up until Hide is called.
 */
#include "game/services/platform/NoInternetPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"

namespace MainGame::Services::Connectivity {

VL_COMPONENT(NoInternetPopup, fields.Add("retryButton", &NoInternetPopup::retryButton));

using Controllers::Interfaces::IGameManager;
using Interfaces::IAdService;

void NoInternetPopup::Awake() {
    if (vl::Button* button = retryButton.get()) button->onClick.AddListener(this, &NoInternetPopup::OnRetry);
    gameObject()->SetActive(false);
}

void NoInternetPopup::OnRetry() {
    // Tested because calling an empty std::function throws. The callback outlives Hide and is
    // replaced by the next Show.
    if (onRetryCallback) onRetryCallback();
}

void NoInternetPopup::Show(std::function<void()> onRetry) {
    onRetryCallback = std::move(onRetry);
    gameObject()->SetActive(true);
}

void NoInternetPopup::Hide() {
    // Comes first so that the popup closes even when there is no game manager and the rest is
    // skipped.
    gameObject()->SetActive(false);
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarning("NoInternetPopup: no game manager; the ads are not restarted.");
        return;
    }
    // Started before the load is asked for, and marked started, so a second hide does not start them again.
    if (!game->IsInitADS()) {
        game->SetInitADS(true);
        if (IAdService* ads = IAdService::instance.get()) ads->InitAdService();
    }
    game->LoadAds();
}

}  // namespace MainGame::Services::Connectivity
