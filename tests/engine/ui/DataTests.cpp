/*
 * Loads a whole menu from JSON files and checks that it comes out laid out, wired and validated.
 * The fixture writes a template and two sprites to a temporary directory and points Resources
 * there; the test then instantiates the template and inspects the live components. Taps on the
 * button run through the event system to the calls listed in the data, which end in a receiver
 * component that logs them. Copying the live menu at the end shows that such references are moved
 * over to the copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vl::test {

// The menu's own component, which its button calls by name.
class MenuReceiver : public Component {
public:
    // The data names its methods as strings, so each name has to be registered here before a click
    // can find it.
    void Awake() override {
        RegisterReceiver("Play", &MenuReceiver::Play);
        RegisterReceiver("Score", &MenuReceiver::Score);
    }
    void Play() { calls.push_back("Play"); }
    void Score(int n) { calls.push_back("Score " + std::to_string(n)); }
    // Calls in the order they arrived. The test compares the whole list, so an extra or swapped
    // call fails it.
    std::vector<std::string> calls;
};
// Makes the type known under its own name, which is how the template's "MenuReceiver" entry can be
// turned into a component. No fields are listed.
VL_COMPONENT(MenuReceiver, );

namespace {

// Id 1 is the root object and id 2 the receiver component, so the two button calls cover both ways
// to name a target: through an object and straight to a component. Two entries are wrong on
// purpose: the <wave> tag, which is not known, and the slider value 20, above its maximum of 10.
constexpr const char* kMenu = R"({"$type": "Template", "root": {
  "id": 1, "name": "Menu",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 3}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [500, 250]}},
    {"type": "MenuReceiver", "id": 2}],
  "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                           "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]}},
      {"type": "Image", "fields": {"sprite": "Sprites/coin", "color": [1, 0.5, 0, 1]}},
      {"type": "Button", "fields": {"onClick": {"persistentCalls": [
        {"target": 1, "method": "Play"},
        {"component": 2, "method": "Score", "mode": "Int", "intArgument": 7}]}}}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Text", "fields": {"text": "<b>Play</b><wave>", "fontSize": 20, "alignment": "MiddleCenter"}}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 20}}]}]}})";

class UIDataTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The test's name is part of the path, so tests with different names do not write into
        // each other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("vl_ui_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "UI");
        std::filesystem::create_directories(dir_ / "Sprites");
        Write("UI/Menu.json", kMenu);
        Write("Sprites/coin.json", R"({"$type": "Sprite", "name": "coin", "width": 64, "height": 32})");
        Write("Sprites/gem.json", R"({"$type": "Sprite", "width": 16, "height": 16})");
        // Set once the files are written, so a load that follows finds them in place.
        Resources::SetRoot(dir_.string());
    }
    void TearDown() override {
        UITest::TearDown();
        // Cached assets would outlive the files they came from and could be handed to a later
        // test, so the cache is emptied before the directory goes.
        Resources::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // It does not create directories; the parent must exist already.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    std::filesystem::path dir_;
};

TEST_F(UIDataTest, MenuFromDataIsLaidOutWiredAndChecked) {
    LogCapture log;
    MakeEventSystem();
    TemplateRef menu = Resources::LoadTemplate("UI/Menu");
    ASSERT_TRUE(menu);
    GameObject* root = Instantiate(menu);
    ASSERT_NE(root, nullptr);
    auto* receiver = root->GetComponent<MenuReceiver>();

    // Scale 2 (1000 x 500 over 500 x 250): the button covers x 780..980, y 20..120 on screen, already
    // when the menu has just woken.
    auto* play = dynamic_cast<RectTransform*>(root->transform()->Find("Play"));
    ASSERT_NE(play, nullptr);
    Vector3 c[4];
    // In canvas units the button is anchored to the bottom right of a 500 x 250 area with offset
    // (-10, 10), which gives x 390 to 490 and y 10 to 60. Doubling these gives the screen values
    // below.
    play->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 780, 1e-3f);
    EXPECT_NEAR(c[0].y, 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 980, 1e-3f);
    EXPECT_NEAR(c[2].y, 120, 1e-3f);

    auto* image = play->GetComponent<Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->spriteName(), "coin");
    EXPECT_EQ(image->preferredWidth(), 64.f);
    // A failed lookup returns false and leaves the old sprite in place, so the image never ends up
    // empty through a wrong name.
    EXPECT_FALSE(image->SetSprite("Sprites/missing"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Image 'Play': no sprite named 'Sprites/missing'; kept 'coin'"));
    ASSERT_TRUE(image->SetSprite("Sprites/gem"));
    EXPECT_EQ(image->spriteName(), "Sprites/gem") << "a file without a name is named by its path";
    EXPECT_EQ(image->preferredHeight(), 16.f);

    auto* label = play->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text 'Label': unknown rich-text tag <wave>"));
    // The known <b> tag is taken out as markup, while the unknown one stays in the text, where it
    // can be seen.
    EXPECT_EQ(label->visibleText(), "Play<wave>");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);

    auto* volume = root->transform()->Find("Volume")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(volume->value(), 10.f) << "a value out of range in data is brought in on waking";

    auto* button = play->GetComponent<Button>();
    int codeClicks = 0;
    button->onClick.AddListener([&] { ++codeClicks; });
    Frame();
    // The centre of the button: (780 + 980) / 2 and (20 + 120) / 2. One tap runs the calls from
    // the data in their listed order as well as the listener added in code.
    Tap(0, {880, 70});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Play", "Score 7"}));
    EXPECT_EQ(codeClicks, 1);

    // Removes the listeners added in code only. The next tap must leave codeClicks at 1 while the
    // receiver is still called.
    button->onClick.RemoveAllListeners();
    receiver->calls.clear();
    Tap(0, {880, 70});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Play", "Score 7"})) << "the data's calls stay";
    EXPECT_EQ(codeClicks, 1);

    // A copy of the live menu carries the wiring to its own receiver.
    GameObject* copy = Instantiate(root);
    auto* copyReceiver = copy->GetComponent<MenuReceiver>();
    // The original has order 3 and lies in the same place, so the copy needs a higher order to be
    // sure of the tap.
    copy->GetComponent<Canvas>()->sortingOrder = 9;
    Frame();
    Tap(0, {880, 70});
    // The original's list held two entries when it was copied, so exactly two here means the log
    // itself was not carried over.
    EXPECT_EQ(copyReceiver->calls, (std::vector<std::string>{"Play", "Score 7"}));
    EXPECT_EQ(receiver->calls.size(), 2u) << "the copy lies on top and takes the tap";
}

}  // namespace
}  // namespace vl::test
