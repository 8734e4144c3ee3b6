/*
 * Gives the UI tests a common stage: a fixture that resets the engine around each test, builders
 * for canvases and rectangles, and pointer input that steps a frame per action. Press, MoveTo and
 * Release inject a pointer change and run one frame; the handlers reached by it append
 * "<object>:<event>" to a shared journal, and the test then takes the journal and compares it. The
 * journal is one list for all objects, so it also shows the order of events between them.
 */
#pragma once
// A stepping fixture for the UI tests: a screen of known size, canvases and rectangles built in code,
// pointers injected through engine/input, and a journal of the pointer events handlers receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace vl::test {

// A static local in an inline function is a single object across all translation units that
// include this header, so handlers and tests share the same list.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "<object>:<event>" for every pointer event it gets.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // Filled by OnDrag alone, in order of arrival; begin and end add nothing, and TakeJournal does
    // not clear it.
    std::vector<Vector2> dragPositions;
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData& e) override { Note("Down" + Id(e)); }
    void OnPointerUp(PointerEventData& e) override { Note("Up" + Id(e)); }
    void OnPointerClick(PointerEventData& e) override { Note("Click" + Id(e)); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Note("Drag");
        dragPositions.push_back(e.position);
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }

    // Off by default, so entries read "A:Down"; when on, pointer 2 gives "A:Down#2". This affects
    // Down, Up and Click, and leaves the enter, exit, drag and drop entries without an id.
    bool withIds = false;

private:
    std::string Id(const PointerEventData& e) const {
        return withIds ? "#" + std::to_string(e.pointerId) : "";
    }
    // The name is read when the event arrives, so objects in one test need distinct names to be
    // told apart.
    void Note(const std::string& what) { Journal().push_back(gameObject()->name() + ":" + what); }
};

// Only the press and release, so the drag goes to a parent that handles it.
class PressOnly : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Journal().push_back(gameObject()->name() + ":Down"); }
    void OnPointerUp(PointerEventData&) override { Journal().push_back(gameObject()->name() + ":Up"); }
    void OnPointerClick(PointerEventData&) override { Journal().push_back(gameObject()->name() + ":Click"); }
};

class UITest : public ::testing::Test {
protected:
    // The journal is emptied after the reset, so entries written during it cannot leak into the
    // test. The resolution comes last, as the reset would otherwise have the final word on it.
    void SetUp() override {
        Engine::Reset();
        Journal().clear();
        Screen::SetResolution(1000, 500);
    }
    void TearDown() override { Engine::Reset(); }

public:
    // A fixed step of 1/60 second keeps timing independent of the machine. Being static and
    // public, these helpers can also be called from outside the fixture.
    static void Frame() { Engine::Frame(1.f / 60.f); }

    static EventSystem* MakeEventSystem() {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        RectTransform* rt = RectTransform::Create(name);
        auto* c = rt->gameObject()->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        // Updates the canvas before it is returned, so children can be laid out against it without
        // a frame in between.
        Canvas::ForceUpdateCanvases();
        return c;
    }

    // A rectangle with fixed anchors at `anchor`, pivot in the middle.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                   Vector2 anchor = {0.5f, 0.5f}) {
        RectTransform* rt = RectTransform::Create(name, parent);
        // Equal anchors cover no part of the parent, so the size delta is the full size and {60,
        // 30} stays 60 x 30 in a parent of any size. The position counts from that anchor point.
        rt->set_anchorMin(anchor);
        rt->set_anchorMax(anchor);
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(position);
        return rt;
    }

    // An image that records its pointer events.
    static Recorder* MakeTarget(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, position, size);
        rt->gameObject()->AddComponent<Image>();
        // Returns the recorder rather than the rectangle, since tests set withIds and read
        // dragPositions on it; the rest is reachable through its game object.
        return rt->gameObject()->AddComponent<Recorder>();
    }

    // The frame runs before returning, so the resulting events are already in the journal.
    // Different ids can be interleaved to act as several fingers.
    static void Press(int id, Vector2 p) {
        InputSimulator::PointerDown(id, p);
        Frame();
    }
    static void MoveTo(int id, Vector2 p) {
        InputSimulator::PointerMove(id, p);
        Frame();
    }
    static void Release(int id, Vector2 p) {
        InputSimulator::PointerUp(id, p);
        Frame();
    }
    // Press and release fall in separate frames, so a tap takes two.
    static void Tap(int id, Vector2 p) {
        Press(id, p);
        Release(id, p);
    }
    static std::vector<std::string> TakeJournal() {
        // Plain auto makes a copy here; a reference would be emptied by the clear that follows.
        // Taking the journal between steps leaves just the new events for the next check.
        auto j = Journal();
        Journal().clear();
        return j;
    }
};

}  // namespace vl::test
