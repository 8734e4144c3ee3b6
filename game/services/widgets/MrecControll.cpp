#include "game/services/widgets/MrecControll.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/UITweens.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/widgets/MrecTab.h"

namespace MainGame::Services::AdsService::Widgets {

VL_COMPONENT(MrecControll, fields.Add("spinPanel", &MrecControll::spinPanel)
                               .Add("offsetWhenMrec", &MrecControll::offsetWhenMrec)
                               .Add("tweenDuration", &MrecControll::tweenDuration));

using Manager::PositionADS;

void MrecControll::Awake() { RegisterReceiver(kUpdateSpinUIPosition, &MrecControll::UpdateSpinUIPosition); }

void MrecControll::OnEnable() {
    if (vl::RectTransform* panel = spinPanel.get()) {
        slide_.Kill();
        panel->set_anchoredPosition({0.f, 0.f});
    }
    lastTargetPos = {0.f, 0.f};
    if (Interfaces::IAdService* ads = Interfaces::IAdService::instance.get()) {
        ads->DisplayMRec(PositionADS::CenterLeft);
    } else {
        vl::LogWarning("MrecControll: no ad service; no MREC beside the panel.");
    }
    // One timer however often the panel opens; restarted so its first test comes 0.5 s after this one.
    CancelInvoke(kUpdateSpinUIPosition);
    InvokeRepeating(kUpdateSpinUIPosition, kPollSeconds, kPollSeconds);
}

void MrecControll::OnDisable() {
    if (Interfaces::IAdService* ads = Interfaces::IAdService::instance.get()) ads->HideMRec();
}

void MrecControll::OnDestroy() { CancelInvoke(kUpdateSpinUIPosition); }

void MrecControll::UpdateSpinUIPosition() {
    const vl::Vector2 target = IsAnyMrecShowing() ? vl::Vector2{offsetWhenMrec, 0.f} : vl::Vector2{0.f, 0.f};
    if ((target - lastTargetPos).sqrMagnitude() < 1e-10f) return;
    vl::RectTransform* panel = spinPanel.get();
    if (!panel) return;
    // A slide still under way gives way to the new one, so two tweens never pull the panel apart.
    slide_.Kill();
    slide_ = vl::DOAnchorPos(panel, target, tweenDuration);
    lastTargetPos = target;
}

}  // namespace MainGame::Services::AdsService::Widgets
