// The lava map's height bar: its range from the start point to the goal, the lava's fraction, the icons on
// the track, the danger shake of the player's icon and the heat overlay's distance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/foundation/ports/IHeatScreenEffect.h"
#include "game/ui/hud/HeightProgressUI.h"
#include "tests/game/ui/HudTest.h"
#include "tests/support/CaseName.h"

namespace hud_test {

// The course's heat overlay as the bar sees it: the distances it was given.
class FakeHeat : public vl::Component, public MainGame::UI::IHeatScreenEffect {
public:
    // One entry per UpdateEffect call, oldest first, so the size also tells how many frames
    // reached the overlay.
    std::vector<float> distances;
    void UpdateEffect(float distance) override { distances.push_back(distance); }
};

namespace {

using MainGame::UI::HeightProgressUI;

// Course places the scene's markers and Bar builds the widget. The bar gets no reference to the
// markers, so names and the Player tag are its only link to them.
class HeightBar : public HudTest {
protected:
    static vl::Transform* Marker(const char* name, float y) {
        vl::GameObject* go = vl::GameObject::Create(name);
        go->transform()->set_position({0.f, y, 0.f});
        return go->transform();
    }
    // StartLava at 0 and GoalLava at 20, with the player and the lava at these heights. A player at 10
    // sits half way up: its icon's place on the track is the origin.
    void Course(float playerY, float lavaY, const char* startName = "StartLava") {
        Marker(startName, 0.f);
        Marker("GoalLava", 20.f);
        lava = Marker("LavaRising", lavaY);
        player = Marker("Racer", playerY);
        // The object is called Racer, so the tag is what marks it as the player, not its name.
        player->gameObject()->set_tag("Player");
    }
    // The root stays inactive until the end, so activating the children earlier wakes nothing
    // before the fields are set. trackRect is left unset on purpose: the first test expects the
    // bar to choose Fill Area by itself.
    HeightProgressUI* Bar() {
        vl::GameObject* root = UIObject("LavaGameScreen");
        vl::GameObject* barObject = UIObject("Progress", root->transform());
        auto* rt = dynamic_cast<vl::RectTransform*>(barObject->transform());
        // Fill Area stretches over this rect with no extra size, so the track is 400 units tall
        // and runs from -200 to 200 around its centre.
        rt->set_sizeDelta({40.f, 400.f});
        slider = barObject->AddComponent<vl::Slider>();
        fillArea = vl::RectTransform::Create("Fill Area", barObject->transform());
        fillArea->set_anchorMin({0.f, 0.f});
        fillArea->set_anchorMax({1.f, 1.f});
        fillArea->set_sizeDelta({0.f, 0.f});
        auto* fill = vl::RectTransform::Create("Fill", fillArea);
        slider->fillRect = fill;
        vl::GameObject* charObject = UIObject("CharIcon", root->transform());
        charIcon = charObject->AddComponent<vl::Image>();
        charObject->SetActive(true);
        vl::GameObject* goalObject = UIObject("GoalIcon", root->transform());
        goalIcon = goalObject->AddComponent<vl::Image>();
        goalObject->SetActive(true);
        heat = root->AddComponent<FakeHeat>();
        bar = root->AddComponent<HeightProgressUI>();
        bar->progress = slider;
        bar->charIcon = charIcon;
        bar->goalIcon = goalIcon;
        // heat is passed twice because it is both the engine component and, converted, the
        // interface the bar calls.
        bar->heatScreenEffect = vl::Ref<MainGame::UI::IHeatScreenEffect>(heat, heat);
        barObject->SetActive(true);
        root->SetActive(true);
        return bar;
    }
    vl::RectTransform* CharRect() const { return dynamic_cast<vl::RectTransform*>(charIcon->transform()); }

    vl::Transform* lava = nullptr;
    vl::Transform* player = nullptr;
    vl::Slider* slider = nullptr;
    vl::RectTransform* fillArea = nullptr;
    vl::Image* charIcon = nullptr;
    vl::Image* goalIcon = nullptr;
    FakeHeat* heat = nullptr;
    HeightProgressUI* bar = nullptr;
};

// Lava at 10 on a course from 0 to 20 gives 0.5, and the player at 13 is 3 away from it.
TEST_F(HeightBar, ShowsTheLavaAsAFractionOfTheCourseAndTellsTheOverlayEveryFrame) {
    Course(13.f, 10.f);
    vl::LogCapture log;
    Bar();
    Frames(3);
    EXPECT_FLOAT_EQ(bar->minY, 0.f);
    EXPECT_FLOAT_EQ(bar->maxY, 20.f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The count is asserted first, since the loop below would pass on an empty list.
    ASSERT_EQ(heat->distances.size(), 3u);
    for (float d : heat->distances) EXPECT_FLOAT_EQ(d, 3.f);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning,
                             "[HeightProgressUI] trackRect not assigned - auto assigned to Fill Area"));
    EXPECT_EQ(bar->trackRect.get(), fillArea);
    EXPECT_EQ(charIcon->transform()->parent(), fillArea);
    EXPECT_EQ(goalIcon->transform()->parent(), fillArea);

