/*
 * Answers the lobby's buttons by opening screens or inner panels and sending tracking events.
 * Awake registers the handlers by name. Opening a panel takes effect at once, while closing one
 * goes through ShowInter and is finished in its completion. Services are looked up at each use, so
 * a missing one costs its own step and the rest of the handler still runs.
 */
#include "game/ui/lobby/LobbyScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/ui/effects/UIEffect.h"
#include "game/ui/lobby/LobbyServices.h"
#include "game/ui/screens/ChoiceLock.h"

namespace MainGame::UI {

VL_COMPONENT(LobbyScreen, fields.Base<ScreenMgr::BaseScreen>()
                              .Add("playerCoinTxt", &LobbyScreen::playerCoinTxt)
                              .Add("coinPoint", &LobbyScreen::coinPoint)
                              .Add("effect", &LobbyScreen::effect)
                              .Add("spinWheel", &LobbyScreen::spinWheel)
                              .Add("DailyReward", &LobbyScreen::DailyReward)
                              .Add("settingPanel", &LobbyScreen::settingPanel)
                              .Add("spinUI", &LobbyScreen::spinUI)
                              .Add("dailyRewardsUI", &LobbyScreen::dailyRewardsUI));

namespace {
constexpr const char* kWho = "LobbyScreen";

// An unset panel is logged by `name` and the caller carries on, so DailyRewardButton, for example,
// still sends its event.
void SetActive(const vl::Ref<vl::GameObject>& panel, bool on, const char* name) {
    if (vl::GameObject* o = panel.get())
        o->SetActive(on);
    else
        vl::LogWarningFormat("LobbyScreen: no {} panel set", name);
}
}  // namespace

void LobbyScreen::Awake() {
    // The same event is sent again when the daily reward or spin panel has closed, so it marks a
    // return to the lobby as well as its creation.
    if (auto* tracking = Tracking(kWho)) tracking->LobbyStart();
    // Messages are matched by these strings, so renaming a method is harmless but changing its
    // string disconnects the button that sends it.
    RegisterReceiver("PlayButton", &LobbyScreen::PlayButton);
    RegisterReceiver("ShopButton", &LobbyScreen::ShopButton);
    RegisterReceiver("OpenRankScreen", &LobbyScreen::OpenRankScreen);
    RegisterReceiver("DailyRewardButton", &LobbyScreen::DailyRewardButton);
    RegisterReceiver("CloseDailyRewardPanel", &LobbyScreen::CloseDailyRewardPanel);
    RegisterReceiver("OpenSpin", &LobbyScreen::OpenSpin);
    RegisterReceiver("CloseSpin", &LobbyScreen::CloseSpin);
    RegisterReceiver("OpenSettingPanel", &LobbyScreen::OpenSettingPanel);
    RegisterReceiver("CloseSettingPanel", &LobbyScreen::CloseSettingPanel);
    RegisterReceiver("TestDialogReview", &LobbyScreen::TestDialogReview);
}

void LobbyScreen::OnEnable() {
    if (auto* game = Game(kWho)) game->ShowBanner(true);
}

void LobbyScreen::Update() {
    // Driven from the lobby and not from the panels, so a badge is kept current while its panel is
    // closed.
    if (INoteBadge* spin = spinUI.get()) spin->UpdateNote();
    if (INoteBadge* daily = dailyRewardsUI.get()) daily->UpdateNote();
}

void LobbyScreen::OnShow() {
    if (vl::Text* text = playerCoinTxt.get()) {
        // Without user data the text reads 0. The coins are read when the screen is shown; a
        // change after that does not reach the text from here.
        const ::UserData* data = ::UserData::Ins();
        text->set_text(std::to_string(data ? data->coin : 0));
    }
    // Tested directly instead of through SetActive, so an unset wheel gives no warning at each
    // show.
    if (vl::GameObject* spin = spinWheel.get()) spin->SetActive(false);
}

void LobbyScreen::PlayButton() {
    PlayClick();
    if (auto* ui = Screens(kWho)) ui->OpenSelectLevelScreen();
    if (auto* tracking = Tracking(kWho)) tracking->SelectMapEnter();
}

void LobbyScreen::ShopButton() {
    PlayClick();
    if (auto* ui = Screens(kWho)) ui->OpenShopScreen();
}

void LobbyScreen::OpenRankScreen() {
    PlayClick();
    if (auto* tracking = Tracking(kWho)) tracking->EnterRank();
    if (auto* ui = Screens(kWho)) ui->OpenRankScreen();
}

void LobbyScreen::DailyRewardButton() {
    PlayClick();
    SetActive(DailyReward, true, "daily reward");
    if (auto* tracking = Tracking(kWho)) tracking->DailyRewardEnter();
}

// The close event goes out before the gateway is called and LobbyStart after the panel is hidden,
// so the two keep that order however long an interstitial lasts between them.
void LobbyScreen::CloseDailyRewardPanel() {
    PlayClick();
    if (auto* tracking = Tracking(kWho)) tracking->DailyRewardClose();
    // The completion may run after this screen is gone, so it captures a Ref and tests it before
    // touching the panel.
    vl::Ref<LobbyScreen> self(this);
    ShowInter(kWho, kCloseDailySource, [self] {
        if (!self) return;
        SetActive(self->DailyReward, false, "daily reward");
        if (auto* tracking = Tracking(kWho)) tracking->LobbyStart();
    });
}

void LobbyScreen::OpenSpin() {
    PlayClick();
    SetActive(spinWheel, true, "spin wheel");
    if (auto* tracking = Tracking(kWho)) tracking->SpinEnter();
}

// Follows the same steps as CloseDailyRewardPanel, with its own source string for the gateway and
// its own close event.
void LobbyScreen::CloseSpin() {
    PlayClick();
    if (auto* tracking = Tracking(kWho)) tracking->CloseSpin();
    vl::Ref<LobbyScreen> self(this);
    ShowInter(kWho, kCloseSpinSource, [self] {
        if (!self) return;
        SetActive(self->spinWheel, false, "spin wheel");
        if (auto* tracking = Tracking(kWho)) tracking->LobbyStart();
    });
}

void LobbyScreen::OpenSettingPanel() {
    PlayClick();
    SetActive(settingPanel, true, "setting");
}

// The settings send no tracking event on opening or closing, so LobbyStart is not repeated here as
// it is for the other two panels.
void LobbyScreen::CloseSettingPanel() {
    PlayClick();
    vl::Ref<LobbyScreen> self(this);
    ShowInter(kWho, kCloseSettingSource, [self] {
        if (self) SetActive(self->settingPanel, false, "setting");
    });
}

void LobbyScreen::TestDialogReview() {
    if (auto* ui = Screens(kWho)) ui->OpenRateDialog();
}

}  // namespace MainGame::UI
