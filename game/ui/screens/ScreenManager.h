#pragma once
// ScreenManager: shows and hides the game's screens through one queue. Each screen is a template in the
// resources registered under its file name; Show instantiates it anew under the manager (inactive) and
// queues the rest; Hide queues the hide, whose out-animation ends by destroying the instance. Steps run
// strictly one after another, at most one starting per frame, so a screen's show, the hide of the
// screen it replaces and the waits for running animations happen in one fixed order.
//
// Key-not-found errors are std::out_of_range ("[ScreenManager] Could Not Find Screen With Key X"),
// thrown to the caller; the engine logs them at the hook or handler that called.
#include <any>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/screens/ObjectPathFromEditor.h"
#include "game/ui/screens/TaskManager.h"

namespace vl {
class Canvas;
}

namespace ScreenMgr {

class BaseScreen;

// Whether the registered component type `type` is `base` or derives from it (through the bases the
// types name when they register).
bool IsSameOrDerived(const vl::ComponentInfo* type, const vl::ComponentInfo* base);

class ScreenManager final : public vl::Component {
public:
    inline static vl::Ref<ScreenManager> Instance;
    // A screen became visible / started hiding.
    inline static vl::Event<BaseScreen*> onScreenShow;
    inline static vl::Event<BaseScreen*> onScreenHide;

    std::vector<vl::Ref<BaseScreen>> showingScreens;  // in the order their shows completed
    std::map<std::string, ObjectResourcesLoader<BaseScreen>> screensDict;  // by file name

    bool dontDestroyOnLoad = false;
    std::string defaultScreen;  // shown when the manager starts; empty for none
    std::vector<ObjectResourcesLoader<BaseScreen>> allScreens;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Instantiates now and queues the show; the new, still inactive screen (null for an empty name).
    BaseScreen* Show(const std::string& screenName, std::any data = {});
    void ShowScreen(const std::string& screenName) { Show(screenName, {}); }
    BaseScreen* Show(const vl::ComponentInfo* type, std::any data);
    template <class T>
    T* Show(std::any data) {
        return dynamic_cast<T*>(Show(vl::ComponentRegistry::Of<T>(), std::move(data)));
    }

    // The screen of that name is looked up when the hide step runs, so the hide of a show still in the
    // queue finds it. An unregistered name throws now.
    void Hide(const std::string& screenName);
    void Hide(const vl::ComponentInfo* type);
    template <class T>
    void Hide(std::any /*ignored*/) {
        Hide(vl::ComponentRegistry::Of<T>());
    }
    void Hide(BaseScreen* screen);
    void HideCurrent();  // Current is read now
    void HideAll();      // every screen shown now, in list order
    void ShowDefault();

    bool IsShowingScreen(const std::string& screenName) const;
    bool IsShowingScreen(const std::string& screenName, BaseScreen*& screen) const;
    bool IsShowingScreen(const vl::ComponentInfo* type) const;
    template <class T>
    bool IsShowingScreen() const {
        return IsShowingScreen(vl::ComponentRegistry::Of<T>());
    }
    template <class T>
    bool IsShowingScreen(T*& screen) const {
        BaseScreen* found = nullptr;
        const bool shown = IsShowingScreen(GetScreenByType(vl::ComponentRegistry::Of<T>()), found);
        screen = dynamic_cast<T*>(found);
        return shown;
    }

    // The first shown screen whose object has that name; null when none.
    BaseScreen* GetScreenByName(const std::string& screenName) const;
    // The file name of the first entry whose type is `type` or derives from it.
    std::string GetScreenByType(const vl::ComponentInfo* type) const;
    // The shown screen highest among its siblings; null when none.
    BaseScreen* Current() const;
    vl::Canvas* Canvas() const;

    // Draws the shown screens in ascending SortingOrder; equal orders keep their show order.
    void SortScreens();

    int QueuedSteps() const { return static_cast<int>(queue_.size()); }

private:
    VL_FIELDS_ACCESS(ScreenManager);
    BaseScreen* VisualizeScreen(const std::string& screenName, std::any data);
    vl::Routine ShowRoutine(vl::Ref<BaseScreen> screen);
    vl::Routine HideRoutine(vl::Ref<BaseScreen> screen);
    vl::Routine HideByNameRoutine(std::string screenName);
    void Prune();

    std::deque<vl::Routine> queue_;
    std::unique_ptr<Tasks::Task> currentTask_;
};

}  // namespace ScreenMgr
