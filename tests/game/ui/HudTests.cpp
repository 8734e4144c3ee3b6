// The in-game HUD: the screen's observers and skip buttons, the settings panel and its pause, the run
// timer's text, the vibration switch, the volume sliders, the hide-interface button, the two touch hints
// and the warning icon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Handheld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/TimerManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/effects/UIEffect.h"
#include "game/ui/hud/AudioSlider.h"
#include "game/ui/hud/InGameScreen.h"
#include "game/ui/hud/JoystickTutorial.h"
#include "game/ui/hud/PingPongMoveUI.h"
#include "game/ui/hud/SettingsInGame.h"
#include "game/ui/hud/ShowHideUIBtn.h"
#include "game/ui/hud/UITimer.h"
#include "game/ui/hud/VibrationSwitch.h"
#include "game/ui/hud/WarningIconTween.h"
#include "tests/game/ui/HudTest.h"
#include "tests/support/CaseName.h"

namespace hud_test {
namespace {

using namespace MainGame::UI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- the in-game screen ----

class Screen : public HudTest {
protected:
    // An observer switching `target`, which starts inactive.
    InGameObserver* Observer(const std::string& name, vl::GameObject*& target) {
        // The target is handed back through the reference parameter and the observer as the
        // result, since tests check the one and destroy the other. The observer sits on its own
        // active object, so switching the target leaves it alone.
        target = vl::GameObject::Create(name + " target");
        target->SetActive(false);
        auto* observer = vl::GameObject::Create(name)->AddComponent<InGameObserver>();
        observer->obj = target;
        return observer;
    }
    // The type parameter lets the lava variant be built through the same steps.
    template <class T = InGameScreen>
    T* MakeScreen() {
        vl::GameObject* go = UIObject("InGameScreen");
        auto* screen = go->AddComponent<T>();
        // Activation is what makes the screen collect its observers, so they have to exist before
        // MakeScreen is called.
        go->SetActive(true);
        return screen;
    }
};

// The log is compared before the screen closes, so it covers the opening alone.
TEST_F(Screen, EnablingSwitchesTheObserversOnAndAsksForTheBannerDisablingSwitchesThemOff) {
    vl::GameObject *a = nullptr, *b = nullptr;
    Observer("A", a);
    Observer("B", b);
    InGameScreen* screen = MakeScreen();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(screen->objs.size(), 2u);
    EXPECT_THAT(calls, ElementsAre("ShowBanner on"));
    screen->gameObject()->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// Two kinds of loss are covered: an observer destroyed while the screen is closed, and one
// destroyed while the open screen still holds it.
TEST_F(Screen, ObserversAreFoundAnewAtTheNextOpenAndADestroyedOneIsSkipped) {
    vl::GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    InGameObserver* first = Observer("A", a);
    Observer("B", b);
    InGameScreen* screen = MakeScreen();
    screen->gameObject()->SetActive(false);

    vl::Objects::DestroyImmediate(first->gameObject());
    Observer("C", c);
    screen->gameObject()->SetActive(true);
    // B and the new C are counted, and A's observer is gone. A list that was kept or appended to
    // would not come out at two.
    EXPECT_EQ(screen->objs.size(), 2u);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(a->activeSelf());  // its observer is gone: nobody switches it

    vl::GameObject* bObserver = vl::GameObject::Find("B");
    vl::Objects::DestroyImmediate(bObserver);  // gone while the screen holds it
    // Closing walks a list with a dead entry for B. It must pass over that entry and still reach
    // C, while B's target stays on because nothing is left to switch it.
    screen->gameObject()->SetActive(false);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(Screen, TheLavaScreenRunsTheSameCodeAndSkipButtonsPassTheirNumber) {
    vl::GameObject* a = nullptr;
    Observer("A", a);
    LavaGameScreen* screen = MakeScreen<LavaGameScreen>();
    EXPECT_TRUE(a->activeSelf());
    // The argument is spelled as std::int32_t to match the parameter type of the checkpoint call
    // it ends up in.
    screen->gameObject()->SendMessage("SkipAndRespawnCheckpoint", std::int32_t{3});
    EXPECT_THAT(calls, ElementsAre("ShowBanner on", "SkipAndRespawnCheckpoint 3"));
}

// ---- the settings panel ----

class Settings : public HudTest {
protected:
    // The effect is assigned while the HUD is inactive, so it is in place when the component
    // wakes. The panel was made inactive itself, and activating its parent does not open it.
    void SetUp() override {
        HudTest::SetUp();
        vl::GameObject* hud = UIObject("HUD");
        panel = UIObject("Settings", hud->transform());
        effect = panel->AddComponent<UIEffect>();
        panel->AddComponent<PauseWindowGame>();
        settings = hud->AddComponent<SettingsInGame>();
        settings->effect = effect;
        hud->SetActive(true);
    }
    vl::GameObject* panel = nullptr;
    UIEffect* effect = nullptr;
    SettingsInGame* settings = nullptr;
};

// The flag of Close means continue: false pauses and opens the panel, true resumes and closes it.
TEST_F(Settings, PauseOpensThePanelAndContinueClosesItAfterItsAnimation) {
    settings->Close(false);
    EXPECT_EQ(game.state, GameState::Paused);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Paused is set twice, by the settings and by the pause window that sits on the panel.
    EXPECT_THAT(calls, ElementsAre("Click", "SetState Paused", "PauseTimer", "SetState Paused"));
    // Lets the opening animation finish, so the closing one is timed from a settled panel.
    Seconds(0.5f);

    calls.clear();
    settings->Close(true);
    EXPECT_EQ(game.state, GameState::Playing);
    // The pause window's own change to Playing is not in the log yet; it comes when the panel
    // really goes inactive.
    EXPECT_THAT(calls, ElementsAre("Click", "SetState Playing", "ResumeTimer"));
    // 15 frames in, the panel is still visible; 6 more, at 0.35 s, and it is gone. The closing
    // animation therefore ends between these two points.
    Seconds(0.25f);
    EXPECT_TRUE(panel->activeInHierarchy());
    Seconds(0.1f);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(calls.back(), "SetState Playing");  // the pause window, as it closes
}

// Sends the message by method name with a bool, as a button wired by name would, and expects the
// same states as the direct calls.
TEST_F(Settings, ButtonsReachThePanelByName) {
    settings->gameObject()->SendMessage("Close", false);
    EXPECT_EQ(game.state, GameState::Paused);
    settings->gameObject()->SendMessage("Close", true);
    EXPECT_EQ(game.state, GameState::Playing);
}

// The exact list fixes the order: the scene request comes first, so it does not depend on the ad
// being shown or finished.
TEST_F(Settings, ReturnToMenuAsksForTheLobbyBeforeTheInterstitial) {
    settings->ReturnMenu();
    EXPECT_THAT(calls, ElementsAre("Click", "LoadSceneIndex 1", "ShowInter return_lobby"));
}

// With three slots empty, pausing must still open the panel. The log stays empty because the code
// has no way left to reach the doubles.
TEST_F(Settings, WithoutServicesNothingThrows) {
    IGameManager::Instance.reset();
    ITimerManager::Instance.reset();
    IAudioService::instance.reset();
    settings->Close(false);
    settings->ReturnMenu();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_THAT(calls, IsEmpty());
}

// ---- the run timer's text ----

TEST_F(HudTest, TheTimerTextShowsTheRunTimerEveryFrame) {
    // Stored before the manager exists, so the manager can pick it up: 75.5 s is 1 minute, 15
    // seconds and 50 hundredths, shown as 01:15:50.
    MainGame::Scripts::GameService::Preference::GamePreference::Instance()->SetTime(
        75.5f, vl::Engine::ActiveScene().name(), -1);
    vl::GameObject* go = vl::GameObject::Create("TimerManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<TimerManager>();
    // Set while the object is inactive, so that waking it does not start the run and the test
    // keeps control of the clock.
    manager->autoStart = false;
    go->SetActive(true);
    manager->StartTimer();
    // Paused at once, so the frame below adds no time and the text can be compared exactly.
    manager->PauseTimer();

    vl::GameObject* hud = UIObject("Timer");
    auto* text = hud->AddComponent<vl::Text>();
    hud->AddComponent<UITimer>()->timerText = text;
    hud->SetActive(true);
    Frame();
    // The fixture's fake timer would answer 00:00:00, so this text can only come from the real
    // manager.
    EXPECT_EQ(text->text(), "01:15:50");
}

// ---- the vibration switch ----

class Vibration : public HudTest {
protected:
    VibrationSwitch* MakeSwitch() {
        vl::GameObject* go = UIObject("Vibration");
        slider = go->AddComponent<vl::Slider>();
        auto* s = go->AddComponent<VibrationSwitch>();
        go->SetActive(true);
        // The stored setting is applied in Start, which needs a frame after activation.
        Frame();  // Start
        return s;
    }
    // The default of -1 separates a setting that was not stored from a stored 0 or 1.
    static int Stored() { return vl::PlayerPrefs::GetInt("setting_vibrate", -1); }
    vl::Slider* slider = nullptr;
};

// One pass through off, on and off again, checking at each step the flag or the stored number, the
// buzz count and the slider's slide.
TEST_F(Vibration, StartsFromTheStoredSettingAndTogglesStoringOneAndZero) {
    MainGame::Scripts::GameService::Preference::GamePreference::Instance()->SetEnableVibrate(false);
    VibrationSwitch* sw = MakeSwitch();
    EXPECT_FALSE(sw->IsVibrationEnabled);
    EXPECT_EQ(Stored(), 0);

    sw->SwitchVibration();
    EXPECT_TRUE(sw->IsVibrationEnabled);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(vl::Handheld::vibrationCount(), 1);
    // 15 frames are half of a 0.5 s slide, where out-quad has reached 1 - 0.5 * 0.5 = 0.75.
    Seconds(0.25f);
    EXPECT_GT(slider->value(), 0.5f);  // out-quad: past half way at half time
    EXPECT_LT(slider->value(), 1.f);
    // 33 frames in total, a little past the end of the slide, so the exact end value can be
    // compared.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);

    sw->SwitchVibration();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(vl::Handheld::vibrationCount(), 1);  // no buzz when turned off
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);

    // With the setting off, a direct request is ignored too and the count stays at 1.
    sw->Vibrate();
    EXPECT_EQ(vl::Handheld::vibrationCount(), 1);
}

// The count of 1 at the end comes from the explicit Vibrate call, so starting with the setting on
// does not buzz.
TEST_F(Vibration, AStoredOnSlidesTheSwitchOn) {
    MainGame::Scripts::GameService::Preference::GamePreference::Instance()->SetEnableVibrate(true);
    VibrationSwitch* sw = MakeSwitch();
    EXPECT_TRUE(sw->IsVibrationEnabled);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    sw->Vibrate();
    EXPECT_EQ(vl::Handheld::vibrationCount(), 1);
}

// ---- the volume sliders ----

class Volume : public HudTest {
protected:
    // The slider and the volume component are siblings under an inactive panel. Activating the
    // panel last wakes both together, after the fields are set.
    AudioSlider* MakeSlider(bool isMusic) {
        vl::GameObject* panel = UIObject("Panel");
        sliderObject = UIObject("MusicSlider", panel->transform());
        slider = sliderObject->AddComponent<vl::Slider>();
        sliderObject->SetActive(true);
        vl::GameObject* go = UIObject("MusicVolume", panel->transform());
        text = go->AddComponent<vl::Text>();
        auto* volume = go->AddComponent<AudioSlider>();
        volume->slider = slider;
        volume->isMusic = isMusic;
        volume->textValue = text;
        go->SetActive(true);
        panel->SetActive(true);
        return volume;
    }
    vl::GameObject* sliderObject = nullptr;
    vl::Slider* slider = nullptr;
    vl::Text* text = nullptr;
};

// Writing the level to the slider in Start must not come back as a change, or opening the panel
// would store the setting again. The empty log shows that it does not.
TEST_F(Volume, StartTakesTheStoredLevelWithoutWritingItBackAndShowsTheSliderAFrameLater) {
    audio.music = 0.3f;
    MakeSlider(true);
    Frame();  // Start
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(text->text(), "30");
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(sliderObject->activeSelf());
    Frame();
    EXPECT_TRUE(sliderObject->activeSelf());

    // From here on a change counts as the user's: it is passed to the audio service and the text
    // follows.
    slider->set_value(0.75f);
    EXPECT_THAT(calls, ElementsAre("ChangedMusic " + std::to_string(0.75f)));
    EXPECT_EQ(text->text(), "75");
}

TEST_F(Volume, TheEffectsSliderStoresTheEffectsLevel) {
    audio.sound = 1.f;
    MakeSlider(false);
    // Two frames: the first runs Start, which hides the slider, and the second shows it again.
    Frames(2);
    slider->set_value(0.2f);
    EXPECT_THAT(calls, ElementsAre("ChangedSound " + std::to_string(0.2f)));
}

struct VolumeText {
    const char* name;
    float value;
    const char* text;
};
void PrintTo(const VolumeText& c, std::ostream* os) { *os << c.name << " " << c.value << " -> " << c.text; }

class VolumeTexts : public Volume, public ::testing::WithParamInterface<VolumeText> {};

// UpdateVolume is called directly, so that a value above 1 arrives as it is and is not limited by
// the slider first.
TEST_P(VolumeTexts, ShowWholePercentsClampedToTheRange) {
    AudioSlider* volume = MakeSlider(true);
    Frames(2);
    calls.clear();
    volume->UpdateVolume(GetParam().value);
    EXPECT_EQ(text->text(), GetParam().text);
    // The clamp applies to the text alone: 1.5 shows "100", but the service is still given 1.5.
    EXPECT_THAT(calls, ElementsAre("ChangedMusic " + std::to_string(GetParam().value)));
}

INSTANTIATE_TEST_SUITE_P(Levels, VolumeTexts,
                         ::testing::Values(VolumeText{"silent", 0.f, "0"},
                                           VolumeText{"below_a_half_percent", 0.004f, "0"},
                                           VolumeText{"half", 0.5f, "50"},
                                           VolumeText{"over_the_top", 1.5f, "100"}),
                         vl::test::CaseName{});

// No slider is assigned, so the component has to use the one on its own object. Hiding that slider
// would switch off the component along with it.
TEST_F(Volume, OnTheSliderItselfItDoesNotHideTheSlider) {
    vl::GameObject* go = UIObject("Slider");
    slider = go->AddComponent<vl::Slider>();
    go->AddComponent<AudioSlider>();
    go->SetActive(true);
    Frames(2);
    EXPECT_TRUE(go->activeSelf());
    // Both fake levels start at 1, so the result is the same whichever of them the component
    // reads.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

// ---- the hide-interface button ----

TEST_F(HudTest, TheInterfaceButtonHidesOnTheFirstClickAndShowsRedWithUIOnTheSecond) {
    vl::GameObject* canvasObject = UIObject("Controls");
    auto* canvas = canvasObject->AddComponent<vl::Canvas>();
    canvasObject->SetActive(true);
    vl::GameObject* go = UIObject("HideUI");
    auto* image = go->AddComponent<vl::Image>();
    auto* button = go->AddComponent<vl::Button>();
    auto* label = go->AddComponent<vl::Text>();
    label->set_text("Hide");
    auto* toggle = go->AddComponent<ShowHideUIBtn>();
    toggle->button = button;
    toggle->targetImage = image;
    toggle->Text = label;
    // The empty second entry stands for an unassigned canvas, which the toggle has to pass over.
    toggle->canvases = {vl::Ref<vl::Canvas>(canvas), vl::Ref<vl::Canvas>()};
    go->SetActive(true);

    button->onClick.Invoke();
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    EXPECT_EQ(label->text(), "");
    // The test added no CanvasGroup, so finding one shows that the toggle adds it when it is
    // needed.
    auto* group = canvasObject->GetComponent<vl::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(toggle->isRed);

    button->onClick.Invoke();
    EXPECT_EQ(image->color, vl::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(label->text(), "UI");
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(toggle->isRed);
}

// ---- the touch hints ----

class Hints : public HudTest {
protected:
    // The centre is off the origin on both axes, so a path that left it out would miss the
    // expected positions.
    JoystickTutorial* MakeFinger() {
        vl::GameObject* go = UIObject("JoystickTutorial");
        finger = vl::RectTransform::Create("Finger", go->transform());
        auto* hint = go->AddComponent<JoystickTutorial>();
        hint->fingerIcon = finger;
        hint->infinityCenter = {40.f, -20.f};
        go->SetActive(true);
        return hint;
    }
    vl::RectTransform* finger = nullptr;
};

// The path is x = 40 + 100 sin t and y = -20 + 100 sin t cos t. After 30 frames t is about 0.5,
// which puts the finger near (87.9, 22.1).
TEST_F(Hints, TheFingerDrawsAFigureEightWithOneRoutine) {
    JoystickTutorial* hint = MakeFinger();
    EXPECT_EQ(MainGame::UI::IJoystickTutorial::Instance.get(), hint);
    Frames(30);
    EXPECT_EQ(vl::RunningCoroutineCount(hint), 1);
    const float t = hint->t;
    EXPECT_NEAR(t, 30 * kDt, 1e-4f);  // the step at enable adds nothing: no frame has passed
    EXPECT_NEAR(finger->anchoredPosition().x, 40.f + 100.f * std::sin(t), 1e-3f);
    EXPECT_NEAR(finger->anchoredPosition().y, -20.f + 100.f * std::sin(t) * std::cos(t), 1e-3f);
}

// 6.28 plus one frame is about 6.297, past two pi (about 6.283). The phase is set to 0 and does
// not keep the remainder of about 0.014, so the finger is back at the centre.
TEST_F(Hints, ThePhaseWrapsToZeroPastTwoPi) {
    JoystickTutorial* hint = MakeFinger();
    hint->t = 6.28f;
    Frame();
    EXPECT_FLOAT_EQ(hint->t, 0.f);
    EXPECT_NEAR(finger->anchoredPosition().x, 40.f, 1e-4f);
    Frame();
    EXPECT_NEAR(hint->t, kDt, 1e-6f);
}

TEST_F(Hints, HidingStopsTheFingerAndShowingStartsOneRoutineAgain) {
    JoystickTutorial* hint = MakeFinger();
    Frame();
    hint->HideTutorial();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_EQ(vl::RunningCoroutineCount(hint), 0);
    hint->ShowTutorial();
    // The second call, while the hint is already showing, must not add a routine: two of them
    // would advance the phase twice per frame.
    hint->ShowTutorial();
    Frame();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(vl::RunningCoroutineCount(hint), 1);
}

// One leg takes a second and the hand turns round at each point, so whole seconds land on B and
// then on A again.
TEST_F(Hints, TheSlidingHandStartsHiddenAndSwingsBetweenItsPoints) {
    vl::GameObject* go = UIObject("PingPong");
    auto* hand = vl::RectTransform::Create("Hand", go->transform());
    auto* hint = go->AddComponent<PingPongMoveUI>();
    hint->targetImage = hand;
    hint->pointA = {-100.f, 0.f};
    hint->pointB = {100.f, 0.f};
    go->SetActive(true);
    EXPECT_FALSE(hint->shown());
    EXPECT_EQ(MainGame::UI::IPingPongMoveUI::Instance.get(), hint);

    hint->Show();
    EXPECT_TRUE(hint->shown());
    // Checked before any frame runs: Show itself puts the hand on A.
    EXPECT_EQ(hand->anchoredPosition(), vl::Vector2(-100.f, 0.f));
    Seconds(1.f);
    EXPECT_NEAR(hand->anchoredPosition().x, 100.f, 1e-3f);
    Seconds(1.f);
    EXPECT_NEAR(hand->anchoredPosition().x, -100.f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(hand->anchoredPosition().x, 0.f, 1e-3f);  // in-out sine: half way at half time

    hint->Hide();
    EXPECT_FALSE(hint->shown());
    EXPECT_FALSE(hint->moveTween.IsActive());
    // Hide left the hand half way, so standing on A now shows that Show resets the position and
    // does not resume the old swing.
    hint->Show();
    EXPECT_EQ(hand->anchoredPosition(), vl::Vector2(-100.f, 0.f));  // starts again from A
}

// ---- the warning icon ----

TEST_F(HudTest, TheWarningIconShakesAtOnceAndEveryThreeSecondsThenStandsStraight) {
    vl::GameObject* go = UIObject("Warning");
    go->AddComponent<WarningIconTween>();
    go->SetActive(true);
    // Euler angles are read as 0 to 360, so a lean to the other side of 10 degrees appears as 350.
    // Folding it to -10 lets the comparisons below tell the sides apart.
    auto angle = [go] {
        float z = go->transform()->localEulerAngles().z;
        return z > 180.f ? z - 360.f : z;
    };
    Frames(3);
    EXPECT_GT(angle(), 1.f);
    Seconds(0.45f);
    // An exact comparison: the shake has to end on the identity rotation itself, with no small
    // angle left over.
    EXPECT_EQ(go->transform()->localRotation(), vl::Quaternion::identity);
    Seconds(2.5f);  // 3.0 s
    Frames(3);
    EXPECT_GT(angle(), 1.f);
    Seconds(0.5f);
    EXPECT_EQ(go->transform()->localRotation(), vl::Quaternion::identity);
}

}  // namespace
}  // namespace hud_test
