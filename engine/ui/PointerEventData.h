#pragma once
// What a pointer handler is told, and the handler interfaces. A component that implements an
// interface receives that event when its object (or, for most events, a child) is the target.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {

class Canvas;
class Camera;

enum class InputButton : std::uint8_t { Left, Right, Middle };

// One hit of the event system's raycast.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object
    Ref<Canvas> canvas;          // the graphic's canvas
    float distance = 0;          // along the ray (0 for overlay canvases)
    int depth = 0;               // drawing order within its canvas (higher is on top)
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
    Camera* eventCamera() const;  // the canvas's event camera (null for overlays)
};

class PointerEventData {
public:
    int pointerId = 0;  // finger id, or MousePointer::kLeft/kRight/kMiddle
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;  // where the press began
    float clickTime = 0;    // unscaled time of the last press
    int clickCount = 0;     // presses in a row on the same object, each within 0.3 s of the last
    bool eligibleForClick = false;
    bool dragging = false;
    // Set false in OnInitializePotentialDrag to begin dragging at the first movement.
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press (receives up and click)
    Ref<GameObject> rawPointerPress;  // the object under the press, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // the object that receives the drag, fixed at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera(); }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera(); }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// Delivery. A handler is a component that implements the interface and is enabled on an active object.
namespace ExecuteEvents {
// `go` itself or its nearest parent with a handler of I; null when none.
template <class I>
GameObject* GetEventHandler(GameObject* go);
// Calls every handler of I on `go` (in component order); false when it has none. Exceptions are logged.
template <class I, class F>
bool Execute(GameObject* go, F&& call);
// Execute on the first object from `go` upwards that has a handler of I; returns that object.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call);
void ReportHandlerException(const Object* handler);
}  // namespace ExecuteEvents

// ---- templates ----
namespace ExecuteEvents {
template <class I>
bool HasHandler(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) return true;
    }
    return false;
}

template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    if (!HasHandler<I>(go)) return false;
    // Handlers may add, remove or destroy components: work on handles taken first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        try {
            call(*dynamic_cast<I*>(c));
        } catch (...) {
            ReportHandlerException(c);
        }
    }
    return true;
}

template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    // The handler may destroy its own object: what is returned is what is still alive.
    Ref<GameObject> target(GetEventHandler<I>(go));
    if (target) Execute<I>(target.get(), call);
    return target.get();
}
}  // namespace ExecuteEvents

}  // namespace vl
