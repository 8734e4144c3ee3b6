// The camera settings widgets: the percentage a stored value shows, what opening the panel and moving a
// slider store, and the follow camera's distance from the stored zoom.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/character/settings/CameraSensSlider.h"
#include "game/character/settings/PinchToZoom.h"
#include "game/foundation/prefs/GamePreference.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using MainGame::Scripts::GameService::Preference::GamePreference;
using Tarvick::UI::CameraSensSlider;
using Tarvick::UI::CameraZoomSlider;

struct Shown {
    const char* name;
    float stored;
    const char* text;
};
void PrintTo(const Shown& s, std::ostream* os) { *os << s.stored << " -> " << s.text; }
class CameraSettingsPercentage : public ::testing::TestWithParam<Shown> {};

TEST_P(CameraSettingsPercentage, IsAWholePercentageNeverZero) {
    EXPECT_EQ(Tarvick::UI::PercentageText(GetParam().stored), GetParam().text);
}

// The text stays between 1 and 100: 0.005 is half a percent and still shows 1, and 1.5 would be
// 150 but shows 100.
INSTANTIATE_TEST_SUITE_P(Values, CameraSettingsPercentage,
                         ::testing::Values(Shown{"zero", 0.f, "1"}, Shown{"under_a_hundredth", 0.005f, "1"},
                                           Shown{"half", 0.5f, "50"}, Shown{"full", 1.f, "100"},
                                           Shown{"over_the_range", 1.5f, "100"}),
                         vl::test::CaseName{});

class CameraSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        // Fetched once the temporary store is open, so the values a test sets go there.
        prefs = GamePreference::Instance();
    }
    void TearDown() override {
        // The engine goes first, so that anything a component does with the preferences while it
        // is torn down still finds the store open.
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
    }

    // A slider on its own object under a panel that carries `W`, and a label.
    template <class W>
    W* MakeWidget(vl::Slider*& slider, vl::Text*& label) {
        vl::GameObject* panel = vl::GameObject::Create("Panel");
        vl::GameObject* sliderObject = vl::GameObject::Create("Slider");
        sliderObject->transform()->SetParent(panel->transform());
        slider = sliderObject->AddComponent<vl::Slider>();
        label = vl::GameObject::Create("Label")->AddComponent<vl::Text>();
        // Opened after the slider and label exist and just before the widget is added. The widget
        // then wakes when the function returns, with both of its references already set.
        vl::Engine::WakeBatch batch;
        W* widget = panel->AddComponent<W>();
        widget->slider = slider;
        widget->textValue = label;
        return widget;
    }
    static void Frames(int n) { vl::Engine::RunFrames(n, 1.f / 60.f); }

    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> prefs;
};

TEST_F(CameraSettingsTest, OpeningShowsTheStoredSensitivityWithoutRewritingIt) {
    prefs->SetCameraSens(0.3f);
    vl::Slider* slider = nullptr;
    vl::Text* label = nullptr;
    auto* widget = MakeWidget<CameraSensSlider>(slider, label);
    int raised = 0;
    // Subscribed before the first frame, so an event raised while the stored value is put on the
    // slider would be counted. Opening the panel must not look like a change by the user.
    auto connection = widget->OnSensChanged.Subscribe([&](float) { ++raised; });
    Frames(1);
    EXPECT_FALSE(slider->gameObject()->activeSelf()) << "hidden until the stored value is on it";
    Frames(1);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(label->text(), "30");
    EXPECT_EQ(raised, 0);

    float percentage = 0.f;
    auto shown = widget->OnSensChanged.Subscribe([&](float value) { percentage = value; });
    // Moving the slider takes effect within this call: no frame runs before the checks. The store
    // receives the fraction 0.75, while the event and the label carry the percentage 75.
    slider->set_value(0.75f);
    EXPECT_FLOAT_EQ(prefs->GetCameraSens(), 0.75f);
    EXPECT_EQ(label->text(), "75");
    EXPECT_FLOAT_EQ(percentage, 75.f);
}

TEST_F(CameraSettingsTest, ZoomOutsideTheRangeStaysStoredAndMovingTheSliderStores) {
    prefs->SetCameraZoom(1.5f);
    vl::Slider* slider = nullptr;
    vl::Text* label = nullptr;
    MakeWidget<CameraZoomSlider>(slider, label);
    // The same two frames the sensitivity widget needs: it is still hidden after the first and
    // shows its value after the second.
    Frames(2);
    // The slider holds the clamped 1, while the store must keep 1.5 until the user moves it.
    // Writing the shown value back on opening would change a setting nobody touched.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(label->text(), "100");
    EXPECT_FLOAT_EQ(prefs->GetCameraZoom(), 1.5f) << "opening does not store the clamped value";
    slider->set_value(0.25f);
    EXPECT_FLOAT_EQ(prefs->GetCameraZoom(), 0.25f);
    EXPECT_EQ(label->text(), "25");
}

struct Zoom {
    const char* name;
    float stored;  // < 0: never stored
    float distance;
};
void PrintTo(const Zoom& z, std::ostream* os) { *os << z.stored << " -> " << z.distance << " m"; }
class CameraSettingsZoom : public CameraSettingsTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(CameraSettingsZoom, DistanceFollowsTheStoredZoomClamped) {
    // A negative value leaves the preference unset, so that case reads the default zoom.
    if (GetParam().stored >= 0.f) prefs->SetCameraZoom(GetParam().stored);
    vl::GameObject* follow = vl::GameObject::Create("Follow");
    auto* camera = follow->AddComponent<vl::VirtualCamera>();
    auto* zoom = follow->AddComponent<Tarvick::UI::PinchToZoom>();
    // No wake batch is open here, so the camera is assigned after the component was added. The
    // distance is therefore checked after a frame has run.
    zoom->thirdPersonFollow = camera;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->cameraDistance, GetParam().distance);
    if (GetParam().stored >= 0.f) {
        EXPECT_FLOAT_EQ(prefs->GetCameraZoom(), GetParam().stored) << "left as stored";
    }
}

// A stored 0 gives 2 m and a stored 1 gives 4 m. A value of 1.5 stops at 4 m instead of moving
// further out, and with nothing stored the camera stands in between, at 2.8 m.
INSTANTIATE_TEST_SUITE_P(Stored, CameraSettingsZoom,
                         ::testing::Values(Zoom{"default", -1.f, 2.8f}, Zoom{"none", 0.f, 2.f},
                                           Zoom{"full", 1.f, 4.f}, Zoom{"over_the_range", 1.5f, 4.f}),
                         vl::test::CaseName{});

}  // namespace
}  // namespace character_test
