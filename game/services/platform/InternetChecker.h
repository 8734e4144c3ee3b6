#pragma once
// InternetChecker: watches connectivity for the whole run. Every `checkInterval` seconds of scaled time it
// tests the network; on a change it shows (offline) or hides (online) the no-internet popup and reports
// "no_internet" or "reconnect_internet". The stored state starts online, so a game started offline shows
// the popup at the first check. The retry button restarts the ads once the network is back.
//
// One instance survives scene loads (the boot scene's, with its popup under it); a later one destroys
// its object.
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace MainGame::Services::Connectivity {

class InternetChecker final : public vl::Component {
public:
    inline static vl::Ref<InternetChecker> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Still offline: nothing. Otherwise the ads are started (when they were not) and loaded, and the popup
    // hides; the next check reports the reconnection.
    void OnRetryClicked();

    vl::Ref<vl::GameObject> popupNoInternet;  // editor-set: shown while offline
    vl::Ref<vl::Button> retryButton;          // editor-set: the popup's retry button
    float checkInterval = 3.f;                // seconds of scaled time between checks
    bool lastConnectedState = true;           // connectivity at the last check

private:
    vl::Routine CheckInternetLoop();
    void SetPopupActive(bool active);
};

}  // namespace MainGame::Services::Connectivity
