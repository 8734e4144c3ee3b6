#pragma once
// LobbyScreen: the lobby's hub and its screen manager's default screen. It shows the player's coins, leads
// to level select, the shop and the rank screen, and opens three panels that live inside it: daily
// rewards, the spin wheel and the settings. Closing a panel passes through the game manager's
// interstitial gateway; the panel stays open until the gateway's completion runs.
//
// The banner is asked for when the screen is enabled; nothing hides it when the lobby goes.
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/lobby/INoteBadge.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class GameObject;
class RectTransform;
class Text;
}  // namespace vl

namespace MainGame::UI {

class UIEffect;

class LobbyScreen final : public ScreenMgr::BaseScreen {
public:
    static constexpr const char* kCloseDailySource = "closeDaily";
    static constexpr const char* kCloseSpinSource = "closeSpin";
    static constexpr const char* kCloseSettingSource = "setting_close";

    // Editor-set.
    vl::Ref<vl::Text> playerCoinTxt;
    vl::Ref<vl::RectTransform> coinPoint;  // where flying coins land
    vl::Ref<UIEffect> effect;
    vl::Ref<vl::GameObject> spinWheel;
    vl::Ref<vl::GameObject> DailyReward;
    vl::Ref<vl::GameObject> settingPanel;
    // The panels' badges; a reference left unset is skipped.
    vl::Ref<INoteBadge> spinUI;
    vl::Ref<INoteBadge> dailyRewardsUI;

    vl::RectTransform* CoinPoint() const { return coinPoint.get(); }

    void Awake() override;     // the lobby-enter event, the button receivers
    void OnEnable() override;  // the banner
    void Update() override;    // both badges
    void OnShow() override;    // the coins, the spin wheel closed

    void PlayButton();
    void ShopButton();
    void OpenRankScreen();
    void DailyRewardButton();
    void CloseDailyRewardPanel();
    void OpenSpin();
    void CloseSpin();
    void OpenSettingPanel();
    void CloseSettingPanel();
    void TestDialogReview();  // the rate dialog as an overlay; no click sound

private:
    VL_FIELDS_ACCESS(LobbyScreen);
};

}  // namespace MainGame::UI