    // The lava is now past the goal: 25 / 20 would be 1.25, and the slider must stop at 1. The
    // overlay gets the absolute distance, |13 - 25| = 12.
    lava->set_position({0.f, 25.f, 0.f});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_FLOAT_EQ(heat->distances.back(), 12.f);  // below the lava counts the same
}

TEST_F(HeightBar, IconsGlideUpTheTrackTowardTheirTargets) {
    Course(20.f,
           -10.f);  // the player at the goal's height (the top of the 400-unit track), far from the lava
    Bar();
    Frame();
    const float firstStep = CharRect()->anchoredPosition().y;
    // At a rate of 12 per second, a frame of 1/60 s covers a fifth of the way from 0 to 200, so
    // the icon stands near 40.
    EXPECT_NEAR(firstStep, 200.f * (12.f / 60.f), 0.5f);
    // With a fifth of the rest covered per frame, 120 more frames leave far less than the
    // tolerance of 0.5.
    Seconds(2.f);
    EXPECT_NEAR(CharRect()->anchoredPosition().y, 200.f, 0.5f);
    auto* goalRect = dynamic_cast<vl::RectTransform*>(goalIcon->transform());
    EXPECT_NEAR(goalRect->anchoredPosition().y, 200.f, 0.5f);
}

TEST_F(HeightBar, WithoutTheLavaNothingIsUpdated) {
    Marker("StartLava", 0.f);
    Marker("GoalLava", 20.f);
    Marker("Racer", 5.f)->gameObject()->set_tag("Player");
    Bar();
    // A value that no lava position in this test produces, so a stray update would show.
    slider->set_value(0.25f);
    Frames(5);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_TRUE(heat->distances.empty());
    // The player at 5 is a quarter of the way up, which would pull the icon toward -100; staying
    // at zero shows that it was not moved.
    EXPECT_EQ(CharRect()->anchoredPosition(), vl::Vector2::zero);

    Marker("LavaRising", 10.f);  // found as soon as it appears
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(heat->distances.size(), 1u);
}

// With the start at 4 and the goal at 20 the course is 16 long, and the lava at 10 has covered 6
// of it. The point is moved before the bar exists, so 4 is the only height it can read.
TEST_F(HeightBar, ASceneWithOnlyAStartPointGetsItsRangeFromTheFirstFrame) {
    Course(13.f, 10.f, "StartPoint");
    vl::GameObject::Find("StartPoint")->transform()->set_position({0.f, 4.f, 0.f});
    Bar();
    Frame();
    EXPECT_FLOAT_EQ(bar->minY, 4.f);
    EXPECT_FLOAT_EQ(slider->value(), 6.f / 16.f);
}

// Both start markers exist here. Taking the StartPoint instead would make minY 8.
TEST_F(HeightBar, StartLavaIsTakenAtStartAndWinsOverAStartPoint) {
    Course(13.f, 10.f);
    Marker("StartPoint", 8.f);
    Bar();
    Frame();
    EXPECT_FLOAT_EQ(bar->minY, 0.f);
}

// distance is how far the lava is placed below the player.
struct Danger {
    const char* name;
    float distance;
    bool shakes;
};
void PrintTo(const Danger& c, std::ostream* os) { *os << c.name << " d=" << c.distance; }

class DangerShake : public HeightBar, public ::testing::WithParamInterface<Danger> {};

TEST_P(DangerShake, RunsExactlyAboveFivePercentDanger) {
    Course(10.f, 10.f - GetParam().distance);
    Bar();
    Frame();
    EXPECT_EQ(bar->shakeTween.IsActive(), GetParam().shakes);
}

INSTANTIATE_TEST_SUITE_P(Distances, DangerShake,
                         ::testing::Values(Danger{"close", 10.f, true}, Danger{"touching", 0.f, true},
                                           Danger{"just_out", 14.5f, false},
                                           Danger{"at_the_edge", 15.f, false}, Danger{"far", 40.f, false}),
                         vl::test::CaseName{});

// The player at 10 has its resting place at the origin, so the whole offset measured below comes
// from the shake.
TEST_F(HeightBar, TheShakeIsScaledByTheDangerAndEndsByItself) {
    Course(10.f, 0.f);
    Bar();
    Frame();
    ASSERT_TRUE(bar->shakeTween.IsActive());
    float largest = 0.f;
    // The position is read before each step, so the loop covers the results of the first 11 frames
    // and ends after the twelfth, 0.2 s in.
    for (int i = 0; i < 11; ++i) {
        largest = std::max(largest, CharRect()->anchoredPosition().magnitude());
        Frame();
    }
    EXPECT_GT(largest, 1.f);
    EXPECT_LE(largest, 10.f / 3.f + 1e-3f);  // strength 10 x 1/3
    EXPECT_FALSE(bar->shakeTween.IsActive());
    Frame();
    EXPECT_TRUE(bar->shakeTween.IsActive());  // still in danger: the next shake
}

TEST_F(HeightBar, LeavingTheDangerStopsTheShakeWithTheIconBackAtTheOrigin) {
    Course(10.f, 8.f);
    Bar();
    Frames(3);
    ASSERT_TRUE(bar->shakeTween.IsActive());
    // Without a real displacement here, the zero checked after the lava drops would prove nothing.
    ASSERT_NE(CharRect()->anchoredPosition(), vl::Vector2::zero);
    // This puts the lava 30 below the player, well out of the danger range.
    lava->set_position({0.f, -20.f, 0.f});
    Frame();
    EXPECT_FALSE(bar->shakeTween.IsActive());
    EXPECT_EQ(CharRect()->anchoredPosition(), vl::Vector2::zero);
    Frames(3);
    EXPECT_EQ(CharRect()->anchoredPosition(), vl::Vector2::zero);
}

// All course markers are present, so the missing slider alone accounts for the unset track.
// Without it there is no Fill Area to fall back on.
TEST_F(HeightBar, WithoutASliderTheTrackStaysUnsetAndNothingIsLogged) {
    Course(13.f, 10.f);
    vl::LogCapture log;
    vl::GameObject* root = UIObject("Bare");
    auto* bare = root->AddComponent<HeightProgressUI>();
    root->SetActive(true);
    Frames(2);
    EXPECT_FALSE(bare->trackRect);
    EXPECT_FALSE(log.Contains("trackRect"));
}

}  // namespace
}  // namespace hud_test
