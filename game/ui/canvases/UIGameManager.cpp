/*
 * Finds, makes and keeps one canvas per registered type, and routes the back key. A request goes
 * from uiCanvas, if a live instance is kept there, to the template cache, then to a scan of the
 * templates loaded on first need. OpenUI then runs Setup, which calls back into this class to put
 * the canvas on the stack and record its action. The stack and the actions are separate lists:
 * closing takes a canvas off the first but leaves its entry in the second.
 */
#include "game/ui/canvases/UIGameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataModel.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "game/ui/screens/ScreenManager.h"

VL_COMPONENT(UIGameManager, fields.Add("CanvasParentTF", &UIGameManager::CanvasParentTF));

namespace {

std::string NameOf(const vl::ComponentInfo* type) {
    return type ? type->name : std::string("(unregistered)");
}

// Alive and not on its way out: a canvas whose object was destroyed this frame counts as gone already.
bool Alive(const vl::Ref<UICanvas>& canvas) {
    return canvas && !canvas->IsDestroying() && !canvas->gameObject()->IsDestroying();
}

// Whether the template's root (or, for a root that instances another template, that one's root) carries
// a component of `type` or of a type derived from it.
bool RootCarries(const vl::Template& tmpl, const vl::ComponentInfo* type) {
    // A template that is not ready counts as not carrying the type, and its root is not read.
    if (!tmpl.ready()) return false;
    const vl::data::ObjectDesc& root = tmpl.root();
    for (const vl::data::ComponentDesc& c : root.components) {
        if (ScreenMgr::IsSameOrDerived(c.info, type)) return true;
    }
    return root.instanceOf && RootCarries(*root.instanceOf, type);
}

}  // namespace

void UIGameManager::LateUpdate() {
    if (!vl::Input::GetKey(vl::KeyCode::Escape)) return;
    UICanvas* top = BackTopUI();
    if (!top) return;
    // The action is looked up by canvas. If the top canvas has none, the key does nothing; it is
    // not passed to the canvas beneath.
    for (auto& [canvas, action] : BackActionEvents) {
        if (canvas.get() == top) {
            if (action) action();
            return;
        }
    }
}

void UIGameManager::LoadResources() {
    if (resourcesLoaded_) return;
    // Set before the scan, so a folder with no canvas templates is not read again on every
    // request.
    resourcesLoaded_ = true;
    const vl::ComponentInfo* canvasType = vl::ComponentRegistry::Of<UICanvas>();
    for (vl::TemplateRef& tmpl : vl::Resources::LoadAll<vl::Template>(kResourcesFolder)) {
        if (RootCarries(*tmpl, canvasType)) uiResources.push_back(std::move(tmpl));
    }
}

vl::TemplateRef UIGameManager::GetUIPrefab(const vl::ComponentInfo* type) {
    if (!type) return nullptr;
    if (auto found = prefabs_.find(type); found != prefabs_.end()) return found->second;
    LoadResources();
    for (const vl::TemplateRef& tmpl : uiResources) {
        // The first match wins, and a derived type matches too: asking for a base type can return
        // the template of a class derived from it. Only hits are cached; a miss walks the loaded
        // list again next time.
        if (RootCarries(*tmpl, type)) {
            prefabs_[type] = tmpl;
            return tmpl;
        }
    }
    return nullptr;
}

bool UIGameManager::IsLoaded(const vl::ComponentInfo* type) const {
    const auto found = uiCanvas.find(type);
    return found != uiCanvas.end() && Alive(found->second);
}

bool UIGameManager::IsOpened(const vl::ComponentInfo* type) const {
    // at() cannot throw here, because IsLoaded has just found the entry.
    return IsLoaded(type) && uiCanvas.at(type)->gameObject()->activeInHierarchy();
}

