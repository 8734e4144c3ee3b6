/*
 * Follows a pointer from raycast to event delivery. The first part stacks two canvases, changes
 * one thing per case, and checks that the raycast and a real tap agree on which object is on top.
 * The second part replays presses, moves and releases of touches and of the mouse on two separate
 * targets, and compares the journal that Recorder components write with the exact expected order
 * of events. Input takes effect only when a frame runs with an enabled event system, so the
 * fixtures create one first. The last tests disable that system in mid-press and use handlers that
 * throw or destroy their own object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "tests/support/CaseName.h"

using namespace vl;
using namespace vl::test;

namespace {

using Steps = std::vector<std::string>;

// Two full canvases, "Back" (order 0) and "Front" (order 5), each with a 400 x 400 image over the
// middle of the screen (500, 250).
struct Stack {
    Canvas* back;
    Canvas* front;
    Recorder* backImage;
    Recorder* frontImage;
};

// The setup runs on the finished stack and changes it; top is the name of the object that must
// then receive the press.
struct HitCase {
    const char* name;
    std::function<void(Stack&)> setup;
    const char* top;
};
// Lets a failure show the case by name, since the setup function has no useful printed form.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name << ": " << c.top << " takes the press"; }

class HitTesting : public UITest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, TopMostTargetTakesThePress) {
    MakeEventSystem();
    Stack s;
    s.back = MakeCanvas("BackCanvas", 0);
    s.backImage = MakeTarget("Back", s.back->transform(), {0, 0}, {400, 400});
    s.front = MakeCanvas("FrontCanvas", 5);
    s.frontImage = MakeTarget("Front", s.front->transform(), {0, 0}, {400, 400});
    GetParam().setup(s);
    // Setup may have changed orders, parents, masks or cameras, so the canvases are brought up to
    // date before the direct raycast, which runs without a frame.
    Canvas::ForceUpdateCanvases();

    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({500, 250}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), GetParam().top);

    Tap(0, {500, 250});
    const std::string click = std::string(GetParam().top) + ":Click";
    int clicks = 0;
    // Adds 1 for each click entry, whoever received it. Exactly one is allowed, so a press that
    // also fell through to the lower canvas would fail here.
    for (const std::string& e : Journal()) clicks += e.find(":Click") != std::string::npos;
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), click), Journal().end());
}

// Puts a 200 x 200 image at the centre of its parent, so it covers the tested point whenever the
// parent is centred there. The Image makes the object hittable and the Recorder writes the
// journal; the chain returns the latter.
Recorder* AddChildTarget(const char* name, Transform* parent) {
    return UITest::MakeRect(name, parent, {0, 0}, {200, 200})
        ->gameObject()
        ->AddComponent<Image>()
        ->gameObject()
        ->AddComponent<Recorder>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(
        HitCase{"higher sorting order on top", [](Stack&) {}, "Front"},
        HitCase{"equal orders: the later canvas on top", [](Stack& s) { s.front->sortingOrder = 0; },
                "Front"},
        HitCase{"lower order when it is higher", [](Stack& s) { s.back->sortingOrder = 9; }, "Back"},
        HitCase{"group that lets hits through",
                [](Stack& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                "Back"},
        HitCase{"disabled canvas", [](Stack& s) { s.front->set_enabled(false); }, "Back"},
        HitCase{"not a raycast target",
                [](Stack& s) { s.frontImage->GetComponent<Image>()->raycastTarget = false; }, "Back"},
        HitCase{"inactive object", [](Stack& s) { s.frontImage->gameObject()->SetActive(false); }, "Back"},
        HitCase{"nested canvas overriding its order",
                [](Stack& s) {
                    // Order 10 counts on its own once overrideSorting is set, so this child of the
                    // back canvas rises above the front canvas at 5.
                    Recorder* r = AddChildTarget("Nested", s.back->transform());
                    auto* c = r->gameObject()->AddComponent<Canvas>();
                    c->overrideSorting = true;
                    c->sortingOrder = 10;
                },
                "Nested"},
        HitCase{"nested canvas drawing with its parent",
                [](Stack& s) {
                    // The same order of 10 without overrideSorting has no effect: the child is
                    // drawn with its parent at order 0 and stays below the front canvas.
                    Recorder* r = AddChildTarget("Nested", s.back->transform());
                    r->gameObject()->AddComponent<Canvas>()->sortingOrder = 10;
                },
                "Front"},
        HitCase{"child drawn over its parent",
                [](Stack& s) { AddChildTarget("FrontChild", s.frontImage->transform()); }, "FrontChild"},
        HitCase{"later sibling over earlier",
                [](Stack& s) {
                    AddChildTarget("First", s.front->transform());
                    AddChildTarget("Second", s.front->transform());
                },
                "Second"},
        HitCase{"sibling order changed",
                [](Stack& s) {
                    Recorder* first = AddChildTarget("First", s.front->transform());
                    AddChildTarget("Second", s.front->transform());
                    // Created first and so below its sibling, it moves to the top by becoming the
                    // last one. The order among siblings decides, not the order of creation.
                    first->transform()->SetAsLastSibling();
                },
                "First"},
        HitCase{"inner group ignoring a parent that lets hits through",
                [](Stack& s) {
                    // The canvas-wide group would let the press through to the back. The child's
                    // own group cuts that off for itself alone, so only the child can be hit.
                    s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    Recorder* child = AddChildTarget("FrontChild", s.frontImage->transform());
                    child->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                },
                "FrontChild"},
        HitCase{"mask that does not cover the point",
                [](Stack& s) {
                    // The viewport is centred at x 100 and covers x 50 to 150. Reparenting with
                    // true keeps the image where it was on screen, so it still lies under the
                    // point (500, 250), but the mask cuts it off there and the press goes through.
                    RectTransform* viewport =
                        UITest::MakeRect("Viewport", s.front->transform(), {-400, 0}, {100, 100});
                    viewport->gameObject()->AddComponent<RectMask2D>();
                    s.frontImage->transform()->SetParent(viewport, true);
                },
                "Back"},
        HitCase{"disabled raycaster",
                [](Stack& s) { s.front->gameObject()->AddComponent<GraphicRaycaster>()->set_enabled(false); },
                "Back"},
        HitCase{"overlay over a camera canvas whatever the order",
                [](Stack& s) {
                    // An order of 100 does not help a camera canvas against an overlay of order 0,
                    // since the render mode is compared before the order.
                    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
                    s.front->renderMode = RenderMode::ScreenSpaceCamera;
                    s.front->worldCamera = Ref<Camera>(cam);
                    s.front->sortingOrder = 100;
                },
                "Back"},
        HitCase{"camera canvas hit through its camera",
                [](Stack& s) {
                    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
                    s.front->renderMode = RenderMode::ScreenSpaceCamera;
                    s.front->worldCamera = Ref<Camera>(cam);
                    // The overlay would win over a camera canvas, so it has to be out of the way
                    // before the camera path can be seen to hit anything.
                    s.back->set_enabled(false);
                },
                "Front"}),
    vl::test::CaseName{});

class PointerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Must exist before input is sent: without an event system no events are delivered.
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        // A over (300, 250), B over (700, 250), each 100 x 100 pixels.
        a = MakeTarget("A", canvas->transform(), {-200, 0}, {100, 100});
        b = MakeTarget("B", canvas->transform(), {200, 0}, {100, 100});
    }
    Canvas* canvas = nullptr;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

TEST_F(PointerTest, TapEntersPressesReleasesClicksAndLeaves) {
    Tap(0, {300, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
    // Both changes are queued before a single frame runs. The system has to work through them in
    // turn and not just look at the final state, or a quick tap would be lost.
    InputSimulator::PointerDown(3, {700, 250});
    InputSimulator::PointerUp(3, {700, 250});
    Frame();
    EXPECT_EQ(TakeJournal(), (Steps{"B:Enter", "B:Down", "B:Up", "B:Click", "B:Exit"}))
        << "a press and release in one frame still click";
    // A spans x 250 to 350 and B x 650 to 750, both from y 200 to 300, so this point misses them.
    Tap(0, {500, 100});
    EXPECT_TRUE(TakeJournal().empty()) << "nothing under the pointer";
}

TEST_F(PointerTest, DragLeavingItsTargetKeepsGoingToIt) {
    Press(0, {300, 250});
    // Five pixels is still under the drag threshold, and the pointer has not left A, so the move
    // reports nothing.
    MoveTo(0, {305, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Enter", "A:Down"})) << "under the drag threshold nothing drags";
    // X 400 is outside A and well past the threshold, so the exit and the start of the drag come
    // in the same frame, the exit first.
    MoveTo(0, {400, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Exit", "A:BeginDrag", "A:Drag"}));
    // Hover and drag are tracked apart: B is told that the pointer entered, but the drag events go
    // on to A, where the press began.
    MoveTo(0, {700, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"B:Enter", "A:Drag"}));
    EXPECT_EQ(a->dragPositions.back(), Vector2(700, 250));
    EXPECT_TRUE(b->dragPositions.empty());
    Release(0, {700, 250});
    // Up goes to the pressed object, Drop to the one under the pointer, and EndDrag to the dragged
    // one, in that order. B is left last because a lifted touch hovers over nothing.
    EXPECT_EQ(TakeJournal(), (Steps{"A:Up", "B:Drop", "A:EndDrag", "B:Exit"}))
        << "released elsewhere: no click";
}

TEST_F(PointerTest, ReleaseBackOnThePressedTargetClicksAfterASmallMove) {
    Press(0, {300, 250});
    MoveTo(0, {360, 250});  // off A, without dragging far enough back
    MoveTo(0, {302, 252});
    Release(0, {302, 252});
    const Steps j = TakeJournal();
    // Looks for the click alone. The 60-pixel move did start a drag, but A is both the pressed and
    // the dragged object, and the release is back over it.
    EXPECT_NE(std::find(j.begin(), j.end(), "A:Click"), j.end())
        << "A handles drags itself, so its click stays";
}

TEST_F(PointerTest, DragOfAParentEndsThePressOfTheChild) {
    RectTransform* list = MakeRect("List", canvas->transform(), {0, -150}, {300, 150});
    list->gameObject()->AddComponent<Image>();
    list->gameObject()->AddComponent<Recorder>();
    RectTransform* row = MakeRect("Row", list, {0, 0}, {200, 50});
    row->gameObject()->AddComponent<Image>();
    // This component takes presses but not drags, so a drag that starts on the row is passed up to
    // the list, which does handle it.
    row->gameObject()->AddComponent<PressOnly>();

    Press(0, {500, 100});
    MoveTo(0, {500, 140});
    Release(0, {500, 140});
    // The list takes over once the drag starts, so the row gets its Up between BeginDrag and the
    // first Drag, long before the finger lifts, and no click follows. A list can therefore be
    // scrolled from a row without triggering it. Drop also goes to the list, because y 140 is
    // above the row's top edge at 125.
    EXPECT_EQ(TakeJournal(), (Steps{"List:Enter", "Row:Down", "List:BeginDrag", "Row:Up", "List:Drag",
                                    "List:Drop", "List:EndDrag", "List:Exit"}));
}

TEST_F(PointerTest, FingersAreTrackedApart) {
    // Adds the pointer id to the Down, Up and Click entries, which shows which finger caused them.
    a->withIds = b->withIds = true;
    Press(0, {300, 250});
    Press(1, {700, 250});
    MoveTo(1, {760, 250});
    Release(0, {300, 250});
    Release(1, {760, 250});
    const Steps j = TakeJournal();
    // Finger 1 leaves B at x 760 and starts a drag, so its release gives no click, and no second
    // exit either. Finger 0 never moved and clicks as usual in the middle of that drag.
    EXPECT_EQ(j, (Steps{"A:Enter", "A:Down#0", "B:Enter", "B:Down#1", "B:Exit", "B:BeginDrag", "B:Drag",
                        "A:Up#0", "A:Click#0", "A:Exit", "B:Up#1", "B:EndDrag"}));
}

TEST_F(PointerTest, MouseHoversAndItsOtherButtonsDoNotClickButtons) {
    auto* button = a->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A mouse move without a press still produces an Enter. A touch has no such hover, so its
    // Enter comes with the press.
    MoveTo(MousePointer::kLeft, {300, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Enter"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // The recorder hears a click from the right button too, while the Button component ignores it.
    // No Enter or Exit appears around the tap, because the mouse stays over A.
    Tap(MousePointer::kRight, {300, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Down", "A:Up", "A:Click"}));
    EXPECT_EQ(clicks, 0);
    Tap(MousePointer::kLeft, {300, 250});
    EXPECT_EQ(clicks, 1);
    MoveTo(MousePointer::kLeft, {500, 250});
    EXPECT_EQ(TakeJournal(), (Steps{"A:Down", "A:Up", "A:Click", "A:Exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(PointerTest, NonInteractableButtonStillBlocksWhatIsBelow) {
    // Same place and size as A but added later, so it is drawn over A and meets the pointer first.
    RectTransform* cover = MakeRect("Cover", canvas->transform(), {-200, 0}, {100, 100});
    cover->gameObject()->AddComponent<Image>();
    auto* button = cover->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Interaction and raycast blocking are separate settings: the group turns the button off, yet
    // the cover still stops the press from reaching A.
    cover->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(0, {300, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(TakeJournal().empty()) << "A lies under the cover";
    cover->GetComponent<CanvasGroup>()->interactable = true;
    button->set_interactable(false);
    Tap(0, {300, 250});
    EXPECT_EQ(clicks, 0);
    button->set_interactable(true);
    // The last tap must count. It shows that the earlier zeros came from the two switches and not
    // from a button that was never wired up.
    Tap(0, {300, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, WithoutAnEventSystemNothingIsDelivered) {
    // A disabled system also stops being the current one, which is why current() is null at the
    // end.
    EventSystem::current()->set_enabled(false);
    Tap(0, {300, 250});
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(PointerTest, DisablingTheEventSystemReleasesHeldPointers) {
    Press(0, {300, 250});
    MoveTo(0, {360, 250});
    // Drops the entries of the press and the move, so that the next read holds only what disabling
    // causes.
    TakeJournal();
    EventSystem::current()->set_enabled(false);
    // The events arrive from within set_enabled, as no frame runs in between. A pointer left held
    // would keep A pressed and dragged for good.
    EXPECT_EQ(TakeJournal(), (Steps{"A:Up", "A:EndDrag"})) << "no click for a cancelled press";
}

class Thrower : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};
class SelfDestroyer : public Component, public IPointerDownHandler {
public:
    // Destroys the object while the system is still delivering the event to it, along with this
    // component, so nothing here may be touched after the call.
    void OnPointerDown(PointerEventData&) override { Objects::DestroyImmediate(gameObject()); }
};

TEST_F(PointerTest, HandlersThatThrowOrDestroyTheirObjectDoNotStopTheFrame) {
    LogCapture log;
    // Sits on the same object as the recorder. Its exception is caught and logged for this one
    // handler, so the recorder's Down and the later events still come.
    a->gameObject()->AddComponent<Thrower>();
    Tap(0, {300, 250});
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(TakeJournal(), (Steps{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}))
        << "the other handler still runs";

    b->gameObject()->AddComponent<SelfDestroyer>();
    // B is gone as soon as this press is delivered. The move and the release that follow find a
    // pressed object that no longer exists, and the second tap hits an empty place.
    Press(0, {700, 250});
    MoveTo(0, {760, 250});
    Release(0, {760, 250});
    Tap(0, {700, 250});
    // Looked up by name, since the pointer b must not be used any more.
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

}  // namespace
