#pragma once
// BaseScreen: the root component of every screen template. A screen lives from its Show to the end of
// its out-animation: made inactive at the call, waiting in the manager's queue, shown (transitioning in
// until its in-animation ends), hidden (transitioning out), destroyed. Screens are never reused.
//
// The four animation steps are virtual; every kind ends its in-animation with BaseScreen::OnAnimationIn
// and its out-animation with BaseScreen::OnAnimationOut, which destroys the screen's object.
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"

namespace vl {
class CanvasGroup;
}

namespace ScreenMgr {

class ScreenManager;

class BaseScreen : public vl::Component {
public:
    vl::UIEvent<BaseScreen*> onShow;            // its in-animation ended
    vl::UIEvent<BaseScreen*> onHide;            // its out-animation ended, just before it is destroyed
    bool hideCurrent = false;                   // hide the current screen before this one shows
    bool showAfterBeforeScreensDone = true;     // wait until no shown screen animates
    bool getControlOfRaycastChatching = false;  // take touches only while it is the current screen
    bool isPopup = false;                       // a second copy may show over the first
    std::any transitionData;                    // what Show was given
    vl::Ref<vl::CanvasGroup> canvasGroup;       // on the screen's own object, taken at Initialize

    int SortingOrder() const { return _sortingOrder; }
    // Re-sorts the shown screens at once.
    void SetSortingOrder(int order);
    bool IsTransitioning() const { return _isTransitioningIn || _isTransitioningOut; }
    bool IsShowing() const { return isShowing_; }
    ScreenManager* screenManager() const { return _screenManager.get(); }

    // The manager's set-up of a new instance.
    void Initialize(ScreenManager* manager);
    void ActiveScreen();
    void DeActiveScreen();

    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnAnimationIn();
    virtual void OnAnimationOut();

    // Forwards to the manager that made this screen (nothing, or null, once it is gone).
    BaseScreen* ShowScreen(const std::string& screenName, std::any data);
    BaseScreen* ShowScreen(const vl::ComponentInfo* type, std::any data);
    void ShowSreen(const std::string& screenName);
    template <class T>
    T* ShowScreen(std::any data);
    void HideScreen();
    void HideScreen(const std::string& screenName);
    template <class T>
    void HideScreen(std::any data);
    bool IsShowingScreen(const std::string& screenName) const;
    bool IsShowingScreen(const std::string& screenName, BaseScreen*& screen) const;
    template <class T>
    bool IsShowingScreen() const;
    template <class T>
    bool IsShowingScreen(T*& screen) const;
    void HideAll();
    void ShowDefault();
    // A SimplePopup with these texts and actions, set before its queued show runs.
    // No title hides the title, no positive text reads "OK", no negative text hides that button.
    void ShowPopupMessage(std::optional<std::string> message, std::optional<std::string> title,
                          std::optional<std::string> positiveText, std::optional<std::string> negativeText,
                          std::function<void()> positiveAction, std::function<void()> negativeAction);

protected:
    vl::Ref<ScreenManager> _screenManager;
    bool _isTransitioningIn = false;
    bool _isTransitioningOut = false;

private:
    VL_FIELDS_ACCESS(BaseScreen);
    void OnScreensChanged(BaseScreen* screen);

    int _sortingOrder = 0;
    bool isShowing_ = false;
    vl::Connection showLink_, hideLink_;
};

}  // namespace ScreenMgr

#include "game/ui/screens/ScreenManager.h"

namespace ScreenMgr {

template <class T>
T* BaseScreen::ShowScreen(std::any data) {
    ScreenManager* m = _screenManager.get();
    return m ? m->template Show<T>(std::move(data)) : nullptr;
}
template <class T>
void BaseScreen::HideScreen(std::any data) {
    if (ScreenManager* m = _screenManager.get()) m->template Hide<T>(std::move(data));
}
template <class T>
bool BaseScreen::IsShowingScreen() const {
    ScreenManager* m = _screenManager.get();
    return m && m->template IsShowingScreen<T>();
}
template <class T>
bool BaseScreen::IsShowingScreen(T*& screen) const {
    screen = nullptr;
    ScreenManager* m = _screenManager.get();
    return m && m->IsShowingScreen(screen);
}

}  // namespace ScreenMgr
