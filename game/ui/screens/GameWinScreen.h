#pragma once
// GameWinScreen: shown at a map's last checkpoint. It stops the run timer and offers three ways on: next
// (an interstitial, then the map again), a doubled reward for a rewarded ad (then the map again), and
// close (back to the in-game screen; the timer stays paused).
//
// Once one way starts the other two are locked (ChoiceLock), so no bonus is paid into a map that is
// being reloaded and no close runs after the reload began; a skipped or missing rewarded ad unlocks them.
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ChoiceLock.h"

namespace vl {
class Button;
}

namespace MainGame::UI {

class UIEffect;

class GameWinScreen final : public ScreenMgr::BaseScreen {
public:
    static constexpr int kReward = 2000;        // coins of the doubled reward
    static constexpr int kReloadDelayMs = 300;  // scaled milliseconds before the reload
    static constexpr float kInTime = 0.3f;      // seconds
    static constexpr float kInScale = 0.8f;     // the scale the screen grows from
    static constexpr float kOutTime = 0.5f;     // seconds
    static constexpr const char* kInterSource = "GameWin";
    static constexpr const char* kRewardSource = "CashBonus";

    int currentReward = 0;  // set when the screen starts
    vl::Ref<UIEffect> effect;
    // Editor: the three buttons, bound to the receivers "NextGame", "DoubleRewarded" and "Close".
    vl::Ref<vl::Button> nextButton;
    vl::Ref<vl::Button> doubleButton;
    vl::Ref<vl::Button> closeButton;

    void Awake() override;
    void Start() override;   // reward, timer paused, the content shown
    void Update() override;  // a skipped or missing rewarded ad unlocks the buttons
    void OnAnimationIn() override;
    void OnAnimationOut() override;

    void NextGame(vl::Button* button);
    void DoubleRewarded(vl::Button* button);
    void X2AndNextGame();
    void Close();
    // Hides the MREC, shows the banner and reloads the map.
    static void ReloadScene();

    bool IsLocked() const { return lock_.taken(); }

private:
    VL_FIELDS_ACCESS(GameWinScreen);
    static vl::Task<void> NextAfterWait(vl::Ref<GameWinScreen> self);
    static vl::Task<void> ReloadAfterWait();

    ChoiceLock lock_;
};

}  // namespace MainGame::UI
