/*
 * Turns a click into requests to the screen manager, hides first and then shows. The two
 * components follow the same path and differ in how an entry names its screen: by the file name
 * taken from an editor path, or by a component type. The manager runs its queued steps in order,
 * so the hides requested here run before the shows requested after them.
 */
#include "game/ui/screens/ShowHideScreensByPrefab.h"

#include "engine/core/Log.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ScreenManager.h"

namespace ScreenMgr {

VL_COMPONENT(ShowHideScreensByPrefab, fields.Add("hideAll", &ShowHideScreensByPrefab::hideAll)
                                          .Add("hideScreens", &ShowHideScreensByPrefab::hideScreens)
                                          .Add("showScreens", &ShowHideScreensByPrefab::showScreens));
VL_COMPONENT(ShowHideScreensOfType, fields.Add("hideAll", &ShowHideScreensOfType::hideAll)
                                        .Add("hideScreens", &ShowHideScreensOfType::hideScreens)
                                        .Add("showScreens", &ShowHideScreensOfType::showScreens));

namespace {
ScreenManager* Manager(const vl::Component* from) {
    ScreenManager* manager = ScreenManager::Instance.get();
    // Logged against the clicked component so its object can be found; the null return makes Run
    // do nothing.
    if (!manager)
        vl::LogError("'" + from->gameObject()->name() + "': no screen manager to show or hide screens", from);
    return manager;
}
}  // namespace

void ShowHideScreensByPrefab::OnPointerClick(vl::PointerEventData& /*eventData*/) { Run(); }

void ShowHideScreensByPrefab::Run() {
    ScreenManager* manager = Manager(this);
    if (!manager) return;
    // With hideAll set, hideScreens is ignored. HideAll covers what is shown at this moment, so
    // the screens requested below are not among those it hides.
    if (hideAll) {
        manager->HideAll();
    } else {
        for (const auto& entry : hideScreens) manager->Hide(entry.GetFileName(false).value_or(""));
    }
    // A path that yields no file name passes an empty name, for which Show gives null.
    for (const auto& entry : showScreens) manager->Show(entry.GetFileName(false).value_or(""), {});
}

void ShowHideScreensOfType::OnPointerClick(vl::PointerEventData& /*eventData*/) { Run(); }

void ShowHideScreensOfType::Run() {
    ScreenManager* manager = Manager(this);
    if (!manager) return;
    if (hideAll) {
        manager->HideAll();
    } else {
        for (const auto& entry : hideScreens) manager->Hide(entry.Type());
    }
    for (const auto& entry : showScreens) manager->Show(entry.Type(), {});
}

}  // namespace ScreenMgr
