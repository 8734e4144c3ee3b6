/*
 * Copies the timer manager's formatted time into the HUD text, looking the manager up afresh at
 * each update instead of keeping it.
 */
#include "game/ui/hud/UITimer.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/ITimerManager.h"

namespace MainGame::UI {

VL_COMPONENT(UITimer, fields.Add("timerText", &UITimer::timerText));

void UITimer::Update() {
    vl::Text* text = timerText.get();
    ITimerManager* timer = ITimerManager::Instance.get();
    if (text && timer) text->set_text(timer->GetTimeFormatted());
}

}  // namespace MainGame::UI
