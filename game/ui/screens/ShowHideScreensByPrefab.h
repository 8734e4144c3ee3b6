#pragma once
// Click components: when their element is clicked, hide screens (all of them, or the listed ones), then
// show the listed ones in order, through the registered screen manager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "game/foundation/tools/TypeCatcher.h"
#include "game/ui/screens/ObjectPathFromEditor.h"

namespace ScreenMgr {

class BaseScreen;

// Screens named by their template's editor path (the file name is the screen's key).
class ShowHideScreensByPrefab final : public vl::Component, public vl::IPointerClickHandler {
public:
    bool hideAll = false;
    std::vector<ObjectPathFromEditor<BaseScreen>> hideScreens;
    std::vector<ObjectPathFromEditor<BaseScreen>> showScreens;

    void OnPointerClick(vl::PointerEventData& eventData) override;
    void Run();  // what a click does
};

// Screens named by their component type.
class ShowHideScreensOfType final : public vl::Component, public vl::IPointerClickHandler {
public:
    bool hideAll = false;
    std::vector<MainGame::TypeCatcher> hideScreens;
    std::vector<MainGame::TypeCatcher> showScreens;

    void OnPointerClick(vl::PointerEventData& eventData) override;
    void Run();
};

}  // namespace ScreenMgr
