/*
 * Turns the frame's pointer inputs into calls on UI event handlers. At frame start the canvases
 * are updated, then the current event system's Process merges moves and dispatches to Press, Move
 * and Release. Those three refresh the raycast under the pointer and keep hover current through
 * EnterExit, and Move hands held pointers on to Drag. State is kept per pointer id: a
 * PointerEventData in pointers_, reached through Data, and a held flag in pressed_ that Press sets
 * and Release clears. RaycastAll supplies the hits by walking the registered canvases and sorting
 * what it finds.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenSize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_COMPONENT(EventSystem, fields.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold));

namespace ExecuteEvents {
void ReportHandlerException(const Object* handler) { Engine::ReportException("UI event handler", handler); }
}  // namespace ExecuteEvents

Camera* RaycastResult::eventCamera() const {
    const Canvas* c = canvas.get();
    return c ? c->eventCamera() : nullptr;
}

namespace ui::detail {
// These lists are function-local statics, built on first use, so code running during static
// initialization can reach them whatever the link order. They hold plain pointers and own nothing.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> v;
    return v;
}
std::vector<Component*>& LayoutControllers() {
    static std::vector<Component*> v;
    return v;
}
std::vector<EventSystem*>& EventSystems() {
    static std::vector<EventSystem*> v;
    return v;
}

// Canvases are updated first so that hit tests see rectangles placed for this frame's screen.
void ProcessPointerEvents() {
    UpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process(Input::pointerInputs());
}
}  // namespace ui::detail

namespace {

// A raycast result plus the sort keys DrawsOver needs about its root canvas, which may differ from
// the nearest canvas stored in the result.
struct Hit {
    RaycastResult result;
    bool overlay;
    std::uint64_t rootId;
    const Canvas* root;
};

struct Visit {
    Transform* t;
    int order;
};

// Fingers and the mouse's left pointer enter and leave objects; the other mouse buttons share it.
bool Hovers(const PointerEventData& d) { return d.pointerId >= 0 || d.pointerId == MousePointer::kLeft; }

// True when a is in front of b. An overlay at sorting order 0 still beats a camera canvas at order
// 5, because order is compared only between canvases of the same kind.
bool DrawsOver(const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;  // overlays are drawn over every other canvas
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    // Within one root, hierarchy order decides before distance does, so a tilted world canvas
    // keeps its drawing order even where a lower graphic is nearer the camera.
    if (a.root == b.root) return a.result.depth > b.result.depth;
    if (!a.overlay && a.result.distance != b.result.distance) return a.result.distance < b.result.distance;
    if (a.rootId != b.rootId) return a.rootId > b.rootId;  // of two equal canvases, the later one is on top
    return a.result.depth > b.result.depth;
}

// The constructor of the one static instance installs the hooks during static initialization.
struct Registration {
    Registration() {
        // The cameras draw to the screen these settings describe.
        ScreenSize::SetSource(&Screen::width, &Screen::height);
        Engine::AddHook(Phase::FrameBegin, HookOrder::kInput + 10, ui::detail::ProcessPointerEvents,
                        "EventSystem");
        // After LateUpdate (and the cameras), so layouts and camera canvases show the frame's changes.
        Engine::AddHook(Phase::AfterLateUpdate, 1000, ui::detail::UpdateCanvases, "Canvas");
        // The lists hold unowned component pointers, so a reset empties them rather than leaving
        // entries from before it.
        Engine::AddResetHook([] {
            ui::detail::Canvases().clear();
            ui::detail::LayoutControllers().clear();
            ui::detail::EventSystems().clear();
            Screen::ResetToDefaults();
        });
    }
};
const Registration registration;

}  // namespace

// ---- raycasting ----
void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    // Static buffers keep their capacity between calls; both are cleared before use.
    static std::vector<Hit> hits;
    static std::vector<Visit> stack;
    hits.clear();
    for (Canvas* root : ui::detail::Canvases()) {
        if (!root->isRootCanvas() || !root->isActiveAndEnabled()) continue;
        if (auto* gr = root->GetComponent<GraphicRaycaster>(); gr && !gr->enabled()) continue;
        Camera* cam = root->eventCamera();
        // A world-space canvas needs a camera to turn the screen point into a ray, so without one
        // it cannot be hit.
        if (root->renderMode == RenderMode::WorldSpace && !cam) continue;
        const bool overlay = root->IsScreenSpaceOverlayLike();
        const Vector3 eye = cam ? cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0)) : Vector3();
        int depth = 0;
        stack.clear();
        // The walk is depth first with an explicit stack, and each entry carries the sorting order
        // inherited from its parent.
        stack.push_back({root->transform(), root->sortingOrder});
        while (!stack.empty()) {
            Visit v = stack.back();
            stack.pop_back();
            GameObject* go = v.t->gameObject();
            // Skipping here also drops the whole subtree, since children are pushed only at the
            // end of the loop body.
            if (!go->activeInHierarchy()) continue;
            int order = v.order;
            if (auto* nested = go->GetComponent<Canvas>(); nested && nested != root) {
                if (!nested->enabled()) continue;  // a disabled canvas hides what it holds
                if (nested->overrideSorting) order = nested->sortingOrder;
            }
            for (const auto& c : go->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->enabled() || g->IsDestroying()) continue;
                // Every enabled graphic counts, raycast target or not, so depth follows drawing
                // order. With a background, a button and a non-target label visited in turn, the
                // depths are 1, 2 and 3, and the button's hit beats the background's.
                ++depth;
                if (!g->raycastTarget || !g->Raycast(screen, cam) || !CanvasGroup::AllowsRaycasts(go))
                    continue;
                Hit h{};
                h.result.gameObject = Ref<GameObject>(go);
                h.result.canvas = Ref<Canvas>(g->canvas());
                h.result.depth = depth;
                h.result.sortingOrder = order;
                h.result.screenPosition = screen;
                RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), screen, cam,
                                                                         h.result.worldPosition);
                // Stays 0 when there is no camera; otherwise it is measured from the world point
                // of this screen position at depth 0.
                h.result.distance = cam ? (h.result.worldPosition - eye).magnitude() : 0.f;
                h.overlay = overlay;
                h.rootId = root->GetInstanceID();
                h.root = root;
                hits.push_back(h);
            }
            const auto& children = v.t->children();
            // Pushed in reverse so the first child is popped first. With children A and B, all of
            // A's subtree is numbered before B, which gives B the greater depth and puts it on
            // top.
            for (std::size_t i = children.size(); i-- > 0;) stack.push_back({children[i], order});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), DrawsOver);
    for (const Hit& h : hits) results.push_back(h.result);
}

// ---- EventSystem ----
EventSystem* EventSystem::current() {
    // OnEnable appends to the list, so the earliest enabled system wins.
    for (EventSystem* es : ui::detail::EventSystems()) {
        if (es->isActiveAndEnabled()) return es;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = ui::detail::EventSystems();
    if (!list.empty())
        LogWarningFormat(
            gameObject(),
            "EventSystem '{}': another event system is enabled; the first one ('{}') handles pointers",
            gameObject()->name(), list.front()->gameObject()->name());
    list.push_back(this);
}

void EventSystem::OnDisable() {
    // Removed before the releases below, so handlers that ask for current() no longer get this
    // system.
    ui::detail::Remove(ui::detail::EventSystems(), this);
    // Whatever was held is let go of: handlers are told the pointers went away.
    for (auto& [id, pressed] : pressed_) {
        // Released as cancelled: handlers get pointer up and end drag, but no click or drop.
        if (pressed) Release(Data(id), Data(id).position, true);
    }
    pressed_.clear();
}

// pointerEnter is maintained by EnterExit, which runs for fingers and the mouse's left pointer, so
// ask with kLeft for the mouse whichever button is held.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Creates the state on first sight of an id. Map nodes do not move, so the returned reference
// survives later insertions.
PointerEventData& EventSystem::Data(int pointerId) {
    auto [it, added] = pointers_.try_emplace(pointerId);
    if (added) {
        it->second.pointerId = pointerId;
        it->second.button = pointerId == MousePointer::kRight    ? InputButton::Right
                            : pointerId == MousePointer::kMiddle ? InputButton::Middle
                                                                 : InputButton::Left;
        it->second.position = Input::mousePosition().xy();
    }
    return it->second;
}

void EventSystem::Process(std::span<const PointerInput> inputs) {
    // Moves of one pointer within a frame come as one drag, as a phone reports them; presses and
    // releases keep their order around them.
    static std::vector<std::pair<int, Vector2>> moves;
    moves.clear();
    // All mouse buttons share one pending move, filed under kLeft; each finger has its own.
    auto key = [](int id) { return id < 0 ? MousePointer::kLeft : id; };
    auto flush = [&](int id) {
        for (auto it = moves.begin(); it != moves.end(); ++it) {
            if (it->first != key(id)) continue;
            const Vector2 p = it->second;
            // Copied out and erased before dispatch. The function returns after the one match,
            // because the erase invalidates the iterator.
            moves.erase(it);
            if (id < 0) {
                for (int m : {MousePointer::kLeft, MousePointer::kRight, MousePointer::kMiddle}) {
                    const bool held = pressed_[m];
                    // The left pointer moves even when not held, since it carries the mouse's
                    // hover. An unheld right or middle button just records the position, and an
                    // unheld finger's move is dropped.
                    if (held || m == MousePointer::kLeft)
                        Move(Data(m), p, held);
                    else
                        Data(m).position = p;
                }
            } else if (pressed_[id]) {
                Move(Data(id), p, true);
            }
            return;
        }
    };
    for (const PointerInput& in : inputs) {
        switch (in.action) {
            case PointerAction::Down:
                flush(in.pointerId);
                Press(Data(in.pointerId), in.position);
                break;
            case PointerAction::Move: {
                bool found = false;
                for (auto& m : moves) {
                    if (m.first == key(in.pointerId)) {
                        m.second = in.position;
                        found = true;
                    }
                }
                if (!found) moves.emplace_back(key(in.pointerId), in.position);
                break;
            }
            case PointerAction::Up:
            case PointerAction::Cancel:
                flush(in.pointerId);
                // An Up without a held press is ignored, for instance after OnDisable has already
                // released the pointer.
                if (pressed_[in.pointerId])
                    Release(Data(in.pointerId), in.position, in.action == PointerAction::Cancel);
                break;
        }
    }
    while (!moves.empty()) flush(moves.front().first);
}

void EventSystem::Raycast(PointerEventData& d) {
    RaycastAll(d.position, hits_);
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::Press(PointerEventData& d, Vector2 position) {
    d.Reset();
    d.delta = Vector2::zero;
    d.position = position;
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.dragging = false;
    Raycast(d);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    // Hover is updated first, so enter handlers run before the down handler.
    if (Hovers(d) && d.pointerEnter.get() != over) EnterExit(d, over);

    Ref<GameObject> overRef(over);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    over = overRef.get();  // a down handler may have destroyed what was under the pointer
    // Without a down handler, the click handler becomes the pressed object, so Release can still
    // match it for a click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = Time::unscaledTime();
    // Counts repeated presses on one object by the time between presses. Presses at 1.00 s and
    // 1.25 s give a count of 2; a next one at 1.60 s is 0.35 s later and starts again at 1.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ref<GameObject>(pressed);
    d.rawPointerPress = Ref<GameObject>(over);
    d.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    // Sent before any movement, so the handler can clear useDragThreshold and have the drag begin
    // on the first move.
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    pressed_[d.pointerId] = true;
}

void EventSystem::Move(PointerEventData& d, Vector2 position, bool pressed) {
    d.delta = position - d.position;
    d.position = position;
    Raycast(d);
    if (Hovers(d)) EnterExit(d, d.pointerCurrentRaycast.gameObject.get());
    if (pressed) Drag(d);
}

void EventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!d.IsPointerMoving() || !drag) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root. With a threshold of 10, a travel of (6, 8) gives 36 + 64 =
        // 100 and begins the drag. The same move then also sends OnDrag.
        if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // Once a drag has begun, a press on another object is over for it: no click will follow.
    if (d.pointerPress.get() != drag) {
        // Pointer up is sent now and pointerPress cleared, so Release does not send it a second
        // time.
        if (GameObject* press = d.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    // Read again because the handlers above may have destroyed the dragged object.
    if ((drag = d.pointerDrag.get()))
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, Vector2 position, bool cancelled) {
    // The last stretch of travel is delivered as a move, so a drag reaches the release position
    // before it ends.
    if (position.x != d.position.x || position.y != d.position.y) Move(d, position, true);
    d.delta = Vector2::zero;
    Raycast(d);
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Fetched again after OnPointerUp, which may have destroyed it. A click needs the pressed
    // object to be the click handler found under the release point too.
    GameObject* press = d.pointerPress.get();
    if (!cancelled && press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (!cancelled && d.pointerDrag.get() && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    // Saved before the reset for Press to compare when counting clicks. If a drag cleared
    // pointerPress, this is null and the next count starts at 1.
    d.lastPress = d.pointerPress;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    // End drag follows drop, and dragging and pointerDrag are still set while both handlers run.
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.reset();
    pressed_[d.pointerId] = false;
    // A lifted finger is over nothing; the mouse stays where it is.
    if (Hovers(d)) EnterExit(d, d.pointerId >= 0 ? nullptr : over);
}

// Moves hover from the old target to the new one, exiting and entering ancestors as well. Going
// from A to its sibling B exits A and enters B, while their shared parent gets neither call.
void EventSystem::EnterExit(PointerEventData& d, GameObject* target) {
    auto exitAll = [&] {
        // Iterates over a copy, so a handler that causes d.hovered to change cannot invalidate the
        // loop.
        auto hovered = d.hovered;
        for (const Ref<GameObject>& h : hovered) {
            if (GameObject* g = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    g, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
        d.hovered.clear();
    };
    // With no new target, or no living old one to climb from, everything still recorded as hovered
    // is exited.
    if (!target || !d.pointerEnter.get()) {
        exitAll();
        if (!target) {
            d.pointerEnter.reset();
            return;
        }
    }
    if (d.pointerEnter.get() == target) return;
    // The objects both are under stay entered.
    GameObject* common = nullptr;
    if (GameObject* old = d.pointerEnter.get()) {
        // Finds the nearest shared ancestor, which may be either object itself: moving from a
        // child to its parent exits only the child.
        for (Transform* a = old->transform(); a && !common; a = a->parent())
            for (Transform* b = target->transform(); b; b = b->parent())
                if (a == b) {
                    common = a->gameObject();
                    break;
                }
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && t == common->transform()) break;
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(g,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            // Also drops entries whose objects no longer exist.
            std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.get() == g || !h; });
        }
    }
    // Set between the two passes: exit handlers above still see the old target, enter handlers
    // below see the new one.
    d.pointerEnter = Ref<GameObject>(target);
    for (Transform* t = target->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(g,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.emplace_back(g);
    }
}

}  // namespace vl
