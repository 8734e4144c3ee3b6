#pragma once
// NoInternetPopup: a popup with a retry button that calls back whoever showed it. Hidden when it wakes.
// Hiding it also restarts the ads (started first when they were not).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace MainGame::Services::Connectivity {

class NoInternetPopup final : public vl::Component {
public:
    void Awake() override;

    // Keeps `onRetry` for the retry button and shows the popup.
    void Show(std::function<void()> onRetry);
    void Hide();

    vl::Ref<vl::Button> retryButton;  // editor-set
    std::function<void()> onRetryCallback;

private:
    void OnRetry();
};

}  // namespace MainGame::Services::Connectivity
