#pragma once
// GameLoseScreen: shown after each death of the player. It stops the run timer and offers retry at the
// last reached checkpoint (after an interstitial when the game allows one), skipping one checkpoint for
// a rewarded ad (not at the last checkpoint), and the way back to the lobby.
//
// Once one choice starts the others are locked (ChoiceLock), so one death gives one revive and nothing
// revives after the lobby load began; a skipped or missing rewarded ad unlocks them.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/prefs/IGamePreference.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ChoiceLock.h"

namespace vl {
class Button;
class GameObject;
}  // namespace vl

namespace MainGame::UI {

class UIEffect;

class GameLoseScreen final : public ScreenMgr::BaseScreen {
public:
    static constexpr float kOutTime = 0.5f;         // seconds
    static constexpr int kSkipLevelDelayMs = 1500;  // scaled milliseconds
    static constexpr int kLobbyBuildIndex = 1;
    static constexpr const char* kInterSource = "game_lose";
    static constexpr const char* kRewardSource = "SkipGame";

    vl::Ref<vl::GameObject> skipBtn;  // the skip button's object; hidden at the last checkpoint
    vl::Ref<UIEffect> effect;
    // Editor: the retry and menu buttons (skip's is on skipBtn), bound to the receivers "RetryGame",
    // "SkipGame" and "ReturnMenu".
    vl::Ref<vl::Button> retryButton;
    vl::Ref<vl::Button> menuButton;

    GameLoseScreen();

    void Awake() override;
    void Start() override;   // timer paused, skip hidden at the last checkpoint, the content shown
    void Update() override;  // a skipped or missing rewarded ad unlocks the buttons
    void OnAnimationOut() override;

    void RetryGame();
    void SkipGame(vl::Button* button);
    void ReturnMenu();
    // Hides the content, then the revive step.
    void ReviveGame();

    // Raises the stored level by one, then after 1.5 s hides the MREC, shows the banner and reloads the
    // map. Nothing in the game starts it.
    void SkipAndNextLevel();

    bool IsLocked() const { return lock_.taken(); }

private:
    VL_FIELDS_ACCESS(GameLoseScreen);
    // With a checkpoint manager: the timer resumed, the revive (state Playing, the stage reset) and the
    // in-game screen; without one the map is reloaded.
    static void ReviveStep();
    static vl::Task<void> ReloadAfterSkip();

    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;
    ChoiceLock lock_;
};

}  // namespace MainGame::UI
