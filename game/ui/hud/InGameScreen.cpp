/*
 * Switches the targets of the scene's observers on when the screen is enabled and off when it is
 * disabled, and asks the game manager for the banner on enable. objs carries the observers from
 * one call to the other, so OnDisable handles just those the last OnEnable found. A skip is passed
 * on to the checkpoint manager. Without a manager the request is dropped with a warning.
 */
#include "game/ui/hud/InGameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/ICheckPointManager.h"

namespace MainGame::UI {

VL_COMPONENT(InGameObserver, fields.Add("obj", &InGameObserver::obj));
VL_COMPONENT(InGameScreen, fields.Base<ScreenMgr::BaseScreen>());
VL_COMPONENT(LavaGameScreen, fields.Base<ScreenMgr::BaseScreen>());

InGameScreen::InGameScreen() {
    // LavaGameScreen gets this receiver too, since its construction runs this constructor.
    RegisterReceiver("SkipAndRespawnCheckpoint", &InGameScreen::SkipAndRespawnCheckpoint);
}

void InGameScreen::OnEnable() {
    // Emptied first, or each enable would add the same observers again.
    objs.clear();
    for (InGameObserver* observer : vl::FindObjectsOfType<InGameObserver>()) {
        objs.emplace_back(observer);
        if (vl::GameObject* target = observer->obj.get()) target->SetActive(true);
    }
    if (auto* game = Controllers::Interfaces::IGameManager::Instance.get())
        game->ShowBanner(true);
    else
        vl::LogWarningFormat("{}: no game manager in this scene; no banner asked for", gameObject()->name());
}

void InGameScreen::OnDisable() {
    for (const vl::Ref<InGameObserver>& observer : objs) {
        InGameObserver* o = observer.get();
        if (!o) continue;
        if (vl::GameObject* target = o->obj.get()) target->SetActive(false);
    }
}

void InGameScreen::SkipAndRespawnCheckpoint(std::int32_t number) {
    ICheckPointManager* checkpoints = ICheckPointManager::Instance.get();
    if (!checkpoints) {
        vl::LogWarningFormat("{}: no checkpoint manager in this scene; skip of {} ignored",
                             gameObject()->name(), number);
        return;
    }
    checkpoints->SkipAndRespawnCheckpoint(number);
}

}  // namespace MainGame::UI
