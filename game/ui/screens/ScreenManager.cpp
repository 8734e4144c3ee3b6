/*
 * Creates screens from templates and shows or hides them strictly one step after another. A Show
 * call builds an inactive instance at once and queues a routine; Update starts the next routine
 * when the former has ended, and only then does the screen become active and enter showingScreens.
 * Hides go through the same queue, so requests take effect in call order. The dictionary filled in
 * Awake maps file names to entries, and the same name is given to the instance, which is how later
 * lookups by name find it.
 */
#include "game/ui/screens/ScreenManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/tools/GameLogger.h"
#include "game/ui/screens/BaseScreen.h"

namespace ScreenMgr {

VL_COMPONENT(ScreenManager, fields.Add("dontDestroyOnLoad", &ScreenManager::dontDestroyOnLoad)
                                .Add("defaultScreen", &ScreenManager::defaultScreen)
                                .Add("allScreens", &ScreenManager::allScreens));

using MainGame::Services::Utils::GameLogger;

namespace {
const std::string kNotFound = "[ScreenManager] Could Not Find Screen With Key ";
}

// Walks the registered base links recursively, so an indirect base matches too. A base that is not
// registered may come back as null from the lookup, and the first check turns that into no match.
bool IsSameOrDerived(const vl::ComponentInfo* type, const vl::ComponentInfo* base) {
    if (!type || !base) return false;
    if (type == base) return true;
    for (const vl::StructInfo::BaseLink& link : type->fields.bases) {
        if (IsSameOrDerived(vl::ComponentRegistry::Find(*link.type), base)) return true;
    }
    return false;
}

void ScreenManager::Awake() {
    if (!Instance || Instance.get() == this) {
        Instance = this;
        if (dontDestroyOnLoad) vl::Objects::DontDestroyOnLoad(gameObject());
    } else {
        vl::Objects::Destroy(gameObject());
    }
    // Screens left under the canvas in the editor are not managed: every screen comes from the queue.
    for (BaseScreen* placed : GetComponentsInChildren<BaseScreen>(false))
        vl::Objects::Destroy(placed->gameObject());
    // Keys are file names without folder or extension: "Assets/Resources/UI/Screens/Lobby.json" is
    // stored as "Lobby". Two entries with the same file name share one key, and the later one
    // wins.
    screensDict.clear();
    for (std::size_t i = 0; i < allScreens.size(); ++i) {
        const auto name = allScreens[i].GetFileName(false);
        if (!name || name->empty()) {
            // Without a file name the entry has no key; registering it under "" would make every
            // empty-name show find it.
            vl::LogError("[ScreenManager] allScreens[" + std::to_string(i) + "] \"" +
                             allScreens[i].objectPath +
                             "\" has no file name (a path with a folder and an extension); skipped",
                         this);
            continue;
        }
        screensDict[*name] = allScreens[i];
    }
    // Must follow the filling of the dictionary, because Show throws for a name that is not in it.
    ShowDefault();
}

void ScreenManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    // The running step's routine refers to this manager: it ends with it.
    if (currentTask_ && currentTask_->Running()) currentTask_->Stop();
    // Waiting steps are members' coroutines that use this manager too, so they are dropped
    // unstarted.
    queue_.clear();
}

// Starts at most one step per frame, and none while the current one runs. This keeps two routines
// from changing showingScreens in turns.
void ScreenManager::Update() {
    if (queue_.empty()) return;
    if (currentTask_ && currentTask_->Running()) return;
    vl::Routine step = std::move(queue_.front());
    queue_.pop_front();
    currentTask_ = std::make_unique<Tasks::Task>(std::move(step), true);
}

// The returned screen exists but is still inactive; it appears when its queued step runs. An empty
// name gives null, an unknown one throws before anything is created.
BaseScreen* ScreenManager::Show(const std::string& screenName, std::any data) {
    if (screenName.empty()) return nullptr;
    if (!screensDict.count(screenName)) throw std::out_of_range(kNotFound + screenName);
    BaseScreen* screen = VisualizeScreen(screenName, std::move(data));
    queue_.push_back(ShowRoutine(screen));
    return screen;
}

BaseScreen* ScreenManager::Show(const vl::ComponentInfo* type, std::any data) {
    return Show(GetScreenByType(type), std::move(data));
}

