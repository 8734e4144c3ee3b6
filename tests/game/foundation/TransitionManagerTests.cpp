// Scene transitions against a simulated load: the overlay's alpha over time, the held activation, the
// minimum loading time, the fade-out, the label and its dots, the picture per scene, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/audio/AudioService.h"
#include "game/foundation/flow/TickManager.h"
#include "game/foundation/flow/TransitionManager.h"
#include "tests/game/foundation/FoundationTest.h"

namespace foundation_test {
namespace {

// Frames are 1/8 s, exact in binary, so the fades and waits land on whole frames.
constexpr float kDt = 0.125f;

// A sprite with nothing but a name, which is enough for the tests to tell by Shown() which picture
// the overlay holds.
std::shared_ptr<const vl::Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<vl::Sprite>();
    s->name = name;
    return s;
}

// Gives each test its own small set of scenes on disk, a load of known length and the Lobby as the
// active scene. A test calls Start() to build the service, then asks for a transition and counts
// frames with Step().
class Transitions : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The directory carries the test's name, so tests that run at the same time in separate
        // processes do not share files. It is emptied first in case an earlier run was cut short.
        dir = std::filesystem::temp_directory_path() /
              ("vl_transitions_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        // Each file describes a scene with one object named after it; for the Lobby the text is
        // {"$type": "Scene", "objects": [{"name": "In Lobby"}]}.
        for (const char* name : {"Boot", "Lobby", "Level 1"})
            std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
                << R"({"$type": "Scene", "objects": [{"name": "In )" << name << R"("}]})";
        vl::Resources::SetRoot(dir.string());
        // The order fixes the indices that the tests pass: Boot is 0, Lobby is 1 and Level 1 is 2.
        vl::SceneManager::SetBuildList({"Boot", "Lobby", "Level 1"});
        // Half a second is four frames of 1/8 s, so the load advances by a quarter per frame.
        vl::SceneManager::SetSimulatedLoadSeconds(0.5f);
        // The tests start in the Lobby, so a change of the active scene to Level 1 shows when the
        // activation took place.
        ASSERT_TRUE(vl::SceneManager::LoadScene(1));
    }
    void TearDown() override {
        FoundationTest::TearDown();
        vl::Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }

    // The service as its template builds it, with the overlay idle; `withWidgets` false leaves the
    // progress bar and the label out; `dt` is the frame time of the frame before the call.
    TransitionManager* Start(bool withWidgets = true, float dt = kDt) {
        auto* root = vl::GameObject::Create("TransitionManager");
        // The object stays inactive while its fields are filled, so that the service wakes up with
        // its overlay, widgets and pictures already in place.
        root->SetActive(false);
        manager = root->AddComponent<TransitionManager>();
        vl::RectTransform* overlay = vl::RectTransform::Create("Overlay", root->transform());
        overlay->gameObject()->AddComponent<vl::Canvas>();
        group = overlay->gameObject()->AddComponent<vl::CanvasGroup>();
        // Zero alpha is the idle state, from which the first fade-in starts.
        group->set_alpha(0.f);
        image = overlay->gameObject()->AddComponent<vl::Image>();
        manager->canvasGroup = group;
        manager->transitionImage = image;
        if (withWidgets) {
            slider = vl::RectTransform::Create("Progress", overlay)->gameObject()->AddComponent<vl::Slider>();
            text = vl::RectTransform::Create("Label", overlay)->gameObject()->AddComponent<vl::Text>();
            manager->progressSlider = slider;
            manager->loadingText = text;
        }
        // Level 1 is listed twice on purpose, to show which entry counts, and Boot is left out, to
        // show what happens to a scene without a picture.
        manager->loadingSprites = {{"Lobby", Picture("lobby")},
                                   {"Level 1", Picture("level1")},
                                   {"Level 1", Picture("level1-second")}};
        root->SetActive(true);
        // The frame time the call's first fade step sees.
        vl::Engine::Frame(dt);
        return manager;
    }
    static std::string ActiveScene() { return vl::SceneManager::GetActiveScene()->name(); }
    static void Step(int frames = 1) { vl::Engine::RunFrames(frames, kDt); }
    std::string Shown() const { return image->sprite() ? image->sprite()->name : ""; }

    std::filesystem::path dir;
    // These pointers are set by Start() and are null before it. After Start(false) the slider and
    // the text stay null, so a test without widgets must not read them.
    TransitionManager* manager = nullptr;
    vl::CanvasGroup* group = nullptr;
    vl::Image* image = nullptr;
    vl::Slider* slider = nullptr;
    vl::Text* text = nullptr;
};

