/*
 * Adds a coin display and three panels to the base canvas cycle. Awake registers the button
 * receivers by name, Start closes the panels, and each Open refreshes the coin text from the
 * player data. The spin and score panels are switched at once, while level select scales in and
 * out through one shared tween.
 */
#include "game/ui/canvases/UIMainMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/player/UserData.h"

VL_COMPONENT(UIMainMenu, fields.Base<UICanvas>()
                             .Add("playerCoinTxt", &UIMainMenu::playerCoinTxt)
                             .Add("coinPoint", &UIMainMenu::coinPoint)
                             .Add("selectLevel", &UIMainMenu::selectLevel)
                             .Add("spinWheel", &UIMainMenu::spinWheel)
                             .Add("scoreView", &UIMainMenu::scoreView));

namespace {
void SetActive(const vl::Ref<vl::GameObject>& panel, bool on) {
    if (vl::GameObject* go = panel.get()) go->SetActive(on);
}
}  // namespace

void UIMainMenu::Awake() {
    // The base registers "CloseDirectly", which ShopButton needs: its Close(0) goes through that
    // name.
    UICanvas::Awake();
    RegisterReceiver("ShopButton", &UIMainMenu::ShopButton);
    RegisterReceiver("PlayButton", &UIMainMenu::PlayButton);
    RegisterReceiver("CloseSelectLevel", &UIMainMenu::CloseSelectLevel);
    RegisterReceiver("OpenSpin", &UIMainMenu::OpenSpin);
    RegisterReceiver("CloseSpin", &UIMainMenu::CloseSpin);
    RegisterReceiver("OpenScoreView", &UIMainMenu::OpenScoreView);
    RegisterReceiver("CloseScoreView", &UIMainMenu::CloseScoreView);
}

void UIMainMenu::Start() {
    UICanvas::Start();
    SetActive(selectLevel, false);
    SetActive(spinWheel, false);
    SetActive(scoreView, false);
}

void UIMainMenu::Open() {
    UICanvas::Open();
    vl::Text* text = playerCoinTxt.get();
    // The coins are read only on opening; a change made while the menu is up is not shown until
    // the next Open.
    if (!text) return;
    // Without player data (logged by Ins) the text keeps what it shows.
    if (const UserData* data = UserData::Ins()) text->set_text(std::to_string(data->coin));
}

void UIMainMenu::ShopButton() { Close(0.f); }

void UIMainMenu::PlayButton() {
    vl::GameObject* panel = selectLevel.get();
    if (!panel) return;
    // Opening and closing drive the same scale, so whichever tween is still running is killed
    // before the other starts.
    selectTween_.Kill();
    panel->SetActive(true);
    // Starts from nothing, so the pop plays in full even if the panel was left at scale 1.
    panel->transform()->set_localScale(vl::Vector3::zero);
    selectTween_ = vl::DOScale(panel->transform(), 1.f, kSelectLevelOpenTime).SetEase(vl::Ease::OutBack);
}

void UIMainMenu::CloseSelectLevel() {
    vl::GameObject* panel = selectLevel.get();
    if (!panel) return;
    selectTween_.Kill();
    // The completion runs 0.2 s later, when the panel may be gone; SetActive tests the handle
    // before using it.
    vl::Ref<vl::GameObject> held(panel);
    // The panel is switched off only when the shrink ends, since an inactive one would vanish at
    // once.
    selectTween_ = vl::DOScale(panel->transform(), 0.f, kSelectLevelCloseTime)
                       .SetEase(vl::Ease::InBack)
                       .OnComplete([held] { SetActive(held, false); });
}

void UIMainMenu::OpenSpin() { SetActive(spinWheel, true); }
void UIMainMenu::CloseSpin() { SetActive(spinWheel, false); }
void UIMainMenu::OpenScoreView() { SetActive(scoreView, true); }
void UIMainMenu::CloseScoreView() { SetActive(scoreView, false); }