BaseScreen* ScreenManager::VisualizeScreen(const std::string& screenName, std::any data) {
    // A reference, not a copy, since loading stores the template in the entry's Asset.
    ObjectResourcesLoader<BaseScreen>& entry = screensDict.at(screenName);
    const vl::TemplateRef asset = entry.LoadObjectFromResources();
    if (!asset) {
        throw std::runtime_error("Failed To Load Asset " + entry.GetFileName(true).value_or(screenName) +
                                 ", Make Sure Asset Is Located At <color=green>Assets/Resources</color>");
    }
    vl::GameObject* go = vl::Instantiate(asset, transform(), false);
    if (!go) throw std::runtime_error("[ScreenManager] Could not instantiate " + entry.ResourcesPath());
    BaseScreen* screen = go->GetComponent<BaseScreen>();
    if (!screen) {
        // The instance is removed before the throw, or an object without a screen would stay under
        // the manager.
        vl::Objects::DestroyImmediate(go);
        throw std::runtime_error("[ScreenManager] " + entry.ResourcesPath() +
                                 " has no BaseScreen on its root");
    }
    screen->transitionData = std::move(data);
    go->transform()->set_localScale(vl::Vector3::one);
    if (auto* rect = dynamic_cast<vl::RectTransform*>(go->transform())) {
        // Anchors at 0 and 1 with zero offsets stretch the screen over its whole parent, whatever
        // size the template was saved with.
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 1});
        rect->set_offsetMin({0, 0});
        rect->set_offsetMax({0, 0});
    }
    go->SetActive(false);
    // The object's name must equal the dictionary key: GetScreenByName compares it, and through it
    // the hide by name and the check for a second copy.
    go->set_name(screenName);
    screen->Initialize(this);
    return screen;
}

// The name is checked now, but the screen is looked up when the step runs, so a Show queued just
// before it is found.
void ScreenManager::Hide(const std::string& screenName) {
    if (!screensDict.count(screenName)) throw std::out_of_range(kNotFound + screenName);
    queue_.push_back(HideByNameRoutine(screenName));
}

void ScreenManager::Hide(const vl::ComponentInfo* type) { Hide(GetScreenByType(type)); }

void ScreenManager::Hide(BaseScreen* screen) { queue_.push_back(HideRoutine(screen)); }

// The topmost screen is chosen at the call, not when the step runs; shows still waiting in the
// queue are not considered. With nothing showing, the queued step gets null and ends at once.
void ScreenManager::HideCurrent() { Hide(Current()); }

// Queues one hide for each listed screen. Screens whose show step has not run yet are not in the
// list and will still appear.
void ScreenManager::HideAll() {
    const std::vector<vl::Ref<BaseScreen>> shown = showingScreens;
    for (const vl::Ref<BaseScreen>& screen : shown) Hide(screen.get());
}

void ScreenManager::ShowDefault() {
    if (!defaultScreen.empty()) Show(defaultScreen, {});
}

bool ScreenManager::IsShowingScreen(const std::string& screenName) const {
    return GetScreenByName(screenName) != nullptr;
}

bool ScreenManager::IsShowingScreen(const std::string& screenName, BaseScreen*& screen) const {
    // The out parameter is overwritten in both cases, with null when no such screen is listed.
    screen = GetScreenByName(screenName);
    return screen != nullptr;
}

bool ScreenManager::IsShowingScreen(const vl::ComponentInfo* type) const {
    return IsShowingScreen(GetScreenByType(type));
}

BaseScreen* ScreenManager::GetScreenByName(const std::string& screenName) const {
    for (const vl::Ref<BaseScreen>& screen : showingScreens) {
        if (BaseScreen* s = screen.get(); s && s->gameObject()->name() == screenName) return s;
    }
    return nullptr;
}

std::string ScreenManager::GetScreenByType(const vl::ComponentInfo* type) const {
    // Every screen type derives from BaseScreen, so asking for it would just match whichever entry
    // came first.
    if (type && type == vl::ComponentRegistry::Of<BaseScreen>())
        throw std::runtime_error("[ScreenManager] You Can't Get Screen With Type Of BaseScreen");
    for (const ObjectResourcesLoader<BaseScreen>& entry : allScreens) {
        const auto name = entry.GetFileName(false);
        if (!name || name->empty() || !screensDict.count(*name)) continue;
        // The first match in allScreens order wins, so asking for a shared base type gives its
        // first derived entry. A null type matches nothing and ends in the throw below.
        if (IsSameOrDerived(entry.ObjectType(), type)) return *name;
    }
    throw std::out_of_range("[ScreenManager] Screen With Type Of " +
                            (type ? type->name : std::string("null")) + " Could Not Found");
}