// What one frame ended with.
struct Sample {
    float alpha;
    std::string scene;
    // The bar's value from 0 to 1. It is full when the load stands at its held 0.9.
    float progress;
    std::string label;
};

// Records the state after each frame and then checks the whole timeline. Entry f - 1 of the list
// belongs to frame f, because the call itself is not a frame.
TEST_F(Transitions, FadesInLoadsHeldActivatesBehindThePictureWaitsTheMinimumAndFadesOut) {
    Start();
    EXPECT_EQ(TransitionManager::instance.get(), manager);
    manager->TransitionToScene("Level 1");
    EXPECT_TRUE(manager->IsTransitioning());
    EXPECT_FLOAT_EQ(group->alpha(), kDt) << "the first fade step runs inside the call";

    std::vector<Sample> frames;
    // The limit of 100 frames turns a transition that never ends into a failed count instead of an
    // endless loop.
    while (manager->IsTransitioning() && frames.size() < 100) {
        Step();
        frames.push_back({group->alpha(), ActiveScene(), slider->value(), text->text()});
    }
    // Frames 1-7 fade in; frame 8 ends the fade and starts the load; the load reaches its held 0.9 at
    // frame 12, is released and activates at that frame's end; 2 s after the load's start (frame 24) the
    // fade-out begins and ends at frame 32.
    ASSERT_EQ(frames.size(), 32u) << "1 s + 2 s + 1 s at 1/8 s a frame";
    // The call has already made the first step of 1/8, so frame f shows (f + 1) / 8: 0.25 after
    // frame 1 and the full 1 after frame 7, one frame before the fade-in step hands over to the
    // load.
    for (int f = 1; f <= 7; ++f)
        EXPECT_FLOAT_EQ(frames[f - 1].alpha, kDt * static_cast<float>(f + 1)) << "frame " << f;
    for (int f = 8; f <= 23; ++f) EXPECT_FLOAT_EQ(frames[f - 1].alpha, 1.f) << "frame " << f;
    // The fade-out takes its first step in the frame that starts it: frame 24 shows 0.875 and
    // frame 31 shows 0. The transition ends one frame later, at 32.
    for (int f = 24; f <= 31; ++f)
        EXPECT_FLOAT_EQ(frames[f - 1].alpha, 1.f - kDt * static_cast<float>(f - 23)) << "frame " << f;
    EXPECT_FLOAT_EQ(frames[31].alpha, 0.f);

    for (int f = 1; f <= 11; ++f) EXPECT_EQ(frames[f - 1].scene, "Lobby") << "frame " << f;
    EXPECT_EQ(frames[11].scene, "Level 1") << "activation comes once the load is released";
    EXPECT_FLOAT_EQ(frames[11].alpha, 1.f) << "the new scene starts behind the full picture";

    // The values of frames 8 to 12, a quarter more per frame over the 0.5 s load.
    const std::vector<float> bar = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    // One entry fewer than the bar has, because the label of frame 12 may already be a dotted
    // text.
    const std::vector<std::string> percent = {"Loading 0%", "Loading 25%", "Loading 50%", "Loading 75%"};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(frames[7 + i].progress, bar[i], 1e-5f) << "frame " << 8 + i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[7 + i].label, percent[i]) << "frame " << 8 + i;
    EXPECT_FLOAT_EQ(frames.back().progress, 1.f);

    EXPECT_EQ(vl::RunningCoroutineCount(manager), 0) << "the label routine ended with the loading step";
    EXPECT_TRUE(vl::FindObjectOfType<TransitionManager>()) << "the service outlived the load";
}

// At 60 frames a second the frame times do not add up exactly (60 of them make 0.9999997 s); each wait
// still ends on the frame its duration names, not one frame late.
TEST_F(Transitions, AtSixtyFramesASecondTheFadeOutRunsFromThreeToFourSeconds) {
    constexpr float kFrame = 1.f / 60.f;
    // The call's first fade step uses the time of the frame before it, so that frame has to be
    // 1/60 s long too; the default of 1/8 s would start the fade too far on.
    Start(true, kFrame);
    manager->TransitionToScene("Level 1");
    std::vector<Sample> frames;
    while (manager->IsTransitioning() && frames.size() < 300) {
        vl::Engine::Frame(kFrame);
        frames.push_back({group->alpha(), ActiveScene(), slider->value(), text->text()});
    }
    // Frame f ends f/60 s after the call: the fade-in ends and the load starts at frame 60 (1 s), the
    // fade-out starts at frame 180 (3 s, 2 s after the load's start) and ends at frame 240 (4 s).
    ASSERT_GE(frames.size(), 60u);
    EXPECT_EQ(frames[58].label, "") << "frame 59: still fading in";
    EXPECT_EQ(frames[59].label, "Loading 0%") << "frame 60: the load has started";
    // The search begins after frame 60, because the samples of the fade-in are below 1 as well and
    // would be found first.
    const auto fadeOut =
        std::find_if(frames.begin() + 60, frames.end(), [](const Sample& s) { return s.alpha < 1.f; });
    ASSERT_NE(fadeOut, frames.end());
    // Entry 0 is frame 1, so the position in the list is one less than the frame number.
    EXPECT_EQ(fadeOut - frames.begin() + 1, 180) << "the fade-out's first frame";
    EXPECT_EQ(frames.size(), 240u) << "the transition's last frame";
    EXPECT_FLOAT_EQ(frames.back().alpha, 0.f);
    EXPECT_EQ(frames.back().scene, "Level 1");
}

