#pragma once
// Inside the UI library: the live canvases, layout controllers and event systems, and the per-frame
// canvas update. Not for game code.
#include <vector>

namespace vl {

class Canvas;
class Component;
class EventSystem;
class RectTransform;
class Transform;

namespace ui::detail {

std::vector<Canvas*>& Canvases();              // enabled canvases, in the order they were enabled
std::vector<Component*>& LayoutControllers();  // enabled layout groups and size fitters
std::vector<EventSystem*>& EventSystems();     // enabled event systems

template <class T>
void Remove(std::vector<T*>& list, const void* item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == item) {
            list.erase(it);
            return;
        }
    }
}

// The RectTransform of c's object, installing one over a plain transform (UI components need one).
RectTransform* EnsureRectTransform(Component* c);
// Applies pending rect values from `top` down (and reports negative sizes).
void SyncSubtree(Transform* top);

// Places root canvases, applies pending rect values, rebuilds layouts.
void UpdateCanvases();
void PlaceRootCanvas(Canvas* canvas);
// Layout pass over every enabled controller (LayoutRebuilder.cpp).
void RebuildAllLayouts();
// Pointer events of this frame (EventSystem.cpp).
void ProcessPointerEvents();

}  // namespace ui::detail
}  // namespace vl
