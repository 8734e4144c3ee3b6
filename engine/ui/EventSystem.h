#pragma once
// Turns the frame's pointer changes (engine/input) into UI events: each press goes to the top-most
// raycast target under the pointer. Hits honour canvas sorting, drawing order, canvas groups
// (blocksRaycasts) and masks; a drag keeps going to the object that took it at the press, wherever the
// pointer goes. Runs at the start of every frame, after input, while an EventSystem is enabled.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace vl {

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // pixels a press travels before its drag begins

    // The first enabled event system; null when none (pointer events then reach no UI).
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;

    // Every raycast target under the screen point, top-most first.
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
        RaycastAll(eventData.position, results);
    }

    // Over any UI object now: the mouse pointer by default, or a finger id.
    bool IsPointerOverGameObject(int pointerId = MousePointer::kLeft) const;
    // The state of a pointer this system has seen; null otherwise.
    const PointerEventData* GetPointerData(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = Ref<GameObject>(go); }

    // Processes a list of pointer changes (the engine passes the frame's Input::pointerInputs()).
    void Process(std::span<const PointerInput> inputs);

private:
    PointerEventData& Data(int pointerId);
    void Press(PointerEventData& d, Vector2 position);
    void Move(PointerEventData& d, Vector2 position, bool pressed);
    void Release(PointerEventData& d, Vector2 position, bool cancelled);
    void Raycast(PointerEventData& d);
    void EnterExit(PointerEventData& d, GameObject* newEnter);
    void Drag(PointerEventData& d);

    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> pressed_;
    std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
};

}  // namespace vl