TEST_F(Transitions, TheLabelCyclesThroughZeroToThreeDotsWhileThePictureHolds) {
    Start();
    // A change of dots every two frames, during a minimum loading time of 4 s. The load takes 0.5
    // s of that, which leaves about 3.5 s, or some 14 changes, to look at.
    manager->dotBlinkSpeed = 2 * kDt;
    manager->minLoadingTime = 4.f;
    manager->TransitionToScene(2);
    std::vector<std::string> seen;
    while (manager->IsTransitioning()) {
        Step();
        // Only the hold is recorded, when the new scene is active and the picture is still full,
        // and a text is added only when it differs from the one before. The list therefore holds
        // changes, not frames.
        if (ActiveScene() == "Level 1" && group->alpha() == 1.f &&
            (seen.empty() || seen.back() != text->text()))
            seen.push_back(text->text());
    }
    // Nine texts are two full cycles of four and the start of a third.
    ASSERT_GE(seen.size(), 9u);
    // The hold begins at "Loading 100%" (or a dotted text written in the same frame); then only the dots.
    const std::vector<std::string> cycle = {"Loading", "Loading.", "Loading..", "Loading..."};
    // Counting starts at the first bare "Loading", which skips a percentage at the head of the
    // list.
    auto first = std::find(seen.begin(), seen.end(), "Loading");
    ASSERT_NE(first, seen.end());
    for (std::size_t i = 0; first + i != seen.end(); ++i)
        EXPECT_EQ(*(first + i), cycle[i % 4]) << "change " << i;

    const std::string last = text->text();
    // Eight frames are 1 s, four times the dot interval, so a label routine that was still running
    // would have changed the text.
    Step(8);
    EXPECT_EQ(text->text(), last) << "the label routine is stopped";
}

TEST_F(Transitions, WithoutBarOrLabelTheTransitionStillFadesLoadsAndWaits) {
    Start(false);
    manager->TransitionToScene("Level 1");
    int frames = 0;
    while (manager->IsTransitioning() && frames < 100) {
        Step();
        ++frames;
    }
    // The same 32 frames as with the widgets: bar and label have no part in the timing.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

// With no fade the overlay is full before the call returns, and the load starts in the call as
// well. The 2 s minimum is then 16 frames of 1/8 s, with no fade time before or after it.
TEST_F(Transitions, AZeroFadeSetsTheAlphaAtOnce) {
    Start();
    manager->fadeDuration = 0.f;
    manager->TransitionToScene("Level 1");
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    int frames = 0;
    while (manager->IsTransitioning() && frames < 100) {
        Step();
        ++frames;
        // The alpha is checked only while the transition runs, because the frame that ends it also
        // drops the alpha to 0.
        if (manager->IsTransitioning()) {
            EXPECT_FLOAT_EQ(group->alpha(), 1.f) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 16) << "only the 2 s from the load's start";
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

TEST_F(Transitions, PicturesByNameFirstEntryWinsThenTheDefaultThenTheLastOne) {
    Start();
    // Three entries were listed and two remain: the second picture for Level 1 is ignored and does
    // not replace the first.
    EXPECT_EQ(manager->spriteMap().size(), 2u);
    EXPECT_EQ(manager->spriteMap().at("Level 1")->name, "level1");

    manager->TransitionToScene(2);
    EXPECT_EQ(Shown(), "level1") << "by the build list's name for the index";
    while (manager->IsTransitioning()) Step();

    // Boot has no entry and no default is set yet. The picture of the transition before is still
    // on the overlay, which is why this step has to follow the one to Level 1.
    manager->TransitionToScene(0);
    EXPECT_EQ(Shown(), "level1") << "no entry and no default: the last picture stays";
    while (manager->IsTransitioning()) Step();

    manager->defaultLoadingSprite = Picture("default");
    // With a default now set, a scene's own entry still comes first; the request for Boot after it
    // gets the default.
    manager->TransitionToScene("Lobby");
    EXPECT_EQ(Shown(), "lobby");
    while (manager->IsTransitioning()) Step();
    manager->TransitionToScene(0);
    EXPECT_EQ(Shown(), "default");
}

TEST_F(Transitions, ARequestWhileOneRunsIsRefusedAndTheFirstFinishes) {
    Start();
    manager->TransitionToScene("Level 1");
    // Ten frames in, the fade-in is over and the load is under way, so the refused requests arrive
    // in the middle of a running load.
    Step(10);
    vl::LogCapture log;
    // Requested by index, yet the warning names the scene: index 0 is reported as "Boot".
    manager->TransitionToScene(0);
    manager->TransitionToScene("Lobby");
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning,
                             "a transition is already running; the request for scene \"Boot\""));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "the request for scene \"Lobby\" is refused"));
    // Starts at 10 to include the frames already run, so the total can be compared with the usual
    // 32.
    int frames = 10;
    while (manager->IsTransitioning() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 32) << "the first transition keeps its timeline";
    EXPECT_EQ(ActiveScene(), "Level 1");
    Step(10);
    EXPECT_EQ(ActiveScene(), "Level 1") << "nothing else was loaded";

    manager->TransitionToScene("Lobby");
    EXPECT_TRUE(manager->IsTransitioning()) << "accepted again once the first has ended";
}

