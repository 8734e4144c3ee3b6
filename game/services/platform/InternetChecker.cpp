/*
 * Polls connectivity in an endless coroutine and acts only when the answer differs from the stored
 * state. Awake decides which object is the single instance, and Start wires the button and the
 * loop for that one alone. The retry path hides the popup without touching `lastConnectedState`,
 * so the loop still sees the change and reports it.
 */
#include "game/services/platform/InternetChecker.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/tools/ToolUtils.h"

namespace MainGame::Services::Connectivity {

VL_COMPONENT(InternetChecker, fields.Add("popupNoInternet", &InternetChecker::popupNoInternet)
                                  .Add("retryButton", &InternetChecker::retryButton)
                                  .Add("checkInterval", &InternetChecker::checkInterval)
                                  .Add("lastConnectedState", &InternetChecker::lastConnectedState));

using Controllers::Interfaces::IGameManager;
using Interfaces::IAdService;
using Interfaces::IGameTrackingService;
using Utils::ToolUtils;

void InternetChecker::Awake() {
    if (instance && instance.get() != this) {
        vl::Objects::Destroy(gameObject());
        return;
    }
    instance = vl::Ref<InternetChecker>(this);
    vl::Objects::DontDestroyOnLoad(gameObject());
}

void InternetChecker::Start() {
    if (instance.get() != this) return;  // a duplicate on its way out
    if (vl::Button* button = retryButton.get()) {
        button->onClick.AddListener(this, &InternetChecker::OnRetryClicked);
    } else {
        vl::LogWarning("InternetChecker: no retry button; the popup cannot restart the ads.");
    }
    vl::StartCoroutine(this, CheckInternetLoop());
}

void InternetChecker::OnDestroy() {
    // Duplicates are destroyed as well, and they must not empty the slot that the surviving
    // instance holds.
    if (instance.get() == this) instance = {};
}

void InternetChecker::SetPopupActive(bool active) {
    if (vl::GameObject* popup = popupNoInternet.get()) popup->SetActive(active);
}

vl::Routine InternetChecker::CheckInternetLoop() {
    for (;;) {
        const bool connected = ToolUtils::IsInternetAvailable();
        // Starting from a stored true, the answers true, false, false, true show the popup at the
        // second check and hide it at the fourth; the others do nothing.
        if (connected != lastConnectedState) {
            SetPopupActive(!connected);
            if (IGameTrackingService* tracking = IGameTrackingService::Instance.get()) {
                if (connected) {
                    tracking->HaveInternet();
                } else {
                    tracking->NoInternet();
                }
            }
            // Stored whether or not a tracker was there, so a change seen without one is not
            // reported later.
            lastConnectedState = connected;
        }
        // Waiting comes after the check, so the first check does not sit out an interval. The
        // interval is read again each round, and a changed value applies from the next wait.
        co_await vl::WaitForSeconds{checkInterval};
    }
}

void InternetChecker::OnRetryClicked() {
    // Tests the network afresh, because the stored state can be a whole interval old, 3 seconds by
    // default.
    if (!ToolUtils::IsInternetAvailable()) return;
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        SetPopupActive(false);
        vl::LogWarning("InternetChecker: no game manager; the ads are not restarted.");
        return;
    }
    if (!game->IsInitADS()) {
        // Set before the ads are initialised, so code that reads the flag during that call already
        // finds it true.
        game->SetInitADS(true);
        if (IAdService* ads = IAdService::instance.get()) {
            ads->InitAdService();
        } else {
            vl::LogWarning("InternetChecker: no ad service; the ads are not initialised.");
        }
    }
    SetPopupActive(false);
    game->LoadAds();
}

}  // namespace MainGame::Services::Connectivity
