#pragma once
// The in- and out-animations that the lobby-side screens share: in, the screen fades from 0 and grows
// from 0.8 over 0.3 s; out, it fades to 0 over 0.5 s. Each ends with the base screen's own step.
#include "game/ui/screens/BaseScreen.h"

namespace MainGame::UI {

inline constexpr float kScreenInTime = 0.3f;   // seconds
inline constexpr float kScreenInScale = 0.8f;  // the scale the screen grows from
inline constexpr float kScreenOutTime = 0.5f;  // seconds

void FadeScaleIn(ScreenMgr::BaseScreen& screen);
void FadeOut(ScreenMgr::BaseScreen& screen);

}  // namespace MainGame::UI
