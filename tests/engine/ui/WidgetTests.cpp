/*
 * Drives the UI widgets through setters and simulated pointer input, then checks what their
 * listeners recorded. The slider cases share a fixture that builds one slider and collects each
 * notified value, while the button, event and trigger cases build their own objects. Expected
 * values follow from screen geometry: rects placed at the canvas centre sit around (500, 250), so
 * a pointer position converts directly to a value. Cases that send pointer input set up an event
 * system and a canvas first.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"

using namespace vl;
using namespace vl::test;

namespace {

// A horizontal slider 200 pixels wide over the screen's middle: its fill and handle areas span it.
class SliderTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        // Centred at x 500 and 200 wide, so a screen x maps to the value (x - 400) / 200 while the
        // range is 0..1.
        RectTransform* root = MakeRect("Volume", canvas->transform(), {0, 0}, {200, 20});
        root->gameObject()->AddComponent<Image>();
        RectTransform* fillArea = Stretch("Fill Area", root);
        fill = Stretch("Fill", fillArea);
        RectTransform* handleArea = Stretch("Handle Area", root);
        handle = MakeRect("Handle", handleArea, {0, 0}, {20, 20});
        handle->gameObject()->AddComponent<Image>();
        slider = root->gameObject()->AddComponent<Slider>();
        slider->fillRect = Ref<RectTransform>(fill);
        slider->handleRect = Ref<RectTransform>(handle);
        // Subscribed before any test body runs, so `changes` holds each notification in order,
        // including repeats that should not have happened.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Canvas::ForceUpdateCanvases();
    }
    // Anchors on the parent's opposite corners with a zero size delta give a rect exactly as large
    // as its parent, whatever that size is.
    static RectTransform* Stretch(const char* name, Transform* parent) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        rt->set_sizeDelta({0, 0});
        return rt;
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ChangesNotifyOnceAndSetWithoutNotifyIsSilent) {
    // The repeated 0.25 adds no entry, and 7 is clamped to the upper limit of 1 before it is
    // stored and reported.
    slider->set_value(0.25f);
    slider->set_value(0.25f);
    slider->set_value(7);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.f})) << "clamped, and only real changes";
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(fill->anchorMax(), Vector2(0.5f, 1)) << "the visuals follow a silent set too";
    EXPECT_EQ(handle->anchorMin(), Vector2(0.5f, 0));

    // With a range of 0..10 and whole numbers on, 3.4 rounds to 3, and 3 / 10 gives the normalized
    // 0.3.
    slider->set_maxValue(10);
    slider->set_wholeNumbers(true);
    slider->set_value(3.4f);
    EXPECT_EQ(slider->value(), 3.f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
    // The fill now grows from the right edge, so its left anchor sits at 1 - 0.3 = 0.7.
    slider->set_direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.7f);
}

TEST_F(SliderTest, MinAboveMaxIsLoggedAndTheValueStaysBetween) {
    LogCapture log;
    slider->set_value(0.5f);
    // With min 2 and max 1 the limits still act as a pair, whichever is larger: 0.5 is pulled up
    // to 1, 5 is pulled down to 2, and 1.5 lies between them and is kept.
    slider->set_minValue(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Slider 'Volume': minValue 2.000000 is above maxValue 1.000000"));
    EXPECT_EQ(slider->value(), 1.f);
    slider->set_value(5);
    EXPECT_EQ(slider->value(), 2.f);
    slider->set_value(1.5f);
    EXPECT_EQ(slider->value(), 1.5f) << "still usable";
    // Raising max to 3 puts the limits back in order, so the count of order errors stays at the
    // one from before.
    slider->set_maxValue(3);
    EXPECT_EQ(log.Count("is above maxValue"), 1);
    // NaN fails every ordered comparison, so it needs its own check: it is logged and the value
    // stays as it was.
    slider->set_value(std::nanf(""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider 'Volume': value is not finite"));
    EXPECT_EQ(slider->value(), 2.f) << "the range 2..3 pulled 1.5 in";
}

TEST_F(SliderTest, PressAndDragMoveTheValue) {
    // The slider spans x 400..600 on screen.
    Press(0, {450, 250});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "a press beside the handle jumps there";
    MoveTo(0, {550, 250});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "no drag threshold for a slider";
    // x 900 would map to 2.5 and is clamped to 1; y 400 is far outside the 20 pixel high slider,
    // yet the drag still counts.
    MoveTo(0, {900, 400});
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "dragging past its end, off it, keeps going to it";
    Release(0, {900, 400});
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.f}));

    // Grabbing the handle off centre does not make it jump.
    Press(0, {605, 250});
    // At value 1 the handle is centred on x 600 and covers 590..610, so the press lands 5 pixels
    // right of its centre. That offset is kept during the drag: 505 - 5 = 500 gives 0.5, where the
    // bare pointer position would give 0.525.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    MoveTo(0, {505, 250});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    Release(0, {505, 250});

    slider->set_interactable(false);
    // An interactable slider would jump to 0.1 here.
    Press(0, {420, 250});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

// Receives the persistent calls a button wired in data makes.
class Panel : public Component {
public:
    // The registered strings are what a persistent call's `method` is matched against. OnClick is
    // left out because the test attaches it by member pointer.
    void Awake() override {
        RegisterReceiver("Play", &Panel::Play);
        RegisterReceiver("AddCoins", &Panel::AddCoins);
    }
    void Play() { log.push_back("Play"); }
    void AddCoins(int n) { log.push_back("AddCoins " + std::to_string(n)); }
    void OnClick() { log.push_back("code"); }
    std::vector<std::string> log;
};

TEST_F(UITest, ButtonListenersFromDataSurviveRemovalOfCodeListeners) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("Play Button", canvas->transform(), {0, 0}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* panel = GameObject::Create("Panel")->AddComponent<Panel>();
    PersistentCall play;
    // One call names a game object and the other a component, so both ways of addressing a
    // receiver are covered. `play` keeps the default mode and passes no argument; `coins` needs
    // Int mode for its 50 to reach AddCoins.
    play.target = Ref<GameObject>(panel->gameObject());
    play.method = "Play";
    PersistentCall coins;
    coins.component = Ref<Component>(panel);
    coins.method = "AddCoins";
    coins.mode = PersistentListenerMode::Int;
    coins.intArgument = 50;
    button->onClick.persistentCalls = {play, coins};

    int lambdaCalls = 0;
    button->onClick.AddListener([&] { ++lambdaCalls; });
    button->onClick.AddListener(panel, &Panel::OnClick);
    Tap(0, {500, 250});
    EXPECT_EQ(panel->log, (std::vector<std::string>{"Play", "AddCoins 50", "code"}))
        << "persistent calls first";
    EXPECT_EQ(lambdaCalls, 1);

    // The result tells whether a listener was found, so removing the same one again gives false.
    EXPECT_TRUE(button->onClick.RemoveListener(panel, &Panel::OnClick));
    EXPECT_FALSE(button->onClick.RemoveListener(panel, &Panel::OnClick));
    // Only the lambda is left to clear here; the two persistent calls are counted separately and
    // still run on the next tap.
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 2);
    panel->log.clear();
    Tap(0, {500, 250});
    EXPECT_EQ(panel->log, (std::vector<std::string>{"Play", "AddCoins 50"}));
    EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(UITest, UIEventListenersGoWithTheirOwnersAndCopiesCarryOnlyDataCalls) {
    LogCapture log;
    UIEvent<float> changed;
    auto* owner = GameObject::Create("Owner")->AddComponent<Panel>();
    std::vector<float> seen;
    // Passing an owner ties the listener to that object's life, so the second Invoke, after the
    // owner is destroyed, adds nothing to `seen`.
    ListenerId id = changed.AddListener(owner, [&](float v) { seen.push_back(v); });
    changed.Invoke(1);
    Objects::DestroyImmediate(owner->gameObject());
    changed.Invoke(2);
    EXPECT_EQ(seen, std::vector<float>{1});
    EXPECT_FALSE(changed.RemoveListener(id + 100));

    GameObject* go = GameObject::Create("Door");
    PersistentCall hide;
    hide.target = Ref<GameObject>(go);
    hide.method = "SetActive";
    // The bool argument keeps its default, and the door ends up inactive, so the call amounts to
    // SetActive(false).
    hide.mode = PersistentListenerMode::Bool;
    PersistentCall missing;
    missing.target = Ref<GameObject>(go);
    missing.method = "Open";
    changed.persistentCalls = {hide, missing};
    changed.AddListener([&](float v) { seen.push_back(v); });
    // The code listener is added before the copy is made; otherwise its absence from the copy
    // would prove nothing.
    UIEvent<float> copy(changed);
    EXPECT_EQ(copy.GetPersistentEventCount(), 2);
    EXPECT_EQ(copy.listenerCount(), 0);
    copy.Invoke(3);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SendMessage Open has no receiver"));
    EXPECT_EQ(seen, std::vector<float>{1}) << "the copy took no code listener";
}

TEST_F(UITest, EventTriggerRaisesItsEntriesWithTheEventData) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("Zone", canvas->transform(), {0, 0}, {300, 300});
    rt->gameObject()->AddComponent<Image>();
    auto* trigger = rt->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData& e) {
        seen.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
    });
    trigger->AddEntry(EventTriggerType::Drag).callback.AddListener([&](PointerEventData& e) {
        seen.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });
    // A second entry of the same type does not replace the first: both run, in the order they were
    // added.
    trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) {
        seen.push_back("down again");
    });
    // The zone covers x 350..650, so the whole gesture stays inside it. The drag reports the step
    // 530 - 500 = 30, and the release adds nothing because no entry asks for it.
    Press(2, {500, 250});
    MoveTo(2, {530, 250});
    Release(2, {530, 250});
    EXPECT_EQ(seen, (std::vector<std::string>{"down 500", "down again", "drag 30"}));
}

}  // namespace