// Topmost means the highest sibling index among the listed screens that report IsShowing. Starting
// from -1 lets index 0 count; null when none qualifies.
BaseScreen* ScreenManager::Current() const {
    BaseScreen* best = nullptr;
    int bestIndex = -1;
    for (const vl::Ref<BaseScreen>& screen : showingScreens) {
        BaseScreen* s = screen.get();
        if (!s || !s->IsShowing()) continue;
        const int index = s->transform()->GetSiblingIndex();
        if (index > bestIndex) {
            best = s;
            bestIndex = index;
        }
    }
    return best;
}

vl::Canvas* ScreenManager::Canvas() const {
    if (vl::Canvas* own = GetComponent<vl::Canvas>()) return own;
    return GetComponentInParent<vl::Canvas>(true);
}

void ScreenManager::Prune() {
    std::erase_if(showingScreens, [](const vl::Ref<BaseScreen>& s) { return !s; });
}

// Brings sibling order in line with SortingOrder by swapping neighbours, as a bubble sort does.
// With A at sibling 0 and order 5, and B at sibling 1 and order 1, A moves to index 1 and the next
// sort of the list puts B first. Prune has to come first because the comparison dereferences each
// entry.
void ScreenManager::SortScreens() {
    Prune();
    const std::size_t n = showingScreens.size();
    auto bySibling = [](const vl::Ref<BaseScreen>& a, const vl::Ref<BaseScreen>& b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    };
    for (std::size_t pass = 0; pass < n; ++pass) {
        // Written as j + 1 < n because n is unsigned: n - 1 would wrap round for an empty list.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            // Sorted again at each step, since a move in the hierarchy leaves the list order
            // stale.
            std::stable_sort(showingScreens.begin(), showingScreens.end(), bySibling);
            BaseScreen* here = showingScreens[j].get();
            BaseScreen* next = showingScreens[j + 1].get();
            if (here->IsShowing() && next->SortingOrder() < here->SortingOrder())
                here->transform()->SetSiblingIndex(here->transform()->GetSiblingIndex() + 1);
        }
    }
}

// The screen can be destroyed during any wait, so the Ref is tested again after each one before it
// is used.
vl::Routine ScreenManager::ShowRoutine(vl::Ref<BaseScreen> screen) {
    if (!screen) co_return;
    const std::string name = screen->gameObject()->name();
    // A second copy of a full screen replaces the first; popups stack.
    if (BaseScreen* same = GetScreenByName(name); same && same != screen.get() && !same->isPopup)
        co_await HideRoutine(same);
    while (screen && screen->IsTransitioning()) co_await vl::NextFrame{};
    if (!screen) co_return;
    // Awaited inside this step, so the old screen has left the list before the new one is added.
    if (screen->hideCurrent) co_await HideRoutine(Current());
    if (!screen) co_return;
    if (screen->showAfterBeforeScreensDone) {
        for (;;) {
            bool animating = false;
            for (const vl::Ref<BaseScreen>& shown : showingScreens) {
                // Only screens ahead of this one in the list are waited for; they are checked
                // again after each real second, so a paused game does not hold the wait.
                if (shown.get() == screen.get()) break;
                if (shown && shown->IsTransitioning()) {
                    animating = true;
                    break;
                }
            }
            if (!animating) break;
            co_await vl::WaitForSecondsRealtime{1.f};
            if (!screen) co_return;
        }
    }
    Prune();
    // The screen is listed before it is activated and sorted afterwards; listeners are told last,
    // when the order is settled.
    showingScreens.push_back(screen);
    screen->ActiveScreen();
    SortScreens();
    onScreenShow(screen.get());
}

vl::Routine ScreenManager::HideRoutine(vl::Ref<BaseScreen> screen) {
    // The screen itself must be shown: a second hide of a screen already going out ends here even while
    // another copy of the same name is up.
    if (!screen || std::find(showingScreens.begin(), showingScreens.end(), screen) == showingScreens.end())
        co_return;
    // A screen in the middle of an animation is left to finish first, one frame at a time.
    while (screen && screen->IsTransitioning()) {
        GameLogger::Log("Screen is transitioning");
        co_await vl::NextFrame{};
    }
    if (!screen) co_return;
    BaseScreen* s = screen.get();
    // Leaves the list before it is deactivated, so another hide of it ends at the membership check
    // above. Nothing suspends from here on, which is why the raw pointer is enough.
    std::erase_if(showingScreens, [s](const vl::Ref<BaseScreen>& r) { return r.get() == s || !r; });
    s->DeActiveScreen();
    onScreenHide(s);
}

// Takes the name by value: the coroutine runs later from the queue, when a reference to the
// caller's string could dangle. A name no longer shown gives null, and the hide ends quietly.
vl::Routine ScreenManager::HideByNameRoutine(std::string screenName) {
    co_await HideRoutine(GetScreenByName(screenName));
}

}  // namespace ScreenMgr
