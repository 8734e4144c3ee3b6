#pragma once
// UIGameManager: the registry of the canvas layer. Each canvas type is made once from its template under
// "UI/" and kept (until a destroy-on-close canvas closes); the back-key stack's top canvas gets its back
// action every frame the back key is held, read after the frame's updates.
//
// A type with no template under "UI/" is an error logged by GetUI; opening or closing it does nothing.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "game/foundation/framework/SingletonGame.h"
#include "game/ui/canvases/UICanvas.h"

namespace vl {
class Transform;
}

class UIGameManager final : public SingletonGame<UIGameManager> {
public:
    static constexpr const char* kResourcesFolder = "UI/";

    vl::Ref<vl::Transform> CanvasParentTF;  // editor; instances go under it (the scene root when empty)

    void LateUpdate() override;

    // GetUI, then its Setup and Open; null (nothing opened) without a template.
    template <class T>
    T* OpenUI() {
        return dynamic_cast<T*>(OpenUI(Type<T>()));
    }
    template <class T>
    void CloseUI() {
        CloseUI(Type<T>());
    }
    template <class T>
    void CloseUI(float delayTime) {
        CloseUI(Type<T>(), delayTime);
    }
    // The kept instance, made under CanvasParentTF when there is none alive.
    template <class T>
    T* GetUI() {
        return dynamic_cast<T*>(GetUI(Type<T>()));
    }
    // The first template under "UI/" whose root carries a T; null when none does.
    template <class T>
    vl::TemplateRef GetUIPrefab() {
        return GetUIPrefab(Type<T>());
    }
    template <class T>
    bool IsLoaded() const {
        return IsLoaded(Type<T>());
    }
    template <class T>
    bool IsOpened() const {
        return IsOpened(Type<T>());
    }

    // The same by registered type (null: a type that is not a registered component).
    UICanvas* OpenUI(const vl::ComponentInfo* type);
    void CloseUI(const vl::ComponentInfo* type);
    void CloseUI(const vl::ComponentInfo* type, float delayTime);
    UICanvas* GetUI(const vl::ComponentInfo* type);
    vl::TemplateRef GetUIPrefab(const vl::ComponentInfo* type);
    bool IsLoaded(const vl::ComponentInfo* type) const;
    bool IsOpened(const vl::ComponentInfo* type) const;

    // CloseDirectly of every kept instance that is alive and active.
    void CloseAll();

    void AddBackUI(UICanvas* canvas);  // once per canvas
    void RemoveBackUI(UICanvas* canvas);
    // Keeps the first action recorded for a canvas.
    void PushBackAction(UICanvas* canvas, std::function<void()> action);
    // Empties the stack; the recorded actions stay.
    void ClearBackKey();
    // The top of the stack (canvases destroyed meanwhile are dropped); null when empty.
    UICanvas* BackTopUI();
    std::size_t BackCount();

private:
    template <class T>
    static const vl::ComponentInfo* Type() {
        return vl::ComponentRegistry::Of<T>();
    }
    void LoadResources();

    std::vector<vl::TemplateRef> uiResources;  // every canvas template under "UI/", read on first need
    bool resourcesLoaded_ = false;
    std::map<const vl::ComponentInfo*, vl::TemplateRef> prefabs_;
    std::map<const vl::ComponentInfo*, vl::Ref<UICanvas>> uiCanvas;
    // By handle, not address: a destroyed canvas's entry can never be taken for a new one's.
    std::vector<std::pair<vl::Ref<UICanvas>, std::function<void()>>> BackActionEvents;
    std::vector<vl::Ref<UICanvas>> backCanvas;  // last on top
};
