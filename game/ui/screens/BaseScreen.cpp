/*
 * Carries a screen through its life and forwards its requests to the manager that made it.
 * Initialize stores the manager and subscribes to its show and hide events; ActiveScreen and
 * DeActiveScreen then set the state flags and start the virtual animation steps. The base versions
 * of those steps finish a transition: they clear the flag and raise the screen's event, and the
 * out step also destroys the object. Requests made without a live manager do nothing, or return
 * null or false.
 */
#include "game/ui/screens/BaseScreen.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventFields.h"
#include "game/ui/screens/SimplePopup.h"

namespace ScreenMgr {

VL_COMPONENT(BaseScreen, fields.Add("onShow", &BaseScreen::onShow)
                             .Add("onHide", &BaseScreen::onHide)
                             .Add("hideCurrent", &BaseScreen::hideCurrent)
                             .Add("showAfterBeforeScreensDone", &BaseScreen::showAfterBeforeScreensDone)
                             .Add("getControlOfRaycastChatching", &BaseScreen::getControlOfRaycastChatching)
                             .Add("isPopup", &BaseScreen::isPopup)
                             .Add("_sortingOrder", &BaseScreen::_sortingOrder));

void BaseScreen::SetSortingOrder(int order) {
    _sortingOrder = order;
    // Before Initialize there is no manager, so the order is just stored.
    if (ScreenManager* manager = _screenManager.get()) manager->SortScreens();
}

void BaseScreen::Initialize(ScreenManager* manager) {
    _screenManager = manager;
    // Null when the object has no group; OnScreensChanged then leaves touches alone, and an
    // animation that needs a group has to add one.
    canvasGroup = GetComponent<vl::CanvasGroup>();
    // The manager's events are static, so the handler asks this screen's own manager for its
    // current screen and does not rely on the argument.
    showLink_ = ScreenManager::onScreenShow.Subscribe(this, [this](BaseScreen* s) { OnScreensChanged(s); });
    hideLink_ = ScreenManager::onScreenHide.Subscribe(this, [this](BaseScreen* s) { OnScreensChanged(s); });
}

void BaseScreen::ActiveScreen() {
    isShowing_ = true;
    // Set before OnAnimationIn, because the base version clears it inside that call; set
    // afterwards, it would stay true and the screen would count as transitioning for good.
    _isTransitioningIn = true;
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    OnAnimationIn();
    // Runs as soon as the animation has been started. For an animated screen that is before
    // onShow, which waits for the end of the animation; with the base step, onShow has already
    // been raised.
    OnShow();
}

void BaseScreen::DeActiveScreen() {
    _isTransitioningOut = true;
    // Cleared when the exit starts, so during the out-animation IsShowing() is false while
    // IsTransitioning() is true.
    isShowing_ = false;
    // The name first: a screen without an out-animation is gone (marked for destruction) after the call.
    const std::string name = gameObject()->name();
    OnAnimationOut();
    vl::Log("RedFlag deactive screen: " + name);
}

void BaseScreen::OnAnimationIn() {
    _isTransitioningIn = false;
    onShow.Invoke(this);
}

void BaseScreen::OnAnimationOut() {
    vl::Log("Base screen on animation out");
    _isTransitioningOut = false;
    transform()->SetAsFirstSibling();
    // Listeners and the OnHide hook run while the object still exists; the destruction has to stay
    // last.
    onHide.Invoke(this);
    OnHide();
    vl::Objects::Destroy(gameObject());
}

void BaseScreen::OnScreensChanged(BaseScreen* /*screen*/) {
    if (!getControlOfRaycastChatching) return;
    vl::CanvasGroup* group = canvasGroup.get();
    ScreenManager* manager = _screenManager.get();
    // When screen B becomes current over A, A's group stops blocking raycasts; when B goes and A
    // is current again, it blocks them again. Screens without the option keep the value they had.
    if (group && manager) group->blocksRaycasts = manager->Current() == this;
}

BaseScreen* BaseScreen::ShowScreen(const std::string& screenName, std::any data) {
    ScreenManager* m = _screenManager.get();
    return m ? m->Show(screenName, std::move(data)) : nullptr;
}

BaseScreen* BaseScreen::ShowScreen(const vl::ComponentInfo* type, std::any data) {
    ScreenManager* m = _screenManager.get();
    return m ? m->Show(type, std::move(data)) : nullptr;
}

void BaseScreen::ShowSreen(const std::string& screenName) { ShowScreen(screenName, {}); }

void BaseScreen::HideScreen() {
    if (ScreenManager* m = _screenManager.get()) m->Hide(this);
}

void BaseScreen::HideScreen(const std::string& screenName) {
    if (ScreenManager* m = _screenManager.get()) m->Hide(screenName);
}

bool BaseScreen::IsShowingScreen(const std::string& screenName) const {
    ScreenManager* m = _screenManager.get();
    return m && m->IsShowingScreen(screenName);
}

bool BaseScreen::IsShowingScreen(const std::string& screenName, BaseScreen*& screen) const {
    // Cleared first, so the caller gets null and not a stale pointer when there is no manager.
    screen = nullptr;
    ScreenManager* m = _screenManager.get();
    return m && m->IsShowingScreen(screenName, screen);
}

void BaseScreen::HideAll() {
    if (ScreenManager* m = _screenManager.get()) m->HideAll();
}

void BaseScreen::ShowDefault() {
    if (ScreenManager* m = _screenManager.get()) m->ShowDefault();
}

void BaseScreen::ShowPopupMessage(std::optional<std::string> message, std::optional<std::string> title,
                                  std::optional<std::string> positiveText,
                                  std::optional<std::string> negativeText,
                                  std::function<void()> positiveAction,
                                  std::function<void()> negativeAction) {
    SimplePopup* popup = ShowScreen<SimplePopup>({});
    // With no popup the texts and both actions are dropped, and neither action is called.
    if (!popup) return;
    popup->content = std::move(message);
    popup->title = std::move(title);
    popup->negative = std::move(negativeText);
    popup->positive = std::move(positiveText);
    popup->negativeAction = std::move(negativeAction);
    popup->positiveAction = std::move(positiveAction);
}

}  // namespace ScreenMgr