UICanvas* UIGameManager::GetUI(const vl::ComponentInfo* type) {
    if (IsLoaded(type)) return uiCanvas[type].get();
    vl::TemplateRef prefab = GetUIPrefab(type);
    if (!prefab) {
        vl::LogErrorFormat("UIGameManager.GetUI: no canvas template of type {} under \"{}\"; nothing is made",
                           NameOf(type), kResourcesFolder);
        return nullptr;
    }
    vl::GameObject* go = vl::Instantiate(prefab, CanvasParentTF.get());
    if (!go) return nullptr;  // Instantiate logged why
    UICanvas* made = nullptr;
    // The root may carry several canvases, so the one that matches the requested type is picked,
    // not simply the first.
    for (UICanvas* c : go->GetComponents<UICanvas>()) {
        if (type->is(c)) {
            made = c;
            break;
        }
    }
    if (!made) {
        vl::LogErrorFormat("UIGameManager.GetUI: {} from \"{}\" has no {} on its root", go->name(),
                           prefab->path(), NameOf(type));
        // Without this the unusable instance would stay in the scene with nothing keeping track of
        // it.
        vl::Objects::Destroy(go);
        return nullptr;
    }
    // Replaces the entry of an earlier instance that has been destroyed.
    uiCanvas[type] = made;
    return made;
}

UICanvas* UIGameManager::OpenUI(const vl::ComponentInfo* type) {
    UICanvas* canvas = GetUI(type);
    if (!canvas) return nullptr;
    // Setup comes first, so the canvas is on the back stack before its object becomes active.
    // Opening one that is already on the stack does not move it to the top.
    canvas->Setup();
    canvas->Open();
    return canvas;
}

void UIGameManager::CloseUI(const vl::ComponentInfo* type) {
    if (IsOpened(type)) uiCanvas[type]->CloseDirectly();
}

void UIGameManager::CloseUI(const vl::ComponentInfo* type, float delayTime) {
    // Whether the canvas is open is tested now, when the close is scheduled, not when the delay
    // ends.
    if (IsOpened(type)) uiCanvas[type]->Close(delayTime);
}

void UIGameManager::CloseAll() {
    // The handles are copied first because CloseDirectly is virtual and may change uiCanvas during
    // the walk. Each is tested again below, as one close may destroy another canvas.
    std::vector<vl::Ref<UICanvas>> open;
    for (const auto& [type, canvas] : uiCanvas) {
        if (canvas && !canvas->IsDestroying() && canvas->gameObject()->activeInHierarchy())
            open.push_back(canvas);
    }
    for (const vl::Ref<UICanvas>& canvas : open) {
        if (UICanvas* c = canvas.get()) c->CloseDirectly();
    }
}

void UIGameManager::AddBackUI(UICanvas* canvas) {
    if (!canvas) return;
    if (std::none_of(backCanvas.begin(), backCanvas.end(),
                     [canvas](const auto& c) { return c.get() == canvas; }))
        backCanvas.emplace_back(canvas);
}

void UIGameManager::RemoveBackUI(UICanvas* canvas) {
    std::erase_if(backCanvas, [canvas](const auto& c) { return !c || c.get() == canvas; });
}

void UIGameManager::PushBackAction(UICanvas* canvas, std::function<void()> action) {
    if (!canvas) return;
    // Entries of destroyed canvases are dropped here, so the list does not grow as
    // destroy-on-close canvases are remade.
    std::erase_if(BackActionEvents, [](const auto& entry) { return !entry.first; });
    for (const auto& entry : BackActionEvents) {
        if (entry.first.get() == canvas) return;
    }
    BackActionEvents.emplace_back(canvas, std::move(action));
}

void UIGameManager::ClearBackKey() { backCanvas.clear(); }

UICanvas* UIGameManager::BackTopUI() {
    std::erase_if(backCanvas, [](const auto& c) { return !c; });
    return backCanvas.empty() ? nullptr : backCanvas.back().get();
}

std::size_t UIGameManager::BackCount() {
    // Called for its side effect: it removes dead handles, so the count covers only canvases that
    // still exist.
    BackTopUI();
    return backCanvas.size();
}