TEST_F(Transitions, AnIndexOutsideTheBuildListStartsNothing) {
    Start();
    // 3 is one past the last index and -1 is just below the first.
    for (int index : {3, -1}) {
        // A new capture for each index, so the message for one cannot satisfy the check for the
        // other.
        vl::LogCapture log;
        manager->TransitionToScene(index);
        EXPECT_TRUE(log.Contains(
            vl::LogLevel::Error,
            "scene index " + std::to_string(index) + " is outside the build list (0 to 2); no transition"));
        EXPECT_FALSE(manager->IsTransitioning());
        EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    }
    // 40 frames are 5 s, longer than a whole transition of 32 frames, so one started by mistake
    // would have changed the scene by now.
    Step(40);
    EXPECT_EQ(ActiveScene(), "Lobby");
}

// A name is not checked when it is requested. The overlay fades in as usual, and the error comes
// when the load starts.
TEST_F(Transitions, AFailedLoadGoesStraightToFullAndStillWaitsTheMinimumAndClears) {
    Start();
    vl::LogCapture log;
    manager->TransitionToScene("Level 9");
    // The fade-in ends and the load starts at frame 8, which makes this the first frame that can
    // show the failure.
    Step(8);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"Level 9\" is not in the build list"));
    EXPECT_EQ(text->text(), "Loading 100%") << "a load already past 0.9 skips the percentages";
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    int frames = 8;
    while (manager->IsTransitioning() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 32) << "the whole minimum loading time, then the fade-out";
    EXPECT_EQ(ActiveScene(), "Lobby");
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

// Checks the shipped template and not the fixture's copy of it. It uses a plain TEST with the real
// asset directory, so it resets the engine itself before and after.
TEST(TransitionAssets, TheServiceTemplateHasItsOverlayIdleAndAPictureForEveryMap) {
    vl::Engine::Reset();
    vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    {
        vl::LogCapture log;
        ASSERT_NE(vl::Instantiate(vl::Resources::LoadTemplate("Services/TransitionManager")), nullptr);
        auto* manager = static_cast<TransitionManager*>(TransitionManager::instance.get());
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(log.Contains(vl::LogLevel::Error, "")) << "the template loads cleanly";
        // An assertion, because these references are used right below.
        ASSERT_TRUE(manager->canvasGroup && manager->transitionImage && manager->progressSlider &&
                    manager->loadingText);
        EXPECT_FLOAT_EQ(manager->canvasGroup->alpha(), 0.f);
        // Fade and minimum time match the 1 s and 2 s on which the frame counts of the tests above
        // are built.
        EXPECT_FLOAT_EQ(manager->fadeDuration, 1.f);
        EXPECT_FLOAT_EQ(manager->minLoadingTime, 2.f);
        EXPECT_TRUE(manager->defaultLoadingSprite);
        // Each of these scenes needs an entry of its own; the default picture would not make up
        // for a missing one here.
        for (const char* scene : {"Lobby", "Level 1", "Level 2", "Level 3", "Level 3 Lava", "Level 2 Night"})
            EXPECT_TRUE(manager->spriteMap().count(scene)) << scene;
    }
    vl::Engine::Reset();
    vl::Resources::ClearCache();
}

}  // namespace
}  // namespace foundation_test
