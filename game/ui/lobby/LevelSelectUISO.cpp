/*
 * Registers the fields of a map's record under the names its data uses. The strings are keys, so
 * changing one, even the spelling of "isCommingSoon", cuts the field off from records written with
 * the old name.
 */
#include "game/ui/lobby/LevelSelectUISO.h"

namespace MainGame::UI {

VL_RECORD(LevelSelectUISO, fields.Add("name", &LevelSelectUISO::name)
                               .Add("indexRoot", &LevelSelectUISO::indexRoot)
                               .Add("displayName", &LevelSelectUISO::displayName)
                               .Add("indexScene", &LevelSelectUISO::indexScene)
                               .Add("img", &LevelSelectUISO::img)
                               .Add("background", &LevelSelectUISO::background)
                               .Add("color", &LevelSelectUISO::color)
                               .Add("isSpecial", &LevelSelectUISO::isSpecial)
                               .Add("isReward", &LevelSelectUISO::isReward)
                               .Add("isCommingSoon", &LevelSelectUISO::isCommingSoon));

}  // namespace MainGame::UI
